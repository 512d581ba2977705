// Animator: runs an AnimatorController on its object. Parameters drive transitions between
// named states; the current state's clip (or its override) poses the object and raises
// its events.
//
// Each Update (time = Time::deltaTime, or unscaledDeltaTime in UnscaledTime mode):
//   1. the state's time advances by time × speed × state speed (speed 0 or a time scale
//      of 0 freeze it; a disabled animator is frozen too)
//   2. events whose clip time was passed fire, in time order: each exactly once per pass
//      even if the step jumps over several, once per loop for a looping clip (a step over
//      three loops fires each event three times). The pass that enters a state includes
//      its time 0. Each fires its callback, then onAnimationEvent(name). If a handler
//      changes the state, the old state's remaining events of that step are dropped.
//   3. at most one transition: any-state ones first, then the current state's, in the
//      order added; the first whose conditions hold (and whose exit time, in normalized
//      time counting loops, is reached) switches at once to the target's start and
//      consumes the triggers it tested
//   4. the clip samples its pose when its time or clip changed since the last sample
//
// Play switches at once; events and the pose follow at the next Update.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override.h"
#include "engine/core/component.h"
#include "engine/core/event.h"

namespace engine {

class Animator final : public Component {
  public:
    enum class UpdateMode { Normal, UnscaledTime };

    Animator() = default;
    explicit Animator(AnimatorControllerPtr controller) { SetController(std::move(controller)); }

    // The engine's name-to-identifier hash (the same as AnimatorHash).
    static int StringToHash(std::string_view name) { return AnimatorHash(name); }

    // Setting up ---------------------------------------------------------------------
    // Binds the controller: parameters take their defaults, the default state starts.
    // None unbinds (the animator then does nothing). Drops an override of another base.
    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& controller() const { return controller_; }
    // Installs a clip-override layer; refused (warning, false) when its base is not this
    // animator's controller. None removes the layer.
    bool SetOverride(std::shared_ptr<AnimatorOverride> layer);
    AnimatorOverride* overrides() const { return override_.get(); }

    // Parameters ---------------------------------------------------------------------
    // An unknown name or a parameter of another type logs a warning and changes nothing
    // (getters then return false / 0).
    void SetBool(std::string_view name, bool value);
    void SetBool(int hash, bool value);
    bool GetBool(std::string_view name) const;
    bool GetBool(int hash) const;
    void SetFloat(std::string_view name, float value);
    void SetFloat(int hash, float value);
    float GetFloat(std::string_view name) const;
    float GetFloat(int hash) const;
    void SetInteger(std::string_view name, int value);
    void SetInteger(int hash, int value);
    int GetInteger(std::string_view name) const;
    int GetInteger(int hash) const;
    // A trigger stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void SetTrigger(int hash);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int hash);

    // Playback -----------------------------------------------------------------------
    // Switches to the state at once. normalizedTime none: a state already current keeps
    // playing, another starts at 0; otherwise it (re)starts there. An unknown state logs a
    // warning and the current state goes on.
    void Play(std::string_view state, std::optional<float> normalizedTime = std::nullopt);
    void Play(int stateHash, std::optional<float> normalizedTime = std::nullopt);
    float speed() const { return speed_; }
    void SetSpeed(float speed);  // >= 0; negative or NaN: warning, 0
    UpdateMode updateMode() const { return updateMode_; }
    void SetUpdateMode(UpdateMode mode) { updateMode_ = mode; }

    // Reading ------------------------------------------------------------------------
    const std::string& GetCurrentStateName() const;  // empty without a controller
    int currentStateHash() const;                    // 0 without a controller
    bool IsInState(std::string_view state) const;
    // Time in the current state over its clip's length, counting loops (1.5 = halfway
    // through the second pass); 1 for a clip of length 0 and 0 for a state without clip.
    float normalizedTime() const;
    const AnimationClip* currentClip() const;  // after overrides; null when none

    Event<const std::string&> onAnimationEvent;

    void Update() override;

  private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    std::string Who() const;
    int Param(std::string_view name, AnimatorParameterType type, const char* op) const;
    int Param(int hash, AnimatorParameterType type, const char* op) const;
    int CheckParam(int index, AnimatorParameterType type, const char* op, std::string_view name,
                   int hash) const;
    void Enter(int state, float normalizedTime);
    void PlayIndex(int state, std::optional<float> normalizedTime, std::string_view name, int hash);
    const AnimationClipPtr& ResolveClip();
    void FireEvents(const AnimationClipPtr& clip, double t0, double t1, bool includeStart);
    bool Holds(const AnimatorController::Transition& t) const;
    bool TryTransitions();
    void Sample();

    AnimatorControllerPtr controller_;
    std::shared_ptr<AnimatorOverride> override_;
    std::vector<Value> values_;
    int current_ = -1;
    double time_ = 0;            // seconds in the current state
    bool enteredFresh_ = false;  // the next step includes time 0
    uint64_t generation_ = 0;    // bumps on every state entry
    float speed_ = 1.f;
    UpdateMode updateMode_ = UpdateMode::Normal;
    // Clip resolution cache.
    AnimationClipPtr clip_;
    int clipState_ = -1;
    uint64_t clipVersion_ = 0;
    const AnimatorOverride* clipLayer_ = nullptr;
    // Last pose sample.
    const AnimationClip* sampledClip_ = nullptr;
    double sampledTime_ = -1;
    uint64_t sampledGeneration_ = 0;
};

}  // namespace engine
