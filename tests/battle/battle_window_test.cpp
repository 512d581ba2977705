// A ranked battle on screen (Mesa under Xvfb): four fighters on a league-5 stage, the
// human dashing by a scripted drag, through the battle camera and with the battle's text,
// at 16:9, 4:3 and a tall phone held sideways. Screenshots are kept in the temp folder
// under "dashfall_battle_shots".
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

using gameplay::GamePlay;

struct Screen {
    int width, height;
};

class BattleWindowTest : public testsupport::WindowFixture<::testing::TestWithParam<Screen>> {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.seed = 31;
        OpenWindow(GetParam().width, GetParam().height, "battle_window", config);
        if (HasFatalFailure()) return;
        gameplay::PlayerGodMode::available = -1;
    }
};

TEST_P(BattleWindowTest, RankedBattleShowsTheStageAndFourFightersInFrame) {
    const Screen screen = GetParam();
    gameplay::BattleSetup setup;
    setup.league = 5;
    setup.hasWaitForOpps = false;  // countdown and camera intro stay
    engine_->scenes().Register(2, "GamePlay",
                               [setup](engine::World& w) { gameplay::BuildBattleScene(w, setup); });
    ASSERT_TRUE(engine_->scenes().LoadScene(2));
    // Game time runs fast: intro, countdown and a few seconds of fighting.
    engine::Time::SetTimeScale(4.f);
    ASSERT_TRUE(engine_->RunUntil(
        [] { return GamePlay::Instance() && GamePlay::Instance()->isPlay(); }, 3000));
    engine::Time::SetTimeScale(1.f);
    // The human drags away from the stage centre and releases: a dash toward the middle.
    gameplay::Player* human = GamePlay::Instance()->GetPlayer(0);
    ASSERT_NE(human, nullptr);
    const float side = human->transform().position().x < 0.f ? -1.f : 1.f;
    const glm::vec2 mid(screen.width * 0.5f, screen.height * 0.5f);
    const glm::vec2 drag = mid + glm::vec2(side * screen.width * 0.2f, -screen.height * 0.1f);
    const int64_t f = engine::Time::frameCount();
    using A = engine::ScriptedPointer::Action;
    engine::Input::Current()->Script(
        {{f + 1, A::Down, mid}, {f + 3, A::Move, drag}, {f + 10, A::Up, drag}});
    const float until = engine::Time::time() + 1.f;
    engine_->RunUntil([until] { return engine::Time::time() >= until; }, 2000);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "dashfall_battle_shots";
    std::filesystem::create_directories(dir);
    engine::Renderer& r = *engine::Renderer::Current();
    r.RequestScreenshot(dir / ("ranked_" + std::to_string(screen.width) + "x" +
                               std::to_string(screen.height) + ".png"));
    engine_->Step();
    const engine::Image frame = r.CaptureFrame();
    ASSERT_EQ(frame.width, screen.width);

    GamePlay* g = GamePlay::Instance();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->totalPlayerCount(), 4);
    const engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    // Fighters in the camera's central zone (not flying off or dropping in from a respawn,
    // whom the camera lets go on purpose) are all framed.
    int central = 0;
    for (gameplay::Player* p : g->AllFighters()) {
        const glm::vec3 at = p->transform().position();
        if (p->IsOut() || std::abs(at.x) > 10.f || at.y > 10.f || at.y < -5.f) continue;
        ++central;
        const glm::vec3 vp = camera->WorldToViewportPoint(p->center());
        EXPECT_TRUE(vp.x > 0.02f && vp.x < 0.98f && vp.y > 0.02f && vp.y < 0.98f && vp.z > 0.f)
            << p->gameObject().name() << " at " << at.x << ", " << at.y << " is off screen";
    }
    EXPECT_GE(central, 3) << "a second into the fight most fighters are still on the stage";
}

INSTANTIATE_TEST_SUITE_P(Screens, BattleWindowTest,
                         ::testing::Values(Screen{960, 540}, Screen{800, 600}, Screen{1170, 540}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
