/*
 * Builds a box platform whose origin is the middle of its top face, and adds optional behaviours
 * to it. Create makes a root with the collider and a child model, both shifted down by half the
 * height. Moving and disappearing are separate components, added to the root afterwards. The
 * model's scale doubles as the record of the platform's width.
 */
#include "stage/stage_platform.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "stage/stage_layers.h"
#include "stage/stage_platform_disappeared.h"
#include "stage/stage_platform_moving.h"
#include "stage/stage_surface.h"

namespace gameplay {
namespace {

// At this rate a platform 10 units wide shows the texture once across.
constexpr float kPlatformTiling = 0.1f;  // texture repeats per unit of model scale

}  // namespace

StagePlatform& StagePlatform::Create(engine::World& w, engine::Transform* parent,
                                     const std::string& name, const glm::vec3& position,
                                     const glm::vec3& size) {
    engine::GameObject& go = w.CreateObject(name, parent);
    go.SetLayer(stage_layers::kLayerGround);
    go.SetTag("Platform");  // bots look for platforms to hop to by this tag
    go.transform().SetLocalPosition(position);
    auto& platform = go.AddComponent<StagePlatform>();
    // The slot's position is the top surface: fighters stand at it, traps sit on it.
    const glm::vec3 centre(0.f, -size.y * 0.5f, 0.f);
    auto& col = go.AddComponent<engine::BoxCollider>();
    col.SetSize(size);
    // With a height of 1 the centre is at y = -0.5, so the box spans -1 to 0 and its top lies at
    // the origin.
    col.SetCenter(centre);
    platform._collider = &col;
    engine::GameObject& model = w.CreateObject("model", &go.transform());
    // The same centre and size as the collider, so the visible box matches the solid one.
    model.transform().SetLocalPosition(centre);
    model.transform().SetLocalScale(size);
    model.AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveType::Box;
    platform._model = &model.transform();
    return platform;
}

void StagePlatform::SetMaterial(const engine::MaterialPtr& mat) {
    ApplySurface(_model.Get(), mat, kPlatformTiling);
}

void StagePlatform::AddRandomMove(engine::random::Stream& random) {
    gameObject().AddComponent<Stage_PlatformMoving>(random);
}

void StagePlatform::AddRandomDisappeared(engine::random::Stream& random) {
    gameObject().AddComponent<Stage_PlatformDisappeared>(random);
}

float StagePlatform::size() const {
    const engine::Transform* model = _model.Get();
    // Read from the model, not the collider; zero once the model is gone.
    return model ? model->localScale().x : 0.f;
}

glm::vec3 StagePlatform::position() const {
    return transform().position();
}

glm::vec3 StagePlatform::localPosition() const {
    return transform().localPosition();
}

}  // namespace gameplay
