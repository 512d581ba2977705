// AudioMixer: a tree of groups under "Master", each with a volume in decibels, and named
// parameters exposed on group volumes (SetFloat/GetFloat, as the game's settings use).
// A source routed to a group is heard at the product of the linear volumes from its
// group up to Master. Decibels are clamped to [-80, 20]; -80 dB and below is silence.
//
// Groups are shared: a source keeps its group (and that group's parents) alive even if
// the mixer goes first.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioMixerGroup {
  public:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& name() const { return name_; }
    const AudioMixerGroup* parent() const { return parent_.get(); }
    float volumeDb() const { return volumeDb_; }
    void SetVolumeDb(float dB);  // clamped to [-80, 20]; NaN is refused with a warning
    float linearVolume() const;  // this group times all its parents, 0..10

  private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.f;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer {
  public:
    static constexpr float kMinDb = -80.f;  // silence
    static constexpr float kMaxDb = 20.f;

    explicit AudioMixer(std::string name = "Mixer");

    const std::string& name() const { return name_; }
    const AudioMixerGroupPtr& master() const { return groups_.front(); }
    // Adds a group under `parent` (Master when null). Names need not be unique; FindGroup
    // returns the first.
    AudioMixerGroupPtr AddGroup(std::string name, AudioMixerGroupPtr parent = nullptr);
    AudioMixerGroupPtr FindGroup(std::string_view name) const;  // none when absent

    // Exposed parameters ------------------------------------------------------------
    // Names the volume of `group`; false (with a warning) for an empty name, a name
    // already exposed or no group.
    bool ExposeParameter(std::string name, AudioMixerGroupPtr group);
    // Sets the exposed volume in dB; false (with a warning) when the name is unknown.
    bool SetFloat(std::string_view name, float dB);
    // Reads the exposed volume in dB into `out`; false (and `out` untouched) when unknown.
    bool GetFloat(std::string_view name, float& out) const;

    // 10^(dB/20); 0 at or below -80 dB.
    static float DecibelsToLinear(float dB);
    // 20·log10(v), clamped to [-80, 20]; -80 for v <= 0.
    static float LinearToDecibels(float linear);

  private:
    struct Parameter {
        std::string name;
        AudioMixerGroupPtr group;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::string name_;
    std::vector<AudioMixerGroupPtr> groups_;  // [0] is Master
    std::vector<Parameter> parameters_;
};

}  // namespace engine
