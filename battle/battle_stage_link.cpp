#include "battle/battle_stage_link.h"

#include "ai/ai_guide.h"
#include "battle/stand_in_stage.h"
#include "engine/core/world.h"

namespace gameplay::stage_link {
namespace {

StandInStage* Stage(engine::World& world) {
    return world.FindObjectOfType<StandInStage>();
}

}  // namespace

void InitCamera(engine::World&) {}

void AddCameraTarget(engine::World&, engine::Transform&, float, float) {}

void StartCameraIntro(engine::World&) {}

glm::vec3 StartPosition(engine::World& world, int index) {
    if (StandInStage* s = Stage(world)) return s->StartPosition(index);
    return glm::vec3(static_cast<float>(index) * 2.f - 3.f, 1.f, 0.f);
}

glm::vec3 RespawnPosition(engine::World& world) {
    if (StandInStage* s = Stage(world)) return s->RespawnPosition();
    return glm::vec3(0.f, 10.f, 0.f);
}

glm::vec3 DriverPosition(engine::World&) {
    return AIGuide::SafePosition;
}

}  // namespace gameplay::stage_link
