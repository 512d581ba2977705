/*
 * Runs a state machine that poses one object. Each Update advances the clip time, fires the events
 * passed on the way, takes at most one transition and then samples the pose. Parameter setters
 * only store values, which wait for the next transition check. Play, transitions and the default
 * state all go through Enter, which raises generation_; event firing compares that counter to
 * notice that a handler changed the state. Indices found in the controller also index values_, so
 * the two must stay in the same order.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// GetCurrentStateName returns a reference, so the empty name needs storage that outlives the call.
const std::string kNoName;

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

}  // namespace

// Names the object in log lines; a component not yet attached has no object.
std::string Animator::Who() const {
    return std::string("[animator] ") + (id() ? gameObject().name() : "(unattached)");
}

// Rebinding drops all parameter values and the playback position. An override survives only if it
// was made for the same controller, and a null controller leaves no parameters and no state.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    ++generation_;  // an event handler that rebinds stops the old clip's events
    if (override_ && override_->base() != controller_) override_.reset();
    values_.clear();
    current_ = -1;
    clip_.reset();
    clipState_ = -1;
    if (!controller_) return;
    for (const auto& p : controller_->parameters()) {
        Value v;
        // The default is stored in every form, and the parameter's type decides which one is used:
        // 2.7 becomes 2.7 as a float, 2 as an int and true as a bool.
        v.f = p.defaultValue;
        v.i = static_cast<int>(p.defaultValue);
        v.b = p.defaultValue != 0.f;
        values_.push_back(v);
    }
    if (controller_->defaultState() >= 0) Enter(controller_->defaultState(), 0.f);
}

// A null layer is accepted and removes the override. The position in seconds is kept, so a swapped
// clip carries on from the same time.
bool Animator::SetOverride(std::shared_ptr<AnimatorOverride> layer) {
    if (layer && layer->base() != controller_) {
        log::Warning(Who() + ": override made for another controller; refused");
        return false;
    }
    override_ = std::move(layer);
    clipState_ = -1;  // resolve again
    return true;
}

// Parameters --------------------------------------------------------------------------

int Animator::CheckParam(int index, AnimatorParameterType type, const char* op,
                         std::string_view name, int hash) const {
    // Param passes -1 when there is no controller, so a valid index also means controller_ can be
    // dereferenced.
    if (index >= 0 && controller_->parameters()[index].type == type) return index;
    // Labels are built only here, so a steady-state setter allocates nothing.
    const std::string label =
        !name.data() ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\"";
    if (index < 0)
        log::Warning(Who() + ": " + op + ": no parameter " + label);
    else
        log::Warning(Who() + ": " + op + ": parameter " + label + " is a " +
                     TypeName(controller_->parameters()[index].type) + ", not a " + TypeName(type));
    return -1;
}

int Animator::Param(std::string_view name, AnimatorParameterType type, const char* op) const {
    const int index = controller_ ? controller_->FindParameter(name) : -1;
    return CheckParam(index, type, op, name, 0);
}

int Animator::Param(int hash, AnimatorParameterType type, const char* op) const {
    const int index = controller_ ? controller_->FindParameter(hash) : -1;
    // The empty view has a null data pointer, which tells CheckParam to print the hash instead of
    // a name.
    return CheckParam(index, type, op, {}, hash);
}

void Animator::SetBool(std::string_view name, bool value) {
    // After a failed lookup the setters change nothing and the getters return false or 0, so a
    // wrong name costs a warning, not a crash.
    if (int p = Param(name, AnimatorParameterType::Bool, "SetBool"); p >= 0) values_[p].b = value;
}
void Animator::SetBool(int hash, bool value) {
    if (int p = Param(hash, AnimatorParameterType::Bool, "SetBool"); p >= 0) values_[p].b = value;
}
bool Animator::GetBool(std::string_view name) const {
    const int p = Param(name, AnimatorParameterType::Bool, "GetBool");
    return p >= 0 && values_[p].b;
}
bool Animator::GetBool(int hash) const {
    const int p = Param(hash, AnimatorParameterType::Bool, "GetBool");
    return p >= 0 && values_[p].b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (int p = Param(name, AnimatorParameterType::Float, "SetFloat"); p >= 0) values_[p].f = value;
}
void Animator::SetFloat(int hash, float value) {
    if (int p = Param(hash, AnimatorParameterType::Float, "SetFloat"); p >= 0) values_[p].f = value;
}
float Animator::GetFloat(std::string_view name) const {
    const int p = Param(name, AnimatorParameterType::Float, "GetFloat");
    return p >= 0 ? values_[p].f : 0.f;
}
float Animator::GetFloat(int hash) const {
    const int p = Param(hash, AnimatorParameterType::Float, "GetFloat");
    return p >= 0 ? values_[p].f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (int p = Param(name, AnimatorParameterType::Int, "SetInteger"); p >= 0) values_[p].i = value;
}
void Animator::SetInteger(int hash, int value) {
    if (int p = Param(hash, AnimatorParameterType::Int, "SetInteger"); p >= 0) values_[p].i = value;
}
int Animator::GetInteger(std::string_view name) const {
    const int p = Param(name, AnimatorParameterType::Int, "GetInteger");
    return p >= 0 ? values_[p].i : 0;
}
int Animator::GetInteger(int hash) const {
    const int p = Param(hash, AnimatorParameterType::Int, "GetInteger");
    return p >= 0 ? values_[p].i : 0;
}
// A trigger stays set until a transition that names it is taken or it is reset, so it can be
// raised before the state that reacts to it is reached.
void Animator::SetTrigger(std::string_view name) {
    if (int p = Param(name, AnimatorParameterType::Trigger, "SetTrigger"); p >= 0)
        values_[p].b = true;
}
void Animator::SetTrigger(int hash) {
    if (int p = Param(hash, AnimatorParameterType::Trigger, "SetTrigger"); p >= 0)
        values_[p].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int p = Param(name, AnimatorParameterType::Trigger, "ResetTrigger"); p >= 0)
        values_[p].b = false;
}
void Animator::ResetTrigger(int hash) {
    if (int p = Param(hash, AnimatorParameterType::Trigger, "ResetTrigger"); p >= 0)
        values_[p].b = false;
}

// Playback ----------------------------------------------------------------------------

void Animator::Enter(int state, float normalizedTime) {
    // The state must be set before ResolveClip, which looks up the clip by current_. Starting at
    // 0.5 in a 2-second clip gives a time of 1 second; without a clip the time is 0.
    current_ = state;
    ++generation_;
    // Lets the next Update fire events that sit exactly at the start time.
    enteredFresh_ = true;
    const AnimationClip* clip = ResolveClip().get();
    time_ = clip ? static_cast<double>(normalizedTime) * clip->duration : 0.0;
}

void Animator::PlayIndex(int state, std::optional<float> normalizedTime, std::string_view name,
                         int hash) {
    if (state < 0) {
        const std::string label =
            !name.data() ? "#" + std::to_string(hash) : "\"" + std::string(name) + "\"";
        log::Warning(Who() + ": Play: no state " + label + "; staying in \"" +
                     GetCurrentStateName() + "\"");
        return;
    }
    // Asking for the current state without a time does nothing, so calling Play every frame does
    // not restart it. Passing 0 explicitly does.
    if (!normalizedTime && state == current_) return;
    float start = normalizedTime.value_or(0.f);
    if (!(start >= 0.f)) start = 0.f;  // NaN or negative: from the start
    Enter(state, start);
}

void Animator::Play(std::string_view state, std::optional<float> normalizedTime) {
    PlayIndex(controller_ ? controller_->FindState(state) : -1, normalizedTime, state, 0);
}

void Animator::Play(int stateHash, std::optional<float> normalizedTime) {
    PlayIndex(controller_ ? controller_->FindState(stateHash) : -1, normalizedTime, {}, stateHash);
}

void Animator::SetSpeed(float speed) {
    // The negated test also turns NaN into 0.
    if (!(speed >= 0.f)) {
        log::Warning(Who() + ": speed " + std::to_string(speed) +
                     " cannot play backwards; using 0");
        speed = 0.f;
    }
    speed_ = speed;
}

// Reading -----------------------------------------------------------------------------

const std::string& Animator::GetCurrentStateName() const {
    return current_ >= 0 ? controller_->states()[current_].name : kNoName;
}

int Animator::currentStateHash() const {
    return current_ >= 0 ? controller_->states()[current_].hash : 0;
}

bool Animator::IsInState(std::string_view state) const {
    return current_ >= 0 && controller_->states()[current_].name == state;
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = currentClip();
    if (!clip) return 0.f;
    // Not wrapped or capped: 3 seconds into a 2-second clip gives 1.5, looping or not. A clip of
    // length 0 counts as finished.
    return clip->duration > 0.f ? static_cast<float>(time_ / clip->duration) : 1.f;
}

const AnimationClip* Animator::currentClip() const {
    // The cast lets const readers refresh the cached clip; no playback state changes.
    return const_cast<Animator*>(this)->ResolveClip().get();
}

const AnimationClipPtr& Animator::ResolveClip() {
    const uint64_t version = override_ ? override_->version() : 0;
    // The cache is keyed on the state, the layer and the layer's version, so changing any of them
    // looks the clip up again. A slot the layer leaves empty falls back to the state's own clip.
    if (clipState_ != current_ || clipVersion_ != version || clipLayer_ != override_.get()) {
        clipState_ = current_;
        clipVersion_ = version;
        clipLayer_ = override_.get();
        clip_.reset();
        if (current_ >= 0) {
            const auto& s = controller_->states()[current_];
            AnimationClipPtr over = override_ ? override_->Get(s.slot) : nullptr;
            clip_ = over ? std::move(over) : s.clip;
        }
    }
    return clip_;
}

// Update ------------------------------------------------------------------------------

void Animator::FireEvents(const AnimationClipPtr& clip, double t0, double t1, bool includeStart) {
    const uint64_t generation = generation_;
    // The window excludes t0 and includes t1, so an event on the border between two frames fires
    // once. The start counts only in the first update after entering a state.
    auto due = [&](double at) { return (at > t0 || (includeStart && at >= t0)) && at <= t1; };
    auto fire = [&](const AnimationEvent& e) {
        if (e.callback) e.callback(*this);
        // If the callback itself changed the state, the raise is skipped too.
        if (generation_ == generation) onAnimationEvent.Raise(e.name);
        return generation_ == generation;  // a handler switched state: stop
    };
    const double d = clip->duration;
    if (!clip->loop) {
        for (const AnimationEvent& e : clip->events)
            if (due(e.time) && !fire(e)) return;
        return;
    }
    // k counts passes of the loop. With a 2-second clip and a step from 1.9 to 2.1, pass 0 fires
    // an event at 1.95 and pass 1 one at 0.05, which falls due at 2.05. A long step fires the
    // events of every pass it covers.
    for (double k = std::floor(t0 / d); k * d <= t1; k += 1.0)
        for (const AnimationEvent& e : clip->events)
            if (due(k * d + e.time) && !fire(e)) return;
}

bool Animator::Holds(const AnimatorController::Transition& t) const {
    // The small margin absorbs rounding. The time is unwrapped, so on a looping clip an exit time
    // of 0.9 stays satisfied from then on, not just near the end of each pass.
    if (t.hasExitTime && normalizedTime() + 1e-6f < t.exitTime) return false;
    const auto& params = controller_->parameters();
    // All conditions must hold; a transition with none depends on its exit time alone, or holds at
    // once if it has none.
    for (const auto& c : t.conditions) {
        const Value& v = values_[c.parameter];
        const bool isInt = params[c.parameter].type == AnimatorParameterType::Int;
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = v.b;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = v.i == static_cast<int>(c.threshold);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::TryTransitions() {
    const auto& all = controller_->transitions();
    // The first pass tries transitions from any state and the second those of the current state,
    // so the former win wherever they stand in the list. Within a pass, list order decides.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : all) {
            const bool anyState = t.from < 0;
            if (anyState != (pass == 0)) continue;
            if (!anyState && t.from != current_) continue;
            // Otherwise a condition that stays true would re-enter the state every frame and hold
            // it at time 0.
            if (anyState && t.to == current_ && !t.canTransitionToSelf) continue;
            if (!Holds(t)) continue;
            // Triggers are used up only by the transition that is taken; those of rejected
            // transitions stay set.
            for (const auto& c : t.conditions)
                if (controller_->parameters()[c.parameter].type == AnimatorParameterType::Trigger)
                    values_[c.parameter].b = false;
            Enter(t.to, 0.f);
            return true;
        }
    }
    return false;
}

void Animator::Sample() {
    const AnimationClip* clip = currentClip();
    if (!clip || !clip->sampler) return;
    // While the time stands still, as at speed 0, the sampler is not called again. The generation
    // catches re-entering the same clip at the same time.
    if (clip == sampledClip_ && time_ == sampledTime_ && generation_ == sampledGeneration_) return;
    sampledClip_ = clip;
    sampledTime_ = time_;
    sampledGeneration_ = generation_;
    float phase = 1.f;
    if (clip->duration > 0.f) {
        const double n = time_ / clip->duration;
        // At 2.5 seconds of a 2-second clip n is 1.25, so a looping clip is posed at 0.25 and a
        // one-shot at 1.
        phase = clip->loop ? static_cast<float>(n - std::floor(n))
                           : static_cast<float>(std::min(n, 1.0));
    }
    clip->sampler(phase, transform());
}

void Animator::Update() {
    if (!controller_ || current_ < 0) return;
    const float frame =
        updateMode_ == UpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    const double step = static_cast<double>(frame) * speed_ * controller_->states()[current_].speed;
    const double t0 = time_;
    const bool includeStart = enteredFresh_;
    // Cleared before events fire, because a handler that calls Play sets it again for the next
    // update.
    enteredFresh_ = false;
    // A negative state speed holds the clip in place instead of running it backwards.
    time_ = t0 + std::max(step, 0.0);
    AnimationClipPtr clip = ResolveClip();  // held: a handler may swap the override
    if (clip && !clip->events.empty()) FireEvents(clip, t0, time_, includeStart);
    // Checked again because a handler may have removed the controller. A transition taken here
    // starts at time 0, and Sample poses the new state in this same frame.
    if (current_ >= 0) TryTransitions();
    Sample();
}

}  // namespace engine
