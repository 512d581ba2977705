/*
 * Builds the tables of a state machine and checks each entry before it is stored. Names in a
 * transition are resolved to vector indices as it is added; states and parameters are only
 * appended, so those indices stay valid. A refused call logs a warning, returns false and leaves
 * the tables unchanged. Lookups are linear scans by name or by hash.
 */
#include "engine/animation/animator_controller.h"

#include <cstdint>

#include "engine/core/log.h"

namespace engine {
namespace {

// Only an Int takes both ordering and equality tests. A Float cannot be tested for equality, and a
// Trigger can be tested as set but not as unset.
bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
            return type == T::Float || type == T::Int;
        case M::Equals:
        case M::NotEqual:
            return type == T::Int;
    }
    return false;
}

}  // namespace

// The unsigned multiply wraps modulo 2^32 as the hash requires. Results of 2^31 and above come out
// as negative ints, so the sign carries no meaning.
int AnimatorHash(std::string_view name) {
    uint32_t h = 2166136261u;
    for (char c : name) {
        // Where char is signed, a byte of 0x80 or more would otherwise sign-extend and disturb the
        // upper 24 bits, giving a different hash on different platforms.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorController::AddState(std::string name, AnimationClipPtr clip, std::string slot,
                                  float speed) {
    if (FindState(name) >= 0) {
        log::Warning("[animator] state \"" + name + "\" already exists; ignored");
        return false;
    }
    // Has to run before name and clip are moved from below. States that share a clip and name no
    // slot end up with the same slot, so one override replaces the clip in each of them.
    if (slot.empty()) slot = clip ? clip->name : name;
    const int hash = AnimatorHash(name);
    states_.push_back({std::move(name), hash, std::move(clip), std::move(slot), speed});
    return true;
}

bool AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                      float defaultValue) {
    if (FindParameter(name) >= 0) {
        log::Warning("[animator] parameter \"" + name + "\" already exists; ignored");
        return false;
    }
    const int hash = AnimatorHash(name);
    parameters_.push_back({std::move(name), hash, type, defaultValue});
    return true;
}

bool AnimatorController::AddTransition(const AnimatorTransition& t) {
    const std::string what =
        "[animator] transition \"" + (t.from.empty() ? "Any" : t.from) + "\" -> \"" + t.to + "\": ";
    const int from = t.from.empty() ? -1 : FindState(t.from);
    const int to = FindState(t.to);
    // An index of -1 means both "any state" and "not found", so the empty name has to be checked
    // to tell them apart.
    if ((!t.from.empty() && from < 0) || to < 0) {
        log::Warning(what + "unknown state; add the states first");
        return false;
    }
    // An empty condition list counts as fulfilled, so without an exit time nothing would hold the
    // transition back.
    if (t.conditions.empty() && !t.hasExitTime) {
        log::Warning(what + "needs a condition or an exit time");
        return false;
    }
    // Filled locally and appended only after every condition has passed, so a bad third condition
    // leaves no half-built transition behind.
    Transition out{from, to, {}, t.hasExitTime, t.exitTime, t.canTransitionToSelf};
    for (const AnimatorCondition& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) {
            log::Warning(what + "unknown parameter \"" + c.parameter + "\"");
            return false;
        }
        if (!ModeFits(c.mode, parameters_[p].type)) {
            log::Warning(what + "parameter \"" + c.parameter + "\" cannot be tested that way");
            return false;
        }
        out.conditions.push_back({c.mode, p, c.threshold});
    }
    transitions_.push_back(std::move(out));
    return true;
}

bool AnimatorController::SetDefaultState(std::string_view name) {
    const int s = FindState(name);
    if (s < 0) {
        log::Warning("[animator] default state \"" + std::string(name) + "\" is unknown");
        return false;
    }
    // Kept as an index; a failed lookup above leaves the earlier default in place.
    defaultState_ = s;
    return true;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(int hash) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(int hash) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].hash == hash) return static_cast<int>(i);
    return -1;
}

// AnimatorOverride::Set relies on this to refuse a slot that no state uses.
bool AnimatorController::HasSlot(std::string_view slot) const {
    for (const State& s : states_)
        if (s.slot == slot) return true;
    return false;
}

}  // namespace engine
