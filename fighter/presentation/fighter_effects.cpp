/*
 * Assembles a fighter's visual effects from trails, particle systems and simple meshes. The dash,
 * knock and charge effects hang under a parent transform and move with it, while the hit and
 * landing bursts are free objects that a timer switches off. Shared helpers create the
 * switched-off object and set up the two kinds of emitter, a steady stream or a single burst. The
 * smoke stays active but silent; the others come back inactive, so a caller has to activate them
 * before they show.
 */
#include "fighter/presentation/fighter_effects.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "presentation/motion/add_scale_to.h"
#include "presentation/motion/set_active.h"
#include "presentation/palette.h"

namespace gameplay::effects {

namespace {

// Unlit and alpha-blended rather than additive: additive sparks vanish against the
// bright skies of the low leagues.
engine::MaterialPtr Glow(const glm::vec4& c, const char* name) {
    auto m = engine::Material::Create(c, name);
    m->lit = false;
    m->blend = engine::BlendMode::Transparent;
    return m;
}

engine::GameObject& Inactive(engine::World& world, const char* name,
                             engine::Transform* parent = nullptr) {
    engine::GameObject& o = world.CreateObject(name, parent);
    // Switched off before the caller adds components, so the parts are attached to an object that
    // is already inactive.
    o.SetActive(false);
    return o;
}

// How each particle starts out.
struct Particles {
    float lifetime, speed, size;
};

void Start(engine::ParticleSystem& ps, const Particles& p) {
    ps.startLifetime = p.lifetime;
    ps.startSpeed = p.speed;
    ps.startSize = p.size;
}

// A looping stream from a sphere of `radius`, `rate` particles a second.
engine::ParticleSystem& Stream(engine::GameObject& o, float rate, float radius, Particles p) {
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.looping = true;
    ps.emissionRate = rate;
    ps.shape = engine::ParticleShape::Sphere;
    ps.shapeRadius = radius;
    Start(ps, p);
    return ps;
}

// One burst of `count` particles in a cone of half-angle `angle` degrees.
engine::ParticleSystem& Burst(engine::GameObject& o, int count, float angle, Particles p) {
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.looping = false;
    ps.duration = 0.1f;
    // With no steady emission, the burst count is the whole output.
    ps.emissionRate = 0.f;
    ps.burstCount = count;
    ps.shape = engine::ParticleShape::Cone;
    ps.shapeAngle = angle;
    Start(ps, p);
    return ps;
}

// The delay must outlast the particles, or they vanish in mid-flight: the strong hit's sparks live
// 0.4 s and are hidden after 0.5 s.
void HideAfter(engine::GameObject& o, float seconds) {
    auto& timer = o.AddComponent<SetActive>();
    timer.setTime = seconds;
    timer.setAs = false;
}

}  // namespace

engine::GameObject& DashTrail(engine::World& world, engine::Transform& parent) {
    engine::GameObject& o = Inactive(world, "eff_dash", &parent);
    o.transform().SetLocalPosition({0.f, 1.f, 0.f});
    auto& trail = o.AddComponent<engine::TrailRenderer>();
    trail.time = 0.22f;
    trail.startWidth = 0.55f;
    trail.endWidth = 0.f;
    trail.minVertexDistance = 0.08f;
    auto& sparks = Stream(o, 45.f, 0.3f, {.lifetime = 0.25f, .speed = 1.2f, .size = 0.12f});
    // World space leaves the sparks where they were emitted; in local space they would be dragged
    // along with the dashing fighter.
    sparks.simulationSpace = engine::SimulationSpace::World;
    sparks.startColor = palette::kPaper;
    return o;
}

engine::GameObject& KnockSmoke(engine::World& world, engine::Transform& parent) {
    engine::GameObject& o = world.CreateObject("eff_smoke", &parent);
    o.transform().SetLocalPosition({0.f, 0.9f, 0.f});
    auto& smoke = Stream(o, 28.f, 0.2f, {.lifetime = 0.6f, .speed = 0.4f, .size = 0.35f});
    // The object is active from the start, so without this the smoke would begin before any knock.
    smoke.playOnAwake = false;
    smoke.endSizeFactor = 2.2f;
    smoke.simulationSpace = engine::SimulationSpace::World;
    smoke.startColor = palette::Rgb(0xD8DBE2, 0.7f);
    return o;
}

engine::GameObject& AimCharge(engine::World& world, engine::Transform& parent) {
    engine::GameObject& o = Inactive(world, "eff_charging", &parent);
    o.transform().SetLocalPosition({0.f, 0.9f, 0.f});
    // Drawn inwards (a negative speed): the charge gathers.
    auto& glow = Stream(o, 50.f, 0.8f, {.lifetime = 0.35f, .speed = -2.f, .size = 0.15f});
    // A particle from the rim travels 2 * 0.35 = 0.7 m of the 0.8 m radius, so it shrinks away
    // just short of the centre. Changing speed, lifetime or radius alone breaks that match.
    glow.endSizeFactor = 0.4f;
    glow.startColor = palette::Rgb(0xFFF4C2);
    return o;
}

engine::GameObject& HitSpark(engine::World& world, bool strong) {
    engine::GameObject& o = Inactive(world, strong ? "eff_hit_more" : "eff_hit");
    // A flash that pops, and sparks flying out along the hit.
    engine::GameObject& flash = world.CreateObject("flash", &o.transform());
    auto& r = flash.AddComponent<engine::MeshRenderer>();
    r.mesh = engine::PrimitiveType::Sphere;
    r.SetSharedMaterial(
        Glow(strong ? palette::Rgb(0xFFE07A, 0.9f) : palette::Rgb(0xFFFFFF, 0.9f), "hit flash"));
    // Bursts open, then closes: a quick bright blob that reads as the moment of contact.
    auto& pop = flash.AddComponent<AddScaleTo>();
    pop.from = glm::vec3(strong ? 1.5f : 0.9f);
    pop.to = glm::vec3(0.f);
    pop.time = strong ? 0.25f : 0.16f;
    // Scaled time keeps the pop in step with the game's clock, so it slows when the game does.
    pop.unscaledTime = false;
    auto& sparks = strong ? Burst(o, 30, 70.f, {.lifetime = 0.4f, .speed = 9.f, .size = 0.22f})
                          : Burst(o, 18, 45.f, {.lifetime = 0.28f, .speed = 6.5f, .size = 0.16f});
    sparks.endSizeFactor = 0.3f;
    sparks.startColor = strong ? palette::kGold : palette::Rgb(0xFFD166);
    // White leaves the spark's hue to startColor, so one material setup serves both strengths.
    sparks.material = Glow(glm::vec4(1.f), "spark");
    HideAfter(o, strong ? 0.5f : 0.35f);
    return o;
}

engine::GameObject& LandingPuff(engine::World& world) {
    engine::GameObject& o = Inactive(world, "eff_enter_ground");
    // A half-angle of 80 degrees is almost flat, so the dust spreads sideways along the ground
    // rather than rising.
    auto& dust = Burst(o, 10, 80.f, {.lifetime = 0.35f, .speed = 2.2f, .size = 0.25f});
    dust.endSizeFactor = 1.8f;
    dust.startColor = palette::Rgb(0xE8E2D4, 0.8f);
    o.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // the cone opens upwards
    HideAfter(o, 0.45f);
    return o;
}

void TintTrail(engine::GameObject& dash, const glm::vec4& color) {
    if (auto* trail = dash.GetComponent<engine::TrailRenderer>()) {
        trail->startColor = color;
        // The tail keeps the same red, green and blue with zero alpha, so it fades out without
        // shifting towards another hue. An object without a trail is left alone.
        trail->endColor = glm::vec4(color.r, color.g, color.b, 0.f);
    }
}

}  // namespace gameplay::effects
