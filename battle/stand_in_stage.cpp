/*
 * Assembles a flat stage from box colliders and works out where fighters start and respawn on it.
 * Build reads groundWidth and groundY once, while the position methods read them on every call, so
 * changing them later moves the start points but not the ground or ledges.
 */
#include "battle/stand_in_stage.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/player.h"

namespace gameplay {

StandInStage& StandInStage::Build(engine::World& world) {
    engine::GameObject& root = world.CreateObject("Stage");
    StandInStage& stage = root.AddComponent<StandInStage>();
    const float w = stage.groundWidth;

    engine::GameObject& ground = world.CreateObject("Ground", &root.transform());
    ground.SetTag("Ground");
    ground.SetLayer(Player::layer_ground);
    // The block is 2 high and placed by its centre, so one unit down puts its top at groundY: for
    // 0 it spans -2 to 0.
    ground.transform().SetPosition(glm::vec3(0.f, stage.groundY - 1.f, 0.f));
    ground.AddComponent<engine::BoxCollider>().SetSize(glm::vec3(w, 2.f, 3.f));
    engine::GameObject& model = world.CreateObject("model", &ground.transform());
    // Same numbers as the collider's size; change both together.
    model.transform().SetLocalScale(glm::vec3(w, 2.f, 3.f));
    model.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
        engine::Material::Create(glm::vec4(0.45f, 0.38f, 0.3f, 1.f), "stage ground"));

    for (float side : {-1.f, 1.f}) {
        engine::GameObject& ledge =
            world.CreateObject(side < 0.f ? "LedgeLeft" : "LedgeRight", &root.transform());
        ledge.SetTag("Ledge");
        // Half the ledge's 0.3 width beyond the end makes it touch the ground's edge: at width 16
        // the right one is centred on 8.15 and spans 8 to 8.3.
        ledge.transform().SetPosition(glm::vec3(side * (w * 0.5f + 0.15f), stage.groundY, 0.f));
        auto& box = ledge.AddComponent<engine::BoxCollider>();
        box.SetSize(glm::vec3(0.3f, 0.3f, 1.f));
        box.SetIsTrigger(true);
    }
    return stage;
}

// Width 16 gives q = 4 and x = -2, 2, -6, 6 for indices 0 to 3. The unsigned cast keeps the table
// index in range for negatives too: 4 wraps to 0 and -1 to 3.
glm::vec3 StandInStage::StartPosition(int index) const {
    const float q = groundWidth / 4.f;
    const float y = groundY + 0.5f;
    static constexpr float kOffsets[4] = {-0.5f, 0.5f, -1.5f, 1.5f};
    return glm::vec3(kOffsets[static_cast<unsigned>(index) % 4u] * q, y, 0.f);
}

// Drops in 10 above a random start point, shifted by up to 1 sideways. At width 16 the outermost x
// is 7, still over ground that ends at 8.
glm::vec3 StandInStage::RespawnPosition() const {
    return StartPosition(engine::random::Range(0, 4)) +
           glm::vec3(engine::random::Range(-1.f, 1.f), 10.f, 0.f);
}

}  // namespace gameplay
