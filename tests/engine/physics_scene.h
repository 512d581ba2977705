// Scene helpers for the physics tests: shapes placed in one call, and a component that
// records every trigger and collision callback it receives.
#pragma once
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/headless.h"

namespace physics_test {

inline engine::GameObject& MakeObject(engine::World& w, const std::string& name,
                                      const glm::vec3& pos, int layer) {
    engine::GameObject& go = w.CreateObject(name);
    go.transform().SetPosition(pos);
    go.SetLayer(layer);
    return go;
}

inline engine::BoxCollider& MakeBox(engine::World& w, const std::string& name, const glm::vec3& pos,
                                    const glm::vec3& size, int layer = 0) {
    auto& box = MakeObject(w, name, pos, layer).AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    return box;
}

inline engine::SphereCollider& MakeSphere(engine::World& w, const std::string& name,
                                          const glm::vec3& pos, float radius, int layer = 0) {
    auto& sphere = MakeObject(w, name, pos, layer).AddComponent<engine::SphereCollider>();
    sphere.SetRadius(radius);
    return sphere;
}

inline engine::CapsuleCollider& MakeCapsule(engine::World& w, const std::string& name,
                                            const glm::vec3& pos, float radius, float height,
                                            int layer = 0) {
    auto& capsule = MakeObject(w, name, pos, layer).AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(radius);
    capsule.SetHeight(height);
    return capsule;
}

// A wide static slab whose top face is at y = 0.
inline engine::BoxCollider& MakeGround(engine::World& w, int layer = 0) {
    return MakeBox(w, "ground", {0.f, -0.5f, 0.f}, {40.f, 1.f, 40.f}, layer);
}

inline engine::Rigidbody& AddBody(engine::Collider& c, bool kinematic = false) {
    auto& rb = c.gameObject().AddComponent<engine::Rigidbody>();
    rb.SetIsKinematic(kinematic);
    return rb;
}

struct Callback {
    std::string kind;   // "TriggerEnter", "CollisionStay", ...
    std::string self;   // object that received it
    std::string other;  // the other collider's object
    float fixedTime;
    engine::Collision collision;  // collision callbacks only
};

// Moves its kinematic body by `step` each fixed step, from `target`.
struct KinematicMover : engine::Component {
    engine::Rigidbody* rb = nullptr;
    glm::vec3 target{0.f};
    glm::vec3 step{0.f};
    void FixedUpdate() override {
        target += step;
        rb->MovePosition(target);
    }
};

// Appends every trigger and collision callback of its object to `log`.
struct ContactRecorder : engine::Component {
    explicit ContactRecorder(std::vector<Callback>* l) : log(l) {}
    void OnTriggerEnter(engine::Collider& c) override { Trigger("TriggerEnter", c); }
    void OnTriggerStay(engine::Collider& c) override { Trigger("TriggerStay", c); }
    void OnTriggerExit(engine::Collider& c) override { Trigger("TriggerExit", c); }
    void OnCollisionEnter(engine::Collision& c) override { Hit("CollisionEnter", c); }
    void OnCollisionStay(engine::Collision& c) override { Hit("CollisionStay", c); }
    void OnCollisionExit(engine::Collision& c) override { Hit("CollisionExit", c); }

    void Trigger(const char* kind, engine::Collider& other) {
        log->push_back(
            {kind, gameObject().name(), other.gameObject().name(), engine::Time::fixedTime(), {}});
    }
    void Hit(const char* kind, engine::Collision& c) {
        log->push_back(
            {kind, gameObject().name(), c.gameObject().name(), engine::Time::fixedTime(), c});
    }
    std::vector<Callback>* log;
};

// The callbacks of `self` (all when empty) of one kind.
inline std::vector<Callback> Only(const std::vector<Callback>& log, const std::string& kind,
                                  const std::string& self = "") {
    std::vector<Callback> out;
    for (const Callback& c : log)
        if (c.kind == kind && (self.empty() || c.self == self)) out.push_back(c);
    return out;
}

// Kinds received by `self`, in order.
inline std::vector<std::string> KindsOf(const std::vector<Callback>& log, const std::string& self) {
    std::vector<std::string> out;
    for (const Callback& c : log)
        if (c.self == self) out.push_back(c.kind);
    return out;
}

// Headless engine with the platform (and so the physics world) installed. The callback log
// outlives the engine, whose teardown may still report contacts ending.
class PhysicsTest : public testsupport::HeadlessTest {
  protected:
    engine::PhysicsWorld& physics() { return *engine::PhysicsWorld::Current(); }
    std::vector<Callback> log;
};

}  // namespace physics_test
