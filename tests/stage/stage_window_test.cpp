// Generated stages on screen (Mesa under Xvfb): each stage type at Wooden and Immortal
// league through the battle camera at 16:9, and the ground and the platforms-only stage
// at 4:3 and on a tall phone held sideways (19.5:9). Screenshots are kept in the temp
// folder under "dashfall_stage_shots".
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/geometric.hpp>
#include <string>

#include "battle/game_camera_manager.h"
#include "battle/game_stage.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "fighter/player_event.h"
#include "progression/game_play_manager.h"
#include "progression/rank_manager.h"
#include "stage/stage_ground.h"
#include "stage/stage_scene_data.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

using gameplay::GameStage;

// Fighter stand-ins: bright capsules in the four fighter colours.
constexpr glm::vec4 kMarkers[] = {{0.18f, 0.5f, 0.93f, 1.f},
                                  {0.9f, 0.28f, 0.3f, 1.f},
                                  {0.24f, 0.73f, 0.42f, 1.f},
                                  {0.95f, 0.7f, 0.2f, 1.f}};

// One parameter set of the suite. League and type select the stage, width and height size the
// window, and the seed starts the random stream handed to the stage, so each case can be repeated
// on its own.
struct ShotCase {
    int league;
    int type;  // 0: the tutorial stage
    int width, height;
    uint32_t seed;
};

// Serves as both the gtest suffix and the PNG file name, so it keeps to letters, digits and
// underscores and must differ between cases. {10, 4, 780, 360, 42} gives "league10_type4_780x360".
// The seed is left out: two cases that differ in nothing else would clash.
std::string CaseName(const ShotCase& c) {
    const std::string stage = c.type == 0 ? "tutorial" : "type" + std::to_string(c.type);
    return "league" + std::to_string(c.league) + "_" + stage + "_" + std::to_string(c.width) + "x" +
           std::to_string(c.height);
}

class StageWindowTest : public testsupport::WindowFixture<::testing::TestWithParam<ShotCase>> {
  protected:
    // A fatal failure while opening the window makes gtest skip the test body, so the body can use
    // engine_ without checking it.
    void SetUp() override { OpenWindow(GetParam().width, GetParam().height, "stage_window"); }
    // Player events are cleared while the engine still exists; the base TearDown then destroys it
    // and removes its data folder.
    void TearDown() override {
        gameplay::PlayerEvent::ClearAllEvents();
        WindowFixture::TearDown();
    }
    // A fighter-sized capsule standing at `at` (its object at the feet, like a fighter's),
    // riding the platform it starts on.
    engine::Transform& Marker(engine::World& w, GameStage& stage, glm::vec3 at, glm::vec4 colour) {
        engine::GameObject& go = w.CreateObject("marker");
        go.transform().SetPosition(at);
        // A start position on a platform lies 0.25 above that platform's own position: one at (2,
        // 1, 0) matches a marker at (2, 1.25, 0). The small tolerance absorbs float rounding. With
        // no match the marker stays without a parent.
        for (engine::Transform* p : stage._platforms->children())
            if (p->gameObject().activeSelf() &&
                glm::length(p->position() + glm::vec3(0.f, 0.25f, 0.f) - at) < 1e-4f)
                go.transform().SetParent(p, true);
        engine::GameObject& body = w.CreateObject("body", &go.transform());
        // The test adds this same 0.8 to a marker's position to find the point whose pixel it
        // samples.
        body.transform().SetLocalPosition({0.f, 0.8f, 0.f});
        body.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        auto& r = body.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveType::Capsule;
        auto m = engine::Material::Create(colour);
        // Unlit, so that the drawn pixel can be compared with the marker's plain colour whatever
        // the stage's lighting.
        m->lit = false;
        r.SetSharedMaterial(m);
        return go.transform();
    }
};

TEST_P(StageWindowTest, StageReadsClearlyWithEveryFighterInView) {
    const ShotCase& c = GetParam();
    // This state is static and outlives a case, so every case sets all of it, including isTutorial
    // back to false for types 1 to 4.
    gameplay::GamePlayManager::SetFreePlayMode(c.league);
    gameplay::RankManager::SetYouLeague(c.league);
    gameplay::GamePlayManager::isTutorial = c.type == 0;
    engine::World& w = engine_->world();
    engine::random::Stream random(c.seed);
    GameStage& stage = GameStage::Create(w, random, gameplay::stage_scene::PlainLook());
    // Chosen after Create but before the start positions are asked for and before the first frame
    // runs.
    stage._testStageType = c.type;
    gameplay::GameCameraManager& cam = gameplay::GameCameraManager::Create(w);
    cam.Init();
    std::vector<engine::Transform*> markers;
    for (int i = 0; i < 4; ++i) {
        markers.push_back(&Marker(w, stage, stage.GetPlayerStartPosition(i), kMarkers[i]));
        // Membership in the target group is what ties the camera to the markers, and the in-view
        // checks below depend on it.
        cam.targetGroup->AddMember(*markers.back(), 1.f, 1.f);
    }
    // Six seconds of game time, quickly: the camera settles and the hazards (there is no
    // battle to wait for) are mid-cycle, fire burning.
    engine::Time::SetTimeScale(6.f);
    ASSERT_TRUE(engine_->RunUntil([] { return engine::Time::time() >= 6.f; }, 2000));
    // Normal speed returns before the captured frame, which then moves the game on by a sixth of
    // what the fast frames would.
    engine::Time::SetTimeScale(1.f);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "dashfall_stage_shots";
    std::filesystem::create_directories(dir);
    engine::Renderer& r = *engine::Renderer::Current();
    r.RequestScreenshot(dir / (CaseName(c) + ".png"));
    engine_->Step();
    const engine::Image frame = r.CaptureFrame();
    // The checks below use screen coordinates as pixel indexes into this frame, which only holds
    // when it has the size the case asked for.
    ASSERT_EQ(frame.width, c.width);
    ASSERT_EQ(frame.height, c.height);

    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    for (size_t i = 0; i < markers.size(); ++i) {
        // Read after the run, since a marker parented to a platform has moved along with it.
        const glm::vec3 centre = markers[i]->position() + glm::vec3(0.f, 0.8f, 0.f);
        const glm::vec3 vp = camera->WorldToViewportPoint(centre);
        // The 3% margin keeps the capsule's centre off the very edge: in a 640 x 360 window it
        // must lie between about 19 and 621 across and between 11 and 349 up.
        EXPECT_GT(vp.x, 0.03f) << "fighter " << i;
        EXPECT_LT(vp.x, 0.97f) << "fighter " << i;
        EXPECT_GT(vp.y, 0.03f) << "fighter " << i;
        EXPECT_LT(vp.y, 0.97f) << "fighter " << i;
        const glm::vec3 s = camera->WorldToScreenPoint(centre);
        const glm::ivec4 px =
            testsupport::PixelBottomUp(frame, static_cast<int>(s.x), static_cast<int>(s.y));
        // Scaled to 0..255 and rounded by adding a half before truncation: the first marker (0.18,
        // 0.5, 0.93) becomes (46, 128, 237).
        const glm::ivec4 want(kMarkers[i] * 255.f + 0.5f);
        // The limit is on the sum over red, green and blue, with alpha ignored: 10 off in each
        // channel gives 30 and passes, 15 off in each gives 45 and fails.
        EXPECT_LT(std::abs(px.r - want.r) + std::abs(px.g - want.g) + std::abs(px.b - want.b), 40)
            << "fighter " << i << " is drawn, not hidden behind the stage";
    }
    if (c.type != 4) {
        // The ground's top face in the middle shows the stage material, not the sky.
        const glm::vec3 top = stage.ground()->position() + glm::vec3(0.f, 0.6f, 0.f);
        const glm::vec3 s = camera->WorldToScreenPoint(top - glm::vec3(0, 1.2f, 0));
        const glm::ivec4 ground =
            testsupport::PixelBottomUp(frame, static_cast<int>(s.x), static_cast<int>(s.y));
        // Two pixels' height below the top edge at the centre column: for 640 x 360 this is (320,
        // 358) from the bottom, which is image row 1.
        const glm::ivec4 sky = testsupport::PixelBottomUp(frame, c.width / 2, c.height - 2);
        EXPECT_GT(
            std::abs(ground.r - sky.r) + std::abs(ground.g - sky.g) + std::abs(ground.b - sky.b),
            50)
            << "ground stands out from the sky";
    }
}

// League 1 is Wooden and 10 is Immortal; the tutorial runs at league 1 only. The 4:3 and 19.5:9
// windows (480 and 780 by 360) are tried at league 10 with types 1 and 4.
INSTANTIATE_TEST_SUITE_P(
    Shots, StageWindowTest,
    ::testing::Values(ShotCase{1, 0, 640, 360, 10}, ShotCase{1, 1, 640, 360, 11},
                      ShotCase{1, 2, 640, 360, 12}, ShotCase{1, 3, 640, 360, 13},
                      ShotCase{1, 4, 640, 360, 14}, ShotCase{10, 1, 640, 360, 21},
                      ShotCase{10, 2, 640, 360, 22}, ShotCase{10, 3, 640, 360, 23},
                      ShotCase{10, 4, 640, 360, 24}, ShotCase{10, 1, 480, 360, 31},
                      ShotCase{10, 4, 480, 360, 32}, ShotCase{10, 1, 780, 360, 41},
                      ShotCase{10, 4, 780, 360, 42}),
    [](const ::testing::TestParamInfo<ShotCase>& info) { return CaseName(info.param); });

}  // namespace
