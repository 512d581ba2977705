// AnimatorController: the shared definition of a state machine (states with their clips,
// parameters with defaults, transitions). Build it once per model and share it between
// the Animators that use it; it is immutable once handed over.
//
// Add states and parameters before the transitions that name them. The first state added
// is the default state unless SetDefaultState names another.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"

namespace engine {

enum class AnimatorParameterType { Bool, Float, Int, Trigger };

// If/IfNot test a bool (If also a set trigger); Greater/Less a float or int against the
// threshold; Equals/NotEqual an int.
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1.f;              // normalized time of the current state to wait for
    bool canTransitionToSelf = false;  // any-state transitions only
};

class AnimatorController {
  public:
    struct State {
        std::string name;
        int hash = 0;
        AnimationClipPtr clip;  // may be none: the state then only holds
        std::string slot;       // override slot name; the clip's name by default
        float speed = 1.f;      // multiplies the animator's speed
    };
    struct Parameter {
        std::string name;
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float defaultValue = 0;  // bools and triggers: non-zero is set
    };
    struct Condition {
        AnimatorConditionMode mode;
        int parameter;  // index into parameters()
        float threshold;
    };
    struct Transition {
        int from;  // state index, -1 for any state
        int to;
        std::vector<Condition> conditions;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
    };

    // Setting up ---------------------------------------------------------------------
    // A duplicate state or parameter name is refused with a warning (false).
    bool AddState(std::string name, AnimationClipPtr clip, std::string slot = {},
                  float speed = 1.f);
    bool AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    // Refused with a warning (false) when it names an unknown state or parameter, tests a
    // parameter in a way its type does not allow, or has neither conditions nor exit time.
    bool AddTransition(const AnimatorTransition& transition);
    bool SetDefaultState(std::string_view name);  // false (warning) when unknown

    // Reading ------------------------------------------------------------------------
    const std::vector<State>& states() const { return states_; }
    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<Transition>& transitions() const { return transitions_; }
    int defaultState() const { return states_.empty() ? -1 : defaultState_; }
    int FindState(std::string_view name) const;  // -1 when absent
    int FindState(int hash) const;
    int FindParameter(std::string_view name) const;
    int FindParameter(int hash) const;
    bool HasSlot(std::string_view slot) const;

  private:
    std::vector<State> states_;
    std::vector<Parameter> parameters_;
    std::vector<Transition> transitions_;
    int defaultState_ = 0;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

// The engine's name-to-identifier hash for states and parameters (32-bit FNV-1a).
int AnimatorHash(std::string_view name);

}  // namespace engine
