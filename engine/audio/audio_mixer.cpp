/*
 * Links mixer groups to their parents and turns their decibel settings into a gain. A group stores
 * just its own level; the gain is multiplied up the parent chain on every call, so a change to a
 * parent reaches its children without any notification. Exposed parameters are names for a group's
 * own level, so SetFloat and a direct SetVolumeDb go through the same clamp and the same stored
 * value.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace engine {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

void AudioMixerGroup::SetVolumeDb(float dB) {
    // std::clamp would let NaN through, as its comparisons are false for it; once stored, it would
    // silence the group and its children, because DecibelsToLinear gives 0 for NaN.
    if (std::isnan(dB)) {
        log::Warning("[audio] mixer group \"" + name_ + "\": volume NaN refused");
        return;
    }
    volumeDb_ = std::clamp(dB, AudioMixer::kMinDb, AudioMixer::kMaxDb);
}

float AudioMixerGroup::linearVolume() const {
    float v = AudioMixer::DecibelsToLinear(volumeDb_);
    // Two levels of -20 dB give 0.1 × 0.1 = 0.01, and one silent parent makes the whole product 0.
    for (const AudioMixerGroup* g = parent_.get(); g; g = g->parent_.get())
        v *= AudioMixer::DecibelsToLinear(g->volumeDb_);
    return v;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {
    // Master must be pushed first: master() returns the front element, and AddGroup uses it as the
    // default parent.
    groups_.push_back(std::make_shared<AudioMixerGroup>("Master", nullptr));
}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, AudioMixerGroupPtr parent) {
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), parent ? parent : master());
    groups_.push_back(group);
    return group;
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}

// The pointer goes into the vector, so it holds only until the next ExposeParameter, whose
// push_back may move the elements.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroupPtr group) {
    if (name.empty() || !group || FindParameter(name)) {
        log::Warning("[audio] mixer \"" + name_ + "\": cannot expose parameter \"" + name +
                     "\" (empty name, no group or already exposed)");
        return false;
    }
    parameters_.push_back({std::move(name), std::move(group)});
    return true;
}

bool AudioMixer::SetFloat(std::string_view name, float dB) {
    const Parameter* p = FindParameter(name);
    if (!p) {
        log::Warning("[audio] mixer \"" + name_ + "\": no exposed parameter \"" +
                     std::string(name) + "\"; expose it first");
        return false;
    }
    p->group->SetVolumeDb(dB);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& out) const {
    const Parameter* p = FindParameter(name);
    if (!p) return false;
    out = p->group->volumeDb();
    return true;
}

float AudioMixer::DecibelsToLinear(float dB) {
    // The negated comparison also sends NaN to 0. At -80 the result is exactly 0, where the
    // formula would give 0.0001.
    if (!(dB > kMinDb)) return 0.f;
    return std::pow(10.f, std::min(dB, kMaxDb) / 20.f);
}

float AudioMixer::LinearToDecibels(float linear) {
    // Handled before log10, which gives minus infinity for 0 and NaN for negative input. A gain of
    // 0.5 comes out as about -6.02 dB.
    if (!(linear > 0.f)) return kMinDb;
    return std::clamp(20.f * std::log10(linear), kMinDb, kMaxDb);
}

}  // namespace engine
