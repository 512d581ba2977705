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
    o.SetActive(false);
    return o;
}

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
    auto& sparks = o.AddComponent<engine::ParticleSystem>();
    sparks.looping = true;
    sparks.emissionRate = 45.f;
    sparks.startLifetime = 0.25f;
    sparks.startSpeed = 1.2f;
    sparks.startSize = 0.12f;
    sparks.shape = engine::ParticleShape::Sphere;
    sparks.shapeRadius = 0.3f;
    sparks.simulationSpace = engine::SimulationSpace::World;
    sparks.startColor = palette::kPaper;
    return o;
}

engine::GameObject& KnockSmoke(engine::World& world, engine::Transform& parent) {
    engine::GameObject& o = world.CreateObject("eff_smoke", &parent);
    o.transform().SetLocalPosition({0.f, 0.9f, 0.f});
    auto& smoke = o.AddComponent<engine::ParticleSystem>();
    smoke.playOnAwake = false;
    smoke.looping = true;
    smoke.emissionRate = 28.f;
    smoke.startLifetime = 0.6f;
    smoke.startSpeed = 0.4f;
    smoke.startSize = 0.35f;
    smoke.endSizeFactor = 2.2f;
    smoke.shape = engine::ParticleShape::Sphere;
    smoke.shapeRadius = 0.2f;
    smoke.simulationSpace = engine::SimulationSpace::World;
    smoke.startColor = palette::Rgb(0xD8DBE2, 0.7f);
    return o;
}

engine::GameObject& AimCharge(engine::World& world, engine::Transform& parent) {
    engine::GameObject& o = Inactive(world, "eff_charging", &parent);
    o.transform().SetLocalPosition({0.f, 0.9f, 0.f});
    auto& glow = o.AddComponent<engine::ParticleSystem>();
    glow.looping = true;
    glow.emissionRate = 50.f;
    glow.startLifetime = 0.35f;
    glow.startSpeed = -2.f;  // drawn inwards: the charge gathers
    glow.shape = engine::ParticleShape::Sphere;
    glow.shapeRadius = 0.8f;
    glow.startSize = 0.15f;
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
    pop.unscaledTime = false;
    auto& sparks = o.AddComponent<engine::ParticleSystem>();
    sparks.looping = false;
    sparks.duration = 0.1f;
    sparks.emissionRate = 0.f;
    sparks.burstCount = strong ? 30 : 18;
    sparks.startLifetime = strong ? 0.4f : 0.28f;
    sparks.startSpeed = strong ? 9.f : 6.5f;
    sparks.startSize = strong ? 0.22f : 0.16f;
    sparks.shape = engine::ParticleShape::Cone;
    sparks.shapeAngle = strong ? 70.f : 45.f;
    sparks.endSizeFactor = 0.3f;
    sparks.startColor = strong ? palette::kGold : palette::Rgb(0xFFD166);
    sparks.material = Glow(glm::vec4(1.f), "spark");
    HideAfter(o, strong ? 0.5f : 0.35f);
    return o;
}

engine::GameObject& LandingPuff(engine::World& world) {
    engine::GameObject& o = Inactive(world, "eff_enter_ground");
    auto& dust = o.AddComponent<engine::ParticleSystem>();
    dust.looping = false;
    dust.duration = 0.1f;
    dust.emissionRate = 0.f;
    dust.burstCount = 10;
    dust.startLifetime = 0.35f;
    dust.startSpeed = 2.2f;
    dust.startSize = 0.25f;
    dust.endSizeFactor = 1.8f;
    dust.shape = engine::ParticleShape::Cone;
    dust.shapeAngle = 80.f;
    dust.startColor = palette::Rgb(0xE8E2D4, 0.8f);
    o.transform().SetEulerAngles({-90.f, 0.f, 0.f});  // the cone opens upwards
    HideAfter(o, 0.45f);
    return o;
}

void TintTrail(engine::GameObject& dash, const glm::vec4& color) {
    if (auto* trail = dash.GetComponent<engine::TrailRenderer>()) {
        trail->startColor = color;
        trail->endColor = glm::vec4(color.r, color.g, color.b, 0.f);
    }
}

}  // namespace gameplay::effects
