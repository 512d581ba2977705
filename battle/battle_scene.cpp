#include "battle/battle_scene.h"

#include "ai/ai_guide.h"
#include "battle/battle_hud.h"
#include "battle/game_play.h"
#include "battle/stand_in_stage.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"

namespace gameplay {
namespace {

engine::Handle<engine::GameObject> Marker(engine::World& world, const char* name, glm::vec3 at,
                                          engine::Transform& parent) {
    engine::GameObject& o = world.CreateObject(name, &parent);
    o.transform().SetPosition(at);
    return &o;
}

}  // namespace

GamePlay& BuildBattleScene(engine::World& world, const std::optional<BattleSetup>& setup,
                           bool withHud) {
    StandInStage& stage = StandInStage::Build(world);
    const float half = stage.groundSize() * 0.5f;

    engine::GameObject& guideObj = world.CreateObject("AIGuide");
    AIGuide& guide = guideObj.AddComponent<AIGuide>();
    guide._safePosition = Marker(world, "safe", {0.f, 3.f, 0.f}, guideObj.transform());
    guide._stageLimitLeft = Marker(world, "limit left", {-half, 0.f, 0.f}, guideObj.transform());
    guide._stageLimitRight = Marker(world, "limit right", {half, 0.f, 0.f}, guideObj.transform());
    guide._stageBottom = Marker(world, "bottom", {0.f, -2.f, 0.f}, guideObj.transform());
    guide.ReadReferences();

    engine::GameObject& cam = world.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0.f, 3.f, -26.f});
    cam.AddComponent<engine::Camera>();

    engine::GameObject& battle = world.CreateObject("GamePlay");
    GamePlay& play = battle.AddComponent<GamePlay>();
    if (setup) play.SetSetup(*setup);
    if (withHud) battle.AddComponent<BattleHud>();
    return play;
}

}  // namespace gameplay
