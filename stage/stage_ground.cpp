/*
 * Builds the main ground and resizes it later. Create assembles a root with the collider, plus a
 * model and two ledge markers as children, then calls SetSize to size the collider and place the
 * markers. The model's local scale is the stored size: SetSize reads height and depth back from it
 * and replaces only x.
 */
#include "stage/stage_ground.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh_renderer.h"
#include "stage/stage_layers.h"
#include "stage/stage_surface.h"

namespace gameplay {
namespace {

constexpr float kGroundTiling = 0.2f;              // texture repeats per unit of model scale
const glm::vec3 kLedgeMarkerSize{0.5f, 1.f, 2.f};  // a trigger the fighter's front ray finds

// Both markers are made without a position; SetSize moves them to the ends.
engine::Transform& MakeLedge(engine::World& w, engine::Transform& parent, const char* name) {
    engine::GameObject& go = w.CreateObject(name, &parent);
    go.SetTag(stage_layers::kTagLedge);
    go.SetLayer(stage_layers::kLayerGround);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.SetSize(kLedgeMarkerSize);
    // A trigger is detected without blocking movement.
    box.SetIsTrigger(true);
    return go.transform();
}

}  // namespace

StageGround& StageGround::Create(engine::World& w, engine::Transform* parent,
                                 const glm::vec3& size) {
    engine::GameObject& go = w.CreateObject("Ground", parent);
    go.SetTag(stage_layers::kTagGround);
    go.SetLayer(stage_layers::kLayerGround);
    auto& ground = go.AddComponent<StageGround>();
    ground._collider = &go.AddComponent<engine::BoxCollider>();

    engine::GameObject& model = w.CreateObject("model", &go.transform());
    // Must be set before SetSize runs, which copies height and depth from this scale to the
    // collider.
    model.transform().SetLocalScale(size);
    model.AddComponent<engine::MeshRenderer>().mesh = engine::PrimitiveType::Box;
    ground._model = &model.transform();
    ground._ledgeLeft = &MakeLedge(w, go.transform(), "ledge_left");
    ground._ledgeRight = &MakeLedge(w, go.transform(), "ledge_right");
    ground.SetSize(size.x);
    return ground;
}

void StageGround::SetSize(float size) {
    engine::Transform* model = _model.Get();
    engine::BoxCollider* col = _collider.Get();
    // Nothing changes unless both parts exist, so the model and the collider cannot end up with
    // different widths.
    if (!model || !col) {
        engine::log::Warning("[stage] ground without model or collider: size not set");
        return;
    }
    const glm::vec3 s = model->localScale();
    model->SetLocalScale({size, s.y, s.z});
    col->SetSize({size, s.y, s.z});
    // Half the width to each side of the centre: a size of 20 puts the markers at x = -10 and x =
    // 10.
    if (engine::Transform* l = _ledgeLeft.Get()) l->SetLocalPosition({-size * 0.5f, 0.f, 0.f});
    if (engine::Transform* r = _ledgeRight.Get()) r->SetLocalPosition({size * 0.5f, 0.f, 0.f});
}

void StageGround::SetMaterial(const engine::MaterialPtr& mat) {
    ApplySurface(_model.Get(), mat, kGroundTiling);
}

glm::vec3 StageGround::size() const {
    const engine::BoxCollider* col = _collider.Get();
    // Zero once the collider is gone.
    return col ? col->size() : glm::vec3(0.f);
}

glm::vec3 StageGround::position() const {
    return transform().position();
}

glm::vec3 StageGround::localPosition() const {
    return transform().localPosition();
}

}  // namespace gameplay
