// Component: behaviour attached to a GameObject. The engine calls, in this order:
//
//   Awake        once, when the component is added to an active object (or when its object
//                first becomes active in the hierarchy)
//   OnEnable     after Awake, and whenever it becomes enabled and active again
//   Start        once, before its first FixedUpdate/Update
//   FixedUpdate  every fixed step (0 or more per frame), before the physics step
//   OnTrigger*   after each physics step, for colliders marked as triggers
//   OnCollision* after each physics step, for solid contacts (engine/physics/collision.h)
//   Update       once per frame
//   (routines)   resumed after all Updates
//   LateUpdate   after routines
//   OnDisable    when disabled, deactivated, or before destruction
//   OnDestroy    at the end of the frame in which Destroy was asked for (only if awoken)
//
// A disabled component gets no Start/Update/FixedUpdate/LateUpdate; its routines keep
// running (they stop when the object is deactivated or destroyed).
#pragma once
#include <cstdint>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;
class World;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines -----------------------------------------------------------------
    // Runs the routine at once up to its first wait. Stopped when this object is
    // deactivated or destroyed. Returns an id for StopRoutine (0 when it finished at once).
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Callbacks ----------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // These three are reached only when a class does not override them: the note lets the
    // world leave the component out of that phase's walk from then on.
    virtual void Update() { idlePhases_ |= kIdleUpdate; }
    virtual void FixedUpdate() { idlePhases_ |= kIdleFixedUpdate; }
    virtual void LateUpdate() { idlePhases_ |= kIdleLateUpdate; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collision&) {}  // transient: do not keep the reference
    virtual void OnCollisionStay(Collision&) {}
    virtual void OnCollisionExit(Collision&) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

  private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;
    static constexpr uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
    uint8_t idlePhases_ = 0;  // phases whose callback is the empty one above
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable called without a matching OnDisable
    bool destroyPending_ = false;
    bool destroyed_ = false;  // callbacks done; freed at the end of the destroy batch
};

}  // namespace engine
