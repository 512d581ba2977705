/*
 * Builds a playable test scene and runs the small behaviours in it. RegisterSandboxScene hands
 * BuildSandbox to the engine, which calls it to fill a world with camera, light, stage, two
 * fighters, the human's control and a practice target. The stage must be built before the
 * fighters, because CreateSandboxFighter looks up the SandboxRules component in the world and
 * signs the fighter up with it. From then on SandboxRules checks its fighters in LateUpdate, sends
 * out those beyond the limits and brings them back after a delay. The platform, dummy and camera
 * components each run on their own.
 */
#include "app/sandbox_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/battle_rules.h"
#include "fighter/damage.h"
#include "fighter/player.h"
#include "fighter/player_control.h"
#include "fighter/player_factory.h"
#include "fighter/player_state.h"

namespace app {
namespace {

// The sandbox's stand-in battle: play runs from the start, nothing ever ends, and a fighter
// beyond the limits goes out and comes back at its start spot a second later.
class SandboxRules final : public gameplay::BattleRules {
  public:
    bool HasPlayBegun() const override { return true; }
    bool IsBattleOver() const override { return false; }
    bool CheckOutOfStage(const glm::vec3& p) const override {
        // The comparisons are strict, so a fighter exactly on a limit is still in. Depth (z) plays
        // no part.
        return std::abs(p.x) > SandboxStage::kLimitX || p.y < SandboxStage::kLimitBottom ||
               p.y > SandboxStage::kLimitTop;
    }
    void FinalBlow(gameplay::Player&) override {}

    // Fighters this stage sends out and brings back (at most kMaxFighters).
    void Watch(gameplay::Player& p) {
        // Takes the first empty slot. When all are full the fighter is left unwatched, without an
        // error.
        for (auto& slot : fighters_)
            if (!slot.fighter) {
                slot.fighter = &p;
                return;
            }
    }

    void LateUpdate() override {
        const float dt = engine::Time::deltaTime();
        for (auto& slot : fighters_) {
            gameplay::Player* p = slot.fighter.Get();
            if (!p) continue;
            // A reference into the slot, so the countdown carries over from frame to frame.
            float& wait = slot.respawnIn;
            if (p->IsOut()) {
                if ((wait -= dt) <= 0.f) Respawn(*p);
                continue;
            }
            // An inactive fighter is skipped, so it cannot be sent out for the place where it was
            // left.
            if (!p->gameObject().activeInHierarchy() || !CheckOutOfStage(p->transform().position()))
                continue;
            p->OnOut();
            // Starts the countdown that the IsOut branch runs down from the next LateUpdate: at 60
            // frames per second, about 60 frames.
            wait = kRespawnDelay;
        }
    }

  private:
    static constexpr float kRespawnDelay = 1.f;  // seconds out before coming back

    void Respawn(gameplay::Player& p) const {
        // A dead fighter is made active and healed first, so that OnRespawn and the move act on a
        // live object.
        if (p.state().isDead()) {
            p.gameObject().SetActive(true);
            p.HealAll();
        }
        p.OnRespawn();
        // Player 0 returns on the left and any other id on the right, matching the start spots in
        // BuildSandbox. At y = 1 the fighter drops in from above the ground.
        p.MovePosition({p.playerID() == 0 ? -3.f : 3.f, 1.f, 0.f});
    }

    static constexpr int kMaxFighters = 4;
    struct Slot {
        engine::Handle<gameplay::Player> fighter;
        float respawnIn = 0.f;  // seconds until an out fighter comes back
    };
    Slot fighters_[kMaxFighters];
};

// A platform sliding back and forth; fighters standing on it ride along as its children.
// It is a collider without a body moved through its Transform, which carries the riders
// exactly (a kinematic body would also drag them by friction, moving them twice).
class SlidingPlatform final : public engine::Component {
  public:
    void FixedUpdate() override {
        t_ += engine::Time::fixedDeltaTime();
        // Dividing by the travel inside the sine makes kPlatformSpeed the peak speed, reached at
        // the centre: the slope of 3.5 * sin(t * 1.5 / 3.5) is 1.5 at t = 0. The platform slows to
        // a stop at x = 3.5 and -3.5, and a full cycle takes about 14.7 s.
        const float x = SandboxStage::kPlatformTravel *
                        std::sin(t_ * SandboxStage::kPlatformSpeed / SandboxStage::kPlatformTravel);
        // The position is the block's centre; half of its 0.5 m thickness is taken off so that the
        // top lies at kPlatformY.
        transform().SetPosition({x, SandboxStage::kPlatformY - 0.25f, 0.f});
    }

  private:
    float t_ = 0.f;
};

// A heavy practice target: takes any hit, leans away from it and springs back.
class SandboxDummy final : public engine::Component, public gameplay::IDamage {
  public:
    float GotDamage(glm::vec3 dir, float atkPoint, float, bool critical) override {
        // Written as a negated test so that NaN is refused along with anything below 1.
        if (!(atkPoint >= 1.f)) return 0.f;
        // A negative angle about z tips the top toward +x, which is away from a hit travelling in
        // +x.
        lean_ = dir.x >= 0.f ? -0.6f : 0.6f;
        IDamage::onGotDamage.Raise(transform().position(), atkPoint, critical);
        // Reports the full damage as taken; no health is kept, so the dummy is never used up.
        return atkPoint;
    }
    engine::Transform& damageTransform() override { return transform(); }
    void Update() override {
        // Exponential decay gives the same motion at any frame rate: a lean of 0.6 rad falls to
        // about 0.08 after half a second.
        lean_ *= std::exp(-4.f * engine::Time::deltaTime());
        // Only the visual child turns and the collider stays upright. This needs "look" to be the
        // dummy's first child.
        if (engine::Transform* look = transform().GetChild(0))
            look->SetLocalRotation(glm::angleAxis(lean_, glm::vec3(0.f, 0.f, 1.f)));
    }

  private:
    float lean_ = 0.f;
};

// Keeps the whole stage in view at any window shape: backs off on narrow screens.
class SandboxCamera final : public engine::Component {
  public:
    void LateUpdate() override {
        auto* cam = gameObject().GetComponent<engine::Camera>();
        if (!cam) return;
        const float halfFov = glm::radians(cam->fieldOfView * 0.5f);
        // The floor keeps the division below finite when the window has almost no width.
        const float aspect = std::max(cam->aspect(), 0.1f);
        // The distance at which kHalfView just fills half the view's width. With a 60 degree field
        // of view, an aspect of 16:9 gives about 8.4 m, so the 12 m minimum wins; an aspect of 0.5
        // gives about 29.8 m.
        const float fitWidth = kHalfView / (std::tan(halfFov) * aspect);
        const float distance = std::max(kMinDistance, fitWidth);
        transform().SetPosition({0.f, 2.f, -distance});
    }

  private:
    static constexpr float kHalfView = 8.6f;     // metres either side of the centre to keep
    static constexpr float kMinDistance = 12.f;  // metres
};

engine::GameObject& Block(engine::World& w, const char* name, glm::vec3 centre, glm::vec3 size,
                          int layer, glm::vec4 colour) {
    engine::GameObject& obj = w.CreateObject(name);
    obj.SetLayer(layer);
    obj.transform().SetPosition(centre);
    obj.AddComponent<engine::BoxCollider>().SetSize(size);
    // The size goes on a child, so the block's own scale stays as created and fighters parented to
    // a moving block are not stretched by it.
    engine::GameObject& look = w.CreateObject("look", &obj.transform());
    look.transform().SetLocalScale(size);
    look.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Material::Create(colour));
    return obj;
}

void Ledge(engine::World& w, glm::vec3 at) {
    engine::GameObject& ledge = w.CreateObject("ledge");
    ledge.SetTag(gameplay::Player::kTagLedge);
    ledge.transform().SetPosition(at);
    auto& box = ledge.AddComponent<engine::BoxCollider>();
    box.SetSize({0.4f, 0.4f, 0.4f});
    // A trigger detects overlap without blocking, so the ledge marks a spot and does not act as a
    // step.
    box.SetIsTrigger(true);
    engine::GameObject& look = w.CreateObject("look", &ledge.transform());
    look.transform().SetLocalScale(glm::vec3(0.25f));
    look.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::Material::Create({0.98f, 0.8f, 0.2f, 1.f}));
}

}  // namespace

gameplay::Player& CreateSandboxFighter(engine::World& w, const char* name, int id, glm::vec3 at,
                                       glm::vec4 colour) {
    gameplay::PlayerDef def;
    def.name = name;
    def.position = at;
    gameplay::Player& p = gameplay::CreatePlayer(w, def);
    auto character = std::make_shared<gameplay::Character>();
    character->name = "Stickman";
    p.Init(name, character);
    p.SetStats({10.f, 20.f, 0.f, 50.f, 0.f, 0.5f});
    p.SetPlayerID(id);
    p.SetColor(colour, false);
    // Without a stage in the world the fighter is still made, but nothing here sends it out or
    // brings it back.
    if (auto* rules = w.FindObjectOfType<SandboxRules>()) rules->Watch(p);
    return p;
}

void BuildSandboxStage(engine::World& w) {
    w.CreateObject("sandbox rules").AddComponent<SandboxRules>();
    // Fighters made later are watched by the stage rules through WatchFighter.
    const float hw = SandboxStage::kGroundHalfWidth;
    // Centre y = -1 with a height of 2 puts the top at y = 0, the level the other heights are
    // measured from.
    Block(w, "ground", {0.f, -1.f, 0.f}, {hw * 2.f, 2.f, 3.f}, gameplay::Player::layer_ground,
          {0.36f, 0.62f, 0.38f, 1.f});
    // Just outside the ground's edge: the 0.4 m box spans x = -7.45 to -7.05 and y = -0.3 to 0.1,
    // so it reaches across the level of the ground top.
    Ledge(w, {-hw - 0.25f, -0.1f, 0.f});
    Ledge(w, {hw + 0.25f, -0.1f, 0.f});
    engine::GameObject& platform =
        Block(w, "moving platform", {0.f, SandboxStage::kPlatformY - 0.25f, 0.f}, {3.f, 0.5f, 2.f},
              gameplay::Player::layer_carrier, {0.55f, 0.45f, 0.7f, 1.f});
    // Block placed the platform at x = 0, where the sine also starts, so the first step makes no
    // jump.
    platform.AddComponent<SlidingPlatform>();
}

void BuildSandbox(engine::World& w) {
    auto& cam = w.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    // The same place SandboxCamera picks at its minimum distance, so a wide window sees no shift
    // on the first frame.
    cam.transform().SetPosition({0.f, 2.f, -12.f});
    cam.AddComponent<engine::Camera>();
    cam.AddComponent<SandboxCamera>();
    auto& sun = w.CreateObject("sun");
    sun.transform().SetEulerAngles({50.f, -30.f, 0.f});
    sun.AddComponent<engine::DirectionalLight>();

    // Has to come before the fighters, which look for the stage rules as they are created.
    BuildSandboxStage(w);

    gameplay::Player& human =
        CreateSandboxFighter(w, "you", 0, {-3.f, 0.05f, 0.f}, {0.15f, 0.35f, 0.9f, 1.f});
    gameplay::Player& rival =
        CreateSandboxFighter(w, "rival", 1, {3.f, 0.05f, 0.f}, {0.85f, 0.2f, 0.2f, 1.f});
    // Turned toward -x, to face the human. No control is attached to this fighter.
    rival.SetFaceDirection({-1.f, 0.f, 0.f});
    auto& control = w.CreateObject("control").AddComponent<gameplay::PlayerControl>();
    control.m_MaxDragDistance = 0.35f;  // a third of the screen is a full drag on a phone
    control.m_ArrowScale = 2.5f;
    control.Init(human, false, true);

    engine::GameObject& dummy = w.CreateObject("training dummy");
    dummy.SetTag(gameplay::Player::kTagPlayer);
    dummy.transform().SetPosition({5.6f, 0.f, 0.f});
    auto& capsule = dummy.AddComponent<engine::CapsuleCollider>();
    capsule.SetRadius(0.35f);
    capsule.SetHeight(1.7f);
    capsule.SetCenter({0.f, 0.85f, 0.f});
    dummy.AddComponent<SandboxDummy>();
    // The pivot sits at the dummy's feet and the body is raised 0.85 m inside it, so a lean tips
    // the figure from the ground and not about its middle.
    engine::GameObject& look = w.CreateObject("look", &dummy.transform());
    engine::GameObject& body = w.CreateObject("body", &look.transform());
    body.transform().SetLocalPosition({0.f, 0.85f, 0.f});
    body.transform().SetLocalScale({0.7f, 0.85f, 0.7f});
    auto& mesh = body.AddComponent<engine::MeshRenderer>();
    mesh.mesh = engine::PrimitiveType::Capsule;
    mesh.SetSharedMaterial(engine::Material::Create({0.85f, 0.7f, 0.45f, 1.f}));
}

void RegisterSandboxScene(engine::Engine& engine) {
    engine.scenes().Register(kSandboxSceneIndex, "Sandbox", BuildSandbox);
}

}  // namespace app
