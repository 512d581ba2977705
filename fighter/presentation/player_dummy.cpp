/*
 * Builds a training target from primitive meshes and turns each hit into spin about the z axis.
 * Create assembles the object, collider, body and parts before it adds the component. GotDamage
 * adds to a running total, derives the knock power from it, pushes the body, raises onGotDamage
 * and restarts the routine that clears the total. Because the total carries over between hits, a
 * quick series spins the dummy harder each time until the delay runs out.
 */
#include "fighter/presentation/player_dummy.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "presentation/palette.h"
#include "progression/stat_manager.h"

namespace gameplay {

namespace {

void Part(engine::World& world, engine::Transform& parent, engine::PrimitiveType mesh, glm::vec3 at,
          glm::vec3 scale, const engine::MaterialPtr& material) {
    engine::GameObject& o = world.CreateObject("dummy part", &parent);
    o.transform().SetLocalPosition(at);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<engine::MeshRenderer>();
    r.mesh = mesh;
    r.SetSharedMaterial(material);
}

}  // namespace

PlayerDummy& PlayerDummy::Create(engine::World& world, const glm::vec3& position) {
    engine::GameObject& o = world.CreateObject("PlayerDummy");
    o.transform().SetPosition(position);
    auto& col = o.AddComponent<engine::CapsuleCollider>();
    col.SetRadius(0.35f);
    col.SetHeight(1.6f);
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.SetUseGravity(false);
    body.SetAngularDrag(1.5f);  // spins out in a few seconds
    // Only rotation about z stays free, the axis along which GotDamage adds its angular velocity;
    // freezing z as well would stop the dummy reacting to hits.
    body.SetConstraints(engine::RigidbodyConstraints::FreezePosition |
                        engine::RigidbodyConstraints::FreezeRotationX |
                        engine::RigidbodyConstraints::FreezeRotationY);
    const auto sack = engine::Material::Create(palette::Rgb(0xD9B77E), "dummy sack");
    const auto wood = engine::Material::Create(palette::Rgb(0x8A5A32), "dummy wood");
    const auto ring = engine::Material::Create(palette::kDanger, "dummy target");
    const auto paper = engine::Material::Create(palette::kPaper, "dummy target centre");
    using engine::PrimitiveType;
    Part(world, o.transform(), PrimitiveType::Capsule, {0.f, -0.05f, 0.f}, {0.62f, 0.6f, 0.5f},
         sack);
    Part(world, o.transform(), PrimitiveType::Sphere, {0.f, 0.68f, 0.f}, glm::vec3(0.38f), sack);
    Part(world, o.transform(), PrimitiveType::Cylinder, {0.f, 0.3f, 0.f}, {0.08f, 0.55f, 0.08f},
         wood);
    Part(world, o.transform(), PrimitiveType::Box, {0.f, 0.32f, 0.f}, {1.1f, 0.08f, 0.08f}, wood);
    // The target faces the camera (-z).
    Part(world, o.transform(), PrimitiveType::Cylinder, {0.f, 0.f, -0.27f}, {0.36f, 0.01f, 0.36f},
         ring);
    Part(world, o.transform(), PrimitiveType::Cylinder, {0.f, 0.f, -0.285f}, {0.16f, 0.01f, 0.16f},
         paper);
    // Cylinders stand along y: turn the two target discs to face the camera.
    const auto& kids = o.transform().children();
    // Takes the last two of the six children (indices 4 and 5), so the ring and paper discs must
    // stay the last parts created; a part added after them would be turned in their place.
    for (size_t i = kids.size() - 2; i < kids.size(); ++i)
        kids[i]->SetLocalEulerAngles({90.f, 0.f, 0.f});
    return o.AddComponent<PlayerDummy>();
}

float PlayerDummy::weight() const {
    return StatManager::base_weight * 5.f;
}

void PlayerDummy::Start() {
    _rigid = gameObject().GetComponent<engine::Rigidbody>();
}

float PlayerDummy::GotDamage(glm::vec3 attackDir, float atkDmgPoint, float impactPoint,
                             bool critical) {
    // Nonsense numbers (NaN, infinities) would spin the dummy for ever: ignore the hit.
    if (!std::isfinite(atkDmgPoint) || !std::isfinite(impactPoint)) return 0.f;
    // A NaN added here would stay in the total and spoil the power of later hits until the reset,
    // hence the check above.
    _totalDmgTaken += atkDmgPoint;
    // The total already includes this hit. With impactPoint 40 and a total of half weight(), the
    // power is 2 + 5 + 5 = 12, which gives a spin of 60 below.
    blowPow = impactPoint / 20.f + _totalDmgTaken / weight() * 10.f + 5.f;
    // A hit can arrive before Start has filled the handle, so the body is looked up again here.
    if (!_rigid) _rigid = gameObject().GetComponent<engine::Rigidbody>();
    if (engine::Rigidbody* body = _rigid.Get()) {
        // A purely vertical attack (x of 0) takes the negative direction.
        const float spin = attackDir.x > 0.f ? blowPow * 5.f : -blowPow * 5.f;
        body->SetAngularVelocity(body->angularVelocity() + glm::vec3(0.f, 0.f, spin));
    }
    onGotDamage.Raise(transform().position(), atkDmgPoint, critical);
    // Cancels the pending reset so that the delay counts from the latest hit, not from the first
    // of a series.
    StopRoutine(reset_);
    reset_ = StartRoutine(ResetLater());
    return atkDmgPoint;
}

engine::Routine PlayerDummy::ResetLater() {
    co_await engine::WaitForSeconds(kResetDelay);
    ResetStats();
}

}  // namespace gameplay
