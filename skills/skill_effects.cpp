/*
 * Turns a fixed table of effect descriptions into object templates, and recycles the objects those
 * templates make. A name is looked up in the table, its materials are created once, and the
 * resulting template first tries the run's pool before it builds a new tree of mesh and particle
 * children. The component on the root counts down or waits for release, then deactivates the
 * object and files it under its name. The per-run pool is shared by templates of the same name,
 * and a retirement count lets references notice that their object has moved on.
 */
#include "skills/skill_effects.h"

#include <algorithm>
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/per_run.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "presentation/motion/add_move.h"
#include "presentation/motion/add_rotation.h"
#include "presentation/motion/add_scale_to.h"

namespace skill {
namespace {

using engine::BlendMode;
using engine::ParticleShape;
using engine::PrimitiveType;

// Takes red, green and blue from the low 24 bits, eight bits each, and scales them to 0..1; alpha
// comes only from the second argument. 0xFF7A1A gives 255, 122 and 26, so about (1.0, 0.48, 0.10).
constexpr glm::vec4 Hex(int hex, float alpha = 1.f) {
    return {((hex >> 16) & 0xFF) / 255.f, ((hex >> 8) & 0xFF) / 255.f, (hex & 0xFF) / 255.f, alpha};
}

// One mesh child of an effect. The motion fields become helper components in Build only when they
// are set, so a still part carries none.
struct MeshPart {
    PrimitiveType type = PrimitiveType::Sphere;
    glm::vec4 color{1.f};
    glm::vec3 scale{1.f};
    glm::vec3 offset{0.f};
    glm::vec3 spin{0.f};  // degrees per second about local axes
    BlendMode blend = BlendMode::Opaque;
    bool lit = true;
    glm::vec3 fallFrom{0.f};  // non-zero: slides in from this local offset
    // This switches the slide on: with 0 here, Build adds no move component and fallFrom has no
    // effect.
    float fallTime = 0.f;
    bool pop = false;  // grows from nothing when it appears
};

// One emitter child. The defaults describe a steady looping stream; Burst turns them into a single
// puff.
struct ParticlePart {
    glm::vec4 color{1.f};
    float size = 0.3f;
    float speed = 2.f;
    float lifetime = 0.4f;
    float rate = 40.f;  // per second while emitting
    int burst = 0;
    ParticleShape shape = ParticleShape::Sphere;
    float angle = 25.f;
    float radius = 0.f;
    float gravity = 0.f;
    float endSize = 0.2f;
    bool world = true;  // world-space particles leave a wake behind a moving effect
    bool looping = true;
    float duration = 1.f;
    glm::vec3 offset{0.f};
    // When false, Build leaves the emitter's material null instead of giving it an unlit additive
    // one.
    bool additive = true;
};

// A ribbon drawn behind the effect's root. The width is that of its start; Build sets the far end
// to zero, so it tapers to a point.
struct TrailPart {
    glm::vec4 start{1.f};
    glm::vec4 end{1.f, 1.f, 1.f, 0.f};
    float width = 0.4f;
    float time = 0.25f;
};

// Entries are filled by position, so the field order here is what the table in MakeSpecs relies
// on. The name is only a view and must point at text that outlives the entry, as the string
// literals there do.
struct EffectSpec {
    std::string_view name;
    std::vector<MeshPart> meshes;
    std::vector<ParticlePart> particles;
    std::optional<TrailPart> trail;
    float lifetime = 0.f;  // > 0: a one-shot that removes itself after this many seconds
};

// The pool's part of every effect: a one-shot (`seconds` > 0) goes back to the run's pool
// of its name once it has played, a held one when released. It waits deactivated, so its
// particles, trails and motion helpers start afresh on reuse, with the local pose of every
// part as built restored before the next use.
class PooledEffect final : public engine::Component {
  public:
    struct Pose {
        engine::Transform* part;  // same tree: lives as long as this component
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    // The name of the pool list this object goes back to. It must equal the name its template
    // passes to TakeIdle, or the object would never be found again.
    std::string key;
    std::vector<Pose> poses;
    // EffectRef remembers this number when it is assigned and compares it later, so it must go up
    // each time the object is put away and never be reset on reuse.
    uint32_t retired = 0;  // times it went back to the pool

    float seconds() const { return seconds_; }
    // 0: held until released.
    void SetSeconds(float s) { seconds_ = left_ = s; }
    // Refills the countdown on each activation. A one-shot goes to the pool with its time used up,
    // so without this it would retire again in its first update after reuse.
    void OnEnable() override { left_ = seconds_; }
    void Update() override {
        // Held effects have no countdown; they stay until ReleaseEffect is called.
        if (seconds_ <= 0.f) return;
        left_ -= engine::Time::deltaTime();
        if (left_ <= 0.f) Retire();
    }
    // Undoes what spinning, falling and growing did to the parts, and what the last user did to
    // the root, which is in the list too.
    void RestorePoses() {
        for (const Pose& p : poses) {
            p.part->SetLocalPosition(p.position);
            p.part->SetLocalRotation(p.rotation);
            p.part->SetLocalScale(p.scale);
        }
    }
    void Retire();

  private:
    float seconds_ = 0.f;
    float left_ = 0.f;
};

// The run's idle effects by name (objects of any world; each use checks).
struct EffectPool {
    std::map<std::string, std::vector<engine::Handle<engine::GameObject>>, std::less<>> idle;
};

// Puts the effect away. Repeated calls are harmless: the first deactivates the object and the next
// stops at the check, so one use adds one pool entry and one retirement.
void PooledEffect::Retire() {
    engine::GameObject& obj = gameObject();
    if (!obj.activeSelf() || obj.destroyPending()) return;  // already put away, or going
    ++retired;
    obj.SetActive(false);
    // Detached so that the idle object does not stay under whatever it was attached to during its
    // last use.
    if (transform().parent()) transform().SetParent(nullptr, false);
    // A held effect's user let it go: handles to it read empty, as after a destroy.
    if (seconds_ <= 0.f) world().Reissue(obj);
    auto& idle = engine::PerRun<EffectPool>::Get().idle[key];
    if (idle.capacity() == 0) idle.reserve(16);  // a busier moment than any before stays free
    // The pool's handle has to be made after the reissue above. One made earlier would read empty
    // like the old user's handles, and TakeIdle would throw the object away.
    idle.push_back(&obj);
}

// Hands out the most recently retired object of this name, ready to show, or null when none is
// usable and the caller must build one.
engine::GameObject* TakeIdle(engine::World& world, const std::string& key) {
    auto& pool = engine::PerRun<EffectPool>::Get().idle;
    auto it = pool.find(key);
    if (it == pool.end()) return nullptr;
    while (!it->second.empty()) {
        engine::GameObject* obj = it->second.back().Get();
        it->second.pop_back();
        // The entry is already popped, so one that fails here leaves the pool for good: its object
        // was destroyed, belongs to another world or has been switched on by someone else.
        if (!obj || &obj->world() != &world || obj->activeSelf()) continue;
        // Poses go back before activation, so the motion helpers start from the pose as built and
        // not from where the last use left off.
        if (auto* one = obj->GetComponent<PooledEffect>()) one->RestorePoses();
        obj->SetActive(true);
        return obj;
    }
    return nullptr;
}

// Walks the tree from the root down and notes each local pose. It must run once all parts are
// attached, because a part added later would not be restored on reuse.
void RecordPoses(engine::Transform& t, std::vector<PooledEffect::Pose>& out) {
    out.push_back({&t, t.localPosition(), t.localRotation(), t.localScale()});
    for (engine::Transform* child : t.children()) RecordPoses(*child, out);
}

// Everything comes out at once: the rate is zero and the emitter does not loop. Used for flashes
// and hits, where the effect's own lifetime has to exceed the particle lifetime, or retiring would
// cut the particles off.
ParticlePart Burst(glm::vec4 color, int count, float speed, float size, float lifetime,
                   float gravity = 0.f) {
    ParticlePart p;
    p.color = color;
    p.burst = count;
    p.rate = 0.f;
    p.speed = speed;
    p.size = size;
    p.lifetime = lifetime;
    p.gravity = gravity;
    p.looping = false;
    p.duration = 0.1f;
    return p;
}

// Emits for as long as the effect is active. About rate times lifetime particles are alive at
// once: the fireball's 60 per second living 0.35 s keeps about 21 in the air.
ParticlePart Stream(glm::vec4 color, float rate, float speed, float size, float lifetime,
                    float radius = 0.f) {
    ParticlePart p;
    p.color = color;
    p.rate = rate;
    p.speed = speed;
    p.size = size;
    p.lifetime = lifetime;
    p.radius = radius;
    return p;
}

MeshPart Solid(PrimitiveType type, glm::vec4 color, glm::vec3 scale) {
    MeshPart m;
    m.type = type;
    m.color = color;
    m.scale = scale;
    return m;
}

// Unlit, and see-through where its colour is.
MeshPart Glow(PrimitiveType type, glm::vec4 color, glm::vec3 scale) {
    MeshPart m = Solid(type, color, scale);
    m.lit = false;
    m.blend = color.a < 1.f ? BlendMode::Transparent : BlendMode::Opaque;
    return m;
}

// Works on a copy and returns it, as At and Cone do, so the helpers can be nested around Solid,
// Glow, Burst or Stream in one expression without touching a shared part.
MeshPart Spinning(MeshPart m, glm::vec3 degreesPerSecond) {
    m.spin = degreesPerSecond;
    return m;
}

MeshPart At(MeshPart m, glm::vec3 offset) {
    m.offset = offset;
    return m;
}

ParticlePart At(ParticlePart p, glm::vec3 offset) {
    p.offset = offset;
    return p;
}

ParticlePart Cone(ParticlePart p, float angle) {
    p.shape = ParticleShape::Cone;
    p.angle = angle;
    return p;
}

// The colours of the skills' elements.
constexpr glm::vec4 kFire = Hex(0xFF7A1A);
constexpr glm::vec4 kFireCore = Hex(0xFFE08A);
constexpr glm::vec4 kEmber = Hex(0xE5484D);
constexpr glm::vec4 kDust = Hex(0xC9B38F);
constexpr glm::vec4 kShock = Hex(0x9AD7FF);
constexpr glm::vec4 kSteel = Hex(0x9AA3B5);
constexpr glm::vec4 kWood = Hex(0xB0763B);
constexpr glm::vec4 kRock = Hex(0x7D6E63);
constexpr glm::vec4 kWind = Hex(0xE8F4F8, 0.55f);
constexpr glm::vec4 kBolt = Hex(0xFFF46B);
constexpr glm::vec4 kIce = Hex(0xA8E6FF);
constexpr glm::vec4 kVoid = Hex(0x7B3FE4);
constexpr glm::vec4 kNight = Hex(0x14101F);
constexpr glm::vec4 kGloveRed = Hex(0xD62828);
// The alpha below 1 matters beyond the tint: it makes Glow choose transparent blending for the
// meteor's shadow.
constexpr glm::vec4 kShadow = Hex(0x000000, 0.45f);

// Each entry lists name, meshes, particles, trail and lifetime. Leaving the last value out keeps
// it at 0, which makes the effect a held one that its user must release; flashes and hits give a
// lifetime and retire by themselves.
std::vector<EffectSpec> MakeSpecs() {
    std::vector<EffectSpec> s;
    // --- Fireball -------------------------------------------------------------------
    s.push_back(
        {"eff_fire_muzzle", {}, {Cone(Burst(kFire, 14, 5.f, 0.35f, 0.3f), 35.f)}, {}, 0.6f});
    // No lifetime, so it stays with its projectile until released. The larger sphere is half
    // transparent, which lets the bright core show through.
    s.push_back(
        {"eff_fireball",
         {Glow(PrimitiveType::Sphere, kFireCore, glm::vec3(0.55f)),
          Glow(PrimitiveType::Sphere, Hex(0xFF7A1A, 0.5f), glm::vec3(0.85f))},
         {Stream(kFire, 60.f, 0.8f, 0.45f, 0.35f, 0.2f), Stream(kEmber, 20.f, 1.5f, 0.2f, 0.5f)},
         TrailPart{Hex(0xFF7A1A, 0.8f), Hex(0xE5484D, 0.f), 0.6f, 0.25f}});
    s.push_back({"eff_fire_hit",
                 {},
                 {Burst(kFire, 24, 6.f, 0.5f, 0.35f), Burst(kFireCore, 10, 3.f, 0.35f, 0.25f)},
                 {},
                 0.8f});
    // --- Shockwave: a glowing wall of air rolling along the ground ----------------------
    s.push_back(
        {"eff_shockwave",
         {At(Glow(PrimitiveType::Sphere, Hex(0x9AD7FF, 0.6f), glm::vec3(0.6f, 1.5f, 0.7f)),
             glm::vec3(0.f, -0.25f, 0.f)),
          At(Glow(PrimitiveType::Sphere, Hex(0xFFFFFF, 0.7f), glm::vec3(0.35f, 1.0f, 0.35f)),
             glm::vec3(0.f, -0.35f, 0.f))},
         {At(Stream(kDust, 50.f, 2.f, 0.4f, 0.45f, 0.3f), glm::vec3(0.f, -0.7f, 0.f))},
         TrailPart{Hex(0x9AD7FF, 0.6f), Hex(0x9AD7FF, 0.f), 1.2f, 0.2f}});
    s.push_back({"eff_dust_hit", {}, {Burst(kDust, 20, 4.f, 0.45f, 0.45f, 0.5f)}, {}, 0.8f});
    // --- Boomerang: a flat spinning blade -------------------------------------------------
    s.push_back({"eff_boomerang",
                 // Effects face the owner's side: local x is the screen's depth, so the
                 // blade lies in local y/z and spins about x.
                 {Spinning(Solid(PrimitiveType::Box, kWood, glm::vec3(0.15f, 0.3f, 1.1f)),
                           glm::vec3(900.f, 0.f, 0.f)),
                  Spinning(Solid(PrimitiveType::Box, kWood, glm::vec3(0.15f, 1.1f, 0.3f)),
                           glm::vec3(900.f, 0.f, 0.f))},
                 {},
                 TrailPart{Hex(0xFFFFFF, 0.5f), Hex(0xFFFFFF, 0.f), 0.5f, 0.15f}});
    s.push_back({"eff_slash_hit",
                 {},
                 {Burst(kSteel, 16, 7.f, 0.25f, 0.2f), Burst(Hex(0xFFFFFF), 6, 2.f, 0.6f, 0.15f)},
                 {},
                 0.5f});
    // --- Rock throw -----------------------------------------------------------------------
    s.push_back({"eff_rock",
                 {Spinning(Solid(PrimitiveType::Sphere, kRock, glm::vec3(0.75f, 0.65f, 0.7f)),
                           glm::vec3(-360.f, 0.f, 0.f)),
                  At(Solid(PrimitiveType::Box, Hex(0x5E524A), glm::vec3(0.35f)),
                     glm::vec3(0.15f, 0.2f, 0.f))},
                 {Stream(kDust, 12.f, 0.5f, 0.25f, 0.4f)},
                 {}});
    s.push_back({"eff_rock_hit",
                 {},
                 {Burst(kRock, 14, 6.f, 0.3f, 0.6f, 1.5f), Burst(kDust, 12, 3.f, 0.5f, 0.5f)},
                 {},
                 1.f});
    // --- Whirlwind: a swirl of wind around the owner --------------------------------------
    s.push_back(
        {"eff_whirlwind",
         {Spinning(Glow(PrimitiveType::Cylinder, Hex(0xE8F4F8, 0.35f), glm::vec3(1.6f, 1.1f, 1.6f)),
                   glm::vec3(0.f, 720.f, 0.f)),
          Spinning(Glow(PrimitiveType::Cylinder, Hex(0xB8D8E8, 0.35f), glm::vec3(1.1f, 1.4f, 1.1f)),
                   glm::vec3(0.f, -540.f, 0.f))},
         {Stream(kWind, 60.f, 3.f, 0.35f, 0.35f, 0.9f)},
         {}});
    s.push_back({"eff_wind_hit", {}, {Burst(kWind, 16, 5.f, 0.4f, 0.3f)}, {}, 0.6f});
    // --- Meteor: it falls from the sky onto its shadow -----------------------------------
    s.push_back(
        {"eff_cast_glow",
         {},
         {Cone(Burst(kFire, 18, 3.f, 0.4f, 0.5f), 10.f), Burst(kFireCore, 8, 1.f, 0.6f, 0.4f)},
         {},
         0.8f});
    {
        MeshPart rock = Solid(PrimitiveType::Sphere, Hex(0x4A2C1E), glm::vec3(1.3f));
        // The start of the fall relative to the landing spot: 9 up and 2.5 to the side. The flame
        // copies both fall values so that it stays wrapped around the rock all the way down.
        rock.fallFrom = glm::vec3(-2.5f, 9.f, 0.f);
        rock.fallTime = 0.8f;
        MeshPart flame = Glow(PrimitiveType::Sphere, Hex(0xFF7A1A, 0.55f), glm::vec3(1.8f));
        flame.fallFrom = rock.fallFrom;
        flame.fallTime = rock.fallTime;
        MeshPart shadow = At(Glow(PrimitiveType::Cylinder, kShadow, glm::vec3(2.2f, 0.02f, 1.f)),
                             glm::vec3(0.f, -0.75f, 0.f));
        // The shadow does not fall; it grows at ground level while the rock is still in the air,
        // marking where it will land.
        shadow.pop = true;
        s.push_back({"eff_meteor", {rock, flame, shadow}, {}, {}});
    }
    s.push_back({"eff_meteor_impact",
                 {},
                 {Burst(kFire, 40, 9.f, 0.7f, 0.5f), Burst(kRock, 16, 7.f, 0.3f, 0.8f, 2.f),
                  Burst(kFireCore, 12, 3.f, 1.f, 0.3f)},
                 {},
                 1.2f});
    s.push_back(
        {"eff_explosion_big",
         {},
         {Burst(kFire, 30, 8.f, 0.8f, 0.45f), Burst(Hex(0x555555, 0.7f), 12, 2.f, 1.f, 0.9f)},
         {},
         1.2f});
    // --- Thunder strike: a bolt from above ------------------------------------------------
    s.push_back({"eff_cast_spark", {}, {Burst(kBolt, 16, 4.f, 0.25f, 0.3f)}, {}, 0.6f});
    {
        // The cloud waits overhead as a held effect; the bolt is a separate one-shot, so the two
        // can be timed independently.
        MeshPart cloud =
            At(Glow(PrimitiveType::Sphere, Hex(0x3B3F55, 0.8f), glm::vec3(2.2f, 0.7f, 1.f)),
               glm::vec3(0.f, 6.f, 0.f));
        cloud.pop = true;
        s.push_back({"eff_thunder",
                     {cloud},
                     {At(Stream(Hex(0xFFF46B, 0.8f), 20.f, 0.5f, 0.2f, 0.2f, 0.8f),
                         glm::vec3(0.f, 5.7f, 0.f))},
                     {}});
    }
    // With a box one unit high, the scale of 6.5 centred at 2.9 spans from -0.35 to 6.15, so the
    // bolt reaches up into the cloud at height 6.
    s.push_back({"eff_thunder_bolt",
                 {At(Glow(PrimitiveType::Box, kBolt, glm::vec3(0.25f, 6.5f, 0.25f)),
                     glm::vec3(0.f, 2.9f, 0.f)),
                  At(Glow(PrimitiveType::Box, Hex(0xFFFFFF, 0.6f), glm::vec3(0.6f, 6.5f, 0.3f)),
                     glm::vec3(0.f, 2.9f, 0.f))},
                 {Burst(kBolt, 24, 7.f, 0.25f, 0.3f)},
                 {},
                 0.35f});
    s.push_back({"eff_shock_hit", {}, {Burst(kBolt, 20, 6.f, 0.2f, 0.3f)}, {}, 0.5f});
    // --- Dragon dash: the owner wrapped in a roaring dragon -------------------------------
    s.push_back(
        {"eff_dragon",
         {Glow(PrimitiveType::Capsule, Hex(0xE5484D, 0.6f), glm::vec3(1.6f, 0.8f, 0.9f)),
          At(Glow(PrimitiveType::Sphere, kFireCore, glm::vec3(0.7f)), glm::vec3(0.f, 0.2f, 0.6f))},
         {Stream(kFire, 90.f, 1.f, 0.6f, 0.4f, 0.5f), Stream(kEmber, 40.f, 2.f, 0.3f, 0.5f)},
         TrailPart{Hex(0xE5484D, 0.85f), Hex(0xFF7A1A, 0.f), 1.4f, 0.35f}});
    // --- Ice spikes: jagged shards out of the ground ------------------------------------
    {
        std::vector<MeshPart> spikes;
        const std::array<float, 4> xs = {-0.6f, -0.2f, 0.25f, 0.65f};
        const std::array<float, 4> hs = {0.9f, 1.5f, 1.2f, 0.8f};
        // Positions and heights are paired by index, so both arrays must keep the same length.
        for (size_t i = 0; i < xs.size(); ++i) {
            // The centre is raised by half the height, so spikes of any height share a base at
            // -0.8. A height of 1.5 puts the centre at -0.05 and the tip at 0.7.
            MeshPart m = At(Solid(PrimitiveType::Box, kIce, glm::vec3(0.22f, hs[i], 0.22f)),
                            glm::vec3(xs[i], -0.8f + hs[i] * 0.5f, 0.f));
            m.pop = true;
            spikes.push_back(m);
        }
        s.push_back({"eff_ice_spikes", spikes, {}, {}});
    }
    s.push_back({"eff_ice_burst",
                 {},
                 {Burst(kIce, 28, 6.f, 0.3f, 0.5f, 1.f), Burst(Hex(0xFFFFFF), 10, 2.f, 0.5f, 0.3f)},
                 {},
                 0.8f});
    s.push_back({"eff_ice_hit", {}, {Burst(kIce, 18, 5.f, 0.25f, 0.4f, 1.f)}, {}, 0.6f});
    // --- Bomb toss: a fizzing black bomb ------------------------------------------------
    s.push_back({"eff_bomb",
                 {Solid(PrimitiveType::Sphere, Hex(0x22252E), glm::vec3(0.8f)),
                  At(Solid(PrimitiveType::Cylinder, Hex(0x8A7A5C), glm::vec3(0.12f, 0.15f, 0.12f)),
                     glm::vec3(0.f, 0.45f, 0.f))},
                 {At(Stream(kFireCore, 40.f, 1.5f, 0.15f, 0.25f), glm::vec3(0.f, 0.6f, 0.f))},
                 {}});
    s.push_back(
        {"eff_explosion",
         {},
         {Burst(kFire, 28, 7.f, 0.7f, 0.4f), Burst(Hex(0x444444, 0.7f), 10, 2.f, 0.9f, 0.8f)},
         {},
         1.f});
    // --- Rocket uppercut: flames under the fist -----------------------------------------
    s.push_back(
        {"eff_rocket_trail",
         {At(Glow(PrimitiveType::Sphere, kFireCore, glm::vec3(0.5f)), glm::vec3(0.f, -0.6f, 0.f))},
         {At(Cone(Stream(kFire, 80.f, 4.f, 0.45f, 0.3f), 15.f), glm::vec3(0.f, -0.7f, 0.f))},
         TrailPart{Hex(0xFF7A1A, 0.7f), Hex(0xFF7A1A, 0.f), 0.8f, 0.3f}});
    s.push_back({"eff_punch_hit",
                 {},
                 {Burst(Hex(0xFFFFFF), 12, 6.f, 0.3f, 0.2f), Burst(kFireCore, 8, 3.f, 0.6f, 0.2f)},
                 {},
                 0.5f});
    // --- Shuriken storm: three spinning stars ---------------------------------------------
    {
        std::vector<MeshPart> stars;
        const std::array<float, 3> ys = {-0.45f, 0.f, 0.45f};
        for (float y : ys) {
            // Spreads the stars vertically and sets the outer two back. For y = 0.45 the offset is
            // 0.63 up and 0.675 behind, while the middle star stays at the origin, which gives an
            // arrowhead.
            const glm::vec3 at(0.f, y * 1.4f, -std::abs(y) * 1.5f);
            stars.push_back(
                At(Glow(PrimitiveType::Sphere, Hex(0xE8F4F8, 0.45f), glm::vec3(0.2f, 0.9f, 0.9f)),
                   at));
            // This bar and the next are long in different axes and form a cross. They need the
            // same spin speed, or the star would fold up as it turns.
            stars.push_back(
                At(Spinning(Solid(PrimitiveType::Box, kSteel, glm::vec3(0.12f, 0.22f, 1.2f)),
                            glm::vec3(1440.f, 0.f, 0.f)),
                   at));
            stars.push_back(
                At(Spinning(Solid(PrimitiveType::Box, kSteel, glm::vec3(0.12f, 1.2f, 0.22f)),
                            glm::vec3(1440.f, 0.f, 0.f)),
                   at));
        }
        s.push_back({"eff_shuriken",
                     stars,
                     {},
                     TrailPart{Hex(0xD6DCE6, 0.5f), Hex(0xD6DCE6, 0.f), 0.8f, 0.12f}});
    }
    // --- Black hole: a dark core in a swirling ring ---------------------------------------
    s.push_back({"eff_cast_void", {}, {Burst(kVoid, 16, 3.f, 0.35f, 0.4f)}, {}, 0.6f});
    {
        MeshPart core = Glow(PrimitiveType::Sphere, kNight, glm::vec3(1.2f));
        core.pop = true;
        MeshPart ring = Spinning(
            Glow(PrimitiveType::Cylinder, Hex(0x7B3FE4, 0.6f), glm::vec3(2.6f, 0.05f, 2.6f)),
            glm::vec3(0.f, 360.f, 0.f));
        ring.pop = true;
        // Copies the ring with its colour and growth, then makes it smaller and turns it the other
        // way.
        MeshPart tilt = ring;
        tilt.scale = glm::vec3(2.0f, 0.05f, 2.0f);
        tilt.spin = glm::vec3(0.f, -480.f, 0.f);
        // The negative speed sends particles towards the centre. One starting at radius 1.6 covers
        // 2.5 x 0.55 = 1.375 before it dies, so it vanishes just short of the middle.
        ParticlePart inward = Stream(Hex(0xB08CFF, 0.9f), 70.f, -2.5f, 0.25f, 0.55f, 1.6f);
        s.push_back({"eff_black_hole", {core, ring, tilt}, {inward}, {}});
    }
    s.push_back({"eff_void_burst",
                 {},
                 {Burst(kVoid, 30, 6.f, 0.4f, 0.5f), Burst(kNight, 10, 2.f, 0.8f, 0.5f)},
                 {},
                 0.9f});
    s.push_back({"eff_void_hit", {}, {Burst(Hex(0xB08CFF), 10, 3.f, 0.3f, 0.3f)}, {}, 0.5f});
    // --- Boxing glove on a spring -----------------------------------------------------
    s.push_back({"eff_glove",
                 {At(Solid(PrimitiveType::Sphere, kGloveRed, glm::vec3(0.85f, 0.75f, 0.8f)),
                     glm::vec3(0.f, 0.f, 0.1f)),
                  At(Solid(PrimitiveType::Box, Hex(0xF5F1E8), glm::vec3(0.5f, 0.5f, 0.25f)),
                     glm::vec3(0.f, 0.f, -0.35f)),
                  At(Spinning(Solid(PrimitiveType::Cylinder, kSteel, glm::vec3(0.12f, 0.5f, 0.12f)),
                              glm::vec3(0.f, 1080.f, 0.f)),
                     glm::vec3(0.f, 0.f, -0.8f))},
                 {},
                 TrailPart{Hex(0xD6DCE6, 0.7f), Hex(0xD6DCE6, 0.f), 0.15f, 0.3f}});
    return s;
}

const std::vector<EffectSpec>& Specs() {
    // Built once; read-only afterwards.
    static const std::vector<EffectSpec> specs = MakeSpecs();
    return specs;
}

// Exact match, first entry wins, null when there is none. The pointer stays valid because the
// table is not changed after it is built.
const EffectSpec* FindSpec(std::string_view name) {
    for (const EffectSpec& e : Specs())
        if (e.name == name) return &e;
    return nullptr;
}

engine::MaterialPtr MakeMaterial(const glm::vec4& color, BlendMode blend, bool lit) {
    engine::MaterialPtr m = engine::Material::Create(color);
    m->blend = blend;
    m->lit = lit;
    return m;
}

// A part together with the material made for it, so that instances can share the material instead
// of creating their own.
struct BuiltMesh {
    MeshPart part;
    engine::MaterialPtr material;
};
struct BuiltParticles {
    ParticlePart part;
    engine::MaterialPtr material;
};

// Works in two stages: materials are made now, objects only when the returned template runs. The
// template captures copies of everything, so the spec may be gone by then, as the local fallback
// in EffectTemplate is. Objects from one template share materials, so changing one of these
// materials changes them all.
engine::ObjectTemplate Build(const EffectSpec& spec) {
    std::vector<BuiltMesh> meshes;
    for (const MeshPart& m : spec.meshes)
        meshes.push_back({m, MakeMaterial(m.color, m.blend, m.lit)});
    std::vector<BuiltParticles> particles;
    // The material is plain white because the particles get their colour from startColor.
    for (const ParticlePart& p : spec.particles)
        particles.push_back(
            {p, p.additive ? MakeMaterial(glm::vec4(1.f), BlendMode::Additive, false) : nullptr});
    const std::optional<TrailPart> trail = spec.trail;
    const std::string name(spec.name);
    const float lifetime = spec.lifetime;
    return [meshes, particles, trail, name, lifetime](engine::World& world) -> engine::GameObject& {
        // A reused object comes back exactly as it was built, so nothing below runs for it. This
        // relies on a name always standing for the same spec.
        if (engine::GameObject* reused = TakeIdle(world, name)) return *reused;
        engine::GameObject& root = world.CreateObject(name);
        for (const BuiltMesh& b : meshes) {
            engine::GameObject& part = world.CreateObject(name + " mesh", &root.transform());
            part.transform().SetLocalPosition(b.part.offset);
            part.transform().SetLocalScale(b.part.scale);
            auto& renderer = part.AddComponent<engine::MeshRenderer>();
            renderer.mesh = b.part.type;
            renderer.SetSharedMaterial(b.material);
            if (b.part.spin != glm::vec3(0.f)) {
                auto& spin = part.AddComponent<gameplay::AddRotation>();
                spin.rotation = b.part.spin;
            }
            if (b.part.fallTime > 0.f) {
                // The part rests at its offset and the move brings it in from fallFrom. Like the
                // countdown in PooledEffect, it follows scaled game time, so slow motion keeps the
                // two in step.
                auto& fall = part.AddComponent<gameplay::AddMove>();
                fall.move = gameplay::AddMove::MoveType::From;
                fall.movePosition = b.part.fallFrom;
                fall.time = b.part.fallTime;
                fall.unscaledTime = false;
            }
            if (b.part.pop) {
                auto& pop = part.AddComponent<gameplay::AddScaleTo>();
                // Starts at 5% of the part's own scale, which keeps its proportions while it
                // grows: the black hole's core goes from 0.06 to 1.2 in a quarter of a second.
                pop.from = glm::vec3(0.05f) * b.part.scale;
                pop.to = b.part.scale;
                pop.time = 0.25f;
                pop.unscaledTime = false;
                pop.visibleOnStart = false;
            }
        }
        for (const BuiltParticles& b : particles) {
            engine::GameObject& part = world.CreateObject(name + " particles", &root.transform());
            part.transform().SetLocalPosition(b.part.offset);
            auto& ps = part.AddComponent<engine::ParticleSystem>();
            ps.startColor = b.part.color;
            ps.startSize = b.part.size;
            ps.startSpeed = b.part.speed;
            ps.startLifetime = b.part.lifetime;
            ps.emissionRate = b.part.rate;
            ps.burstCount = b.part.burst;
            ps.shape = b.part.shape;
            ps.shapeAngle = b.part.angle;
            ps.shapeRadius = b.part.radius;
            ps.gravityModifier = b.part.gravity;
            ps.endSizeFactor = b.part.endSize;
            ps.looping = b.part.looping;
            ps.duration = b.part.duration;
            // A ceiling well above what the table needs: its largest burst is 40, and its fullest
            // stream, 70 per second for 0.55 s, keeps about 39 alive.
            ps.maxParticles = 200;
            ps.simulationSpace =
                b.part.world ? engine::SimulationSpace::World : engine::SimulationSpace::Local;
            ps.material = b.material;
        }
        // The trail sits on the root, so it follows the path of the whole effect and not the spin
        // or fall of single parts.
        if (trail) {
            auto& t = root.AddComponent<engine::TrailRenderer>();
            t.startColor = trail->start;
            t.endColor = trail->end;
            t.startWidth = trail->width;
            t.endWidth = 0.f;
            t.time = trail->time;
        }
        // Added last, when every child exists, so that the recorded poses cover the whole tree.
        // SetSeconds also fills the remaining time, which gives the first use a full countdown.
        auto& pooled = root.AddComponent<PooledEffect>();
        pooled.key = name;
        pooled.SetSeconds(lifetime);
        RecordPoses(root.transform(), pooled.poses);
        return root;
    };
}

}  // namespace

// Notes the object's current retirement count along with the handle. Null and objects without the
// pool component are accepted and store a count of 0.
EffectRef& EffectRef::operator=(engine::GameObject* effect) {
    object_ = effect;
    const auto* one = effect ? effect->GetComponent<PooledEffect>() : nullptr;
    retired_ = one ? one->retired : 0;
    return *this;
}

engine::GameObject* EffectRef::Get() const {
    engine::GameObject* obj = object_.Get();
    if (!obj) return nullptr;
    const auto* one = obj->GetComponent<PooledEffect>();
    // A differing count means that the use this reference was taken for is over. If it stored 2
    // and the one-shot has since retired, the count is 3 and the result is null, even when the
    // object is active again for another user. Objects without the component are returned as they
    // are.
    return one && one->retired != retired_ ? nullptr : obj;
}

// Also ends a one-shot before its time is up. Don't call it through a plain reference kept from an
// earlier use: the object may be showing for someone else and would be put away under them.
void ReleaseEffect(engine::GameObject& effect) {
    if (effect.destroyPending()) return;
    if (auto* pooled = effect.GetComponent<PooledEffect>())
        pooled->Retire();
    else
        effect.world().Destroy(effect);
}

bool HasEffect(std::string_view name) {
    return FindSpec(name) != nullptr;
}

// Each call creates a new set of materials, so keep the template and run it many times instead of
// asking for it at each shot.
engine::ObjectTemplate EffectTemplate(std::string_view name) {
    if (name.empty()) return {};
    if (const EffectSpec* spec = FindSpec(name)) return Build(*spec);
    engine::log::Warning("[skill] no effect named \"" + std::string(name) +
                         "\"; using a plain spark");
    // Every unknown name gets this same spec name, so all the fallbacks share one pool list.
    EffectSpec fallback{"eff_spark", {}, {Burst(glm::vec4(1.f), 12, 4.f, 0.3f, 0.3f)}, {}, 0.5f};
    return Build(fallback);
}

}  // namespace skill
