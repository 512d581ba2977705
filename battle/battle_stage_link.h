// Where the battle flow meets the stage and the camera: start and respawn points, the
// camera's targets and intro. One place, so the flow does not care which stage it has.
#pragma once
#include <glm/vec3.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace gameplay::stage_link {

void InitCamera(engine::World& world);
void AddCameraTarget(engine::World& world, engine::Transform& target, float weight, float radius);
void StartCameraIntro(engine::World& world);
glm::vec3 StartPosition(engine::World& world, int index);
glm::vec3 RespawnPosition(engine::World& world);
// The bots' stage guide from the built stage: its left and right limits, its bottom and a
// safe point above its middle.
void ConfigureGuide(engine::World& world);
// Where a bot driver stands: the centre of its look around the stage.
glm::vec3 DriverPosition(engine::World& world);

}  // namespace gameplay::stage_link
