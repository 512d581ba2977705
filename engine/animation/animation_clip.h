// AnimationClip: a procedural animation. It has a length, may loop, poses the animator's
// object through a sampler, and carries named events at clip times that the Animator
// delivers (see animator.h for when exactly).
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Animator;
class Transform;

struct AnimationEvent {
    float time = 0;                           // seconds into the clip, 0..duration
    std::string name;                         // raised as Animator::onAnimationEvent(name)
    std::function<void(Animator&)> callback;  // optional; runs just before the raise
};

// Poses `root` (the animator's own transform). `normalizedTime` is 0..1 within the
// current pass: it wraps for a looping clip and stays at 1 once a one-shot clip has ended.
using PoseSampler = std::function<void(float normalizedTime, Transform& root)>;

class AnimationClip;
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

class AnimationClip {
  public:
    std::string name;
    float duration = 1.f;  // seconds
    bool loop = false;
    PoseSampler sampler;                 // may be empty: the clip then only times events
    std::vector<AnimationEvent> events;  // sorted by time (Make sorts them)

    // Builds a checked clip: a negative or NaN duration becomes 0 and a looping clip of
    // length 0 stops looping (both with a warning); event times are clamped into the clip
    // (with a warning) and sorted.
    static AnimationClipPtr Make(std::string name, float duration, bool loop,
                                 PoseSampler sampler = {}, std::vector<AnimationEvent> events = {});
};

}  // namespace engine
