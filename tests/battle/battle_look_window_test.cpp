// Real battles on screen in their finished look (Mesa under Xvfb, 960 x 540): a league-1
// and a league-10 battle of four fighters and a god-mode start. Each fighter's pixels are
// nearest its own colour of the four, the sky climbs from a bright afternoon to dark space,
// and god mode draws the human in gold. With DASHFALL_SHOTS set, the frames are kept there.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_scene.h"
#include "battle/game_play.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "fighter/player.h"
#include "fighter/player_god_mode.h"
#include "fighter/player_state.h"
#include "presentation/palette.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

using gameplay::GamePlay;
constexpr int kW = 960;
constexpr int kH = 540;

class BattleLookWindowTest : public testsupport::WindowFixture<> {
  protected:
    void SetUp() override {
        engine::EngineConfig config;
        config.seed = 7;
        OpenWindow(kW, kH, "battle_look_window", config);
        if (HasFatalFailure()) return;
        HoldFrameTime();  // a slow software frame must not turn into a long physics step
    }
    // A four-fighter battle at `league` once its fighters have landed, then one frame.
    engine::Image Battle(int league, bool god, const std::string& shot) {
        gameplay::PlayerGodMode::available = god ? 1 : -1;
        gameplay::BattleSetup setup;
        setup.league = league;
        setup.hasWaitForOpps = false;
        setup.hasCountdown = false;
        // The bots stand at their start points: the frame does not hang on a window's
        // speed, and the four stand apart.
        setup.hasAI = false;
        engine_->scenes().Register(
            2, "GamePlay", [setup](engine::World& w) { gameplay::BuildBattleScene(w, setup); });
        EXPECT_TRUE(engine_->scenes().LoadScene(2));
        RunGameSeconds(2.5);  // the fighters drop in, land and the camera settles
        return Frame(shot);
    }
    // The same view with time stopped and the fighters' models hidden: what lies behind.
    engine::Image Backdrop() {
        engine::Time::SetTimeScale(0.f);
        for (gameplay::Player* p : GamePlay::Instance()->AllFighters())
            if (engine::GameObject* m = p->playerCharacter()) m->SetActive(false);
        engine_->Step();
        engine::Image img = engine::Renderer::Current()->CaptureFrame();
        for (gameplay::Player* p : GamePlay::Instance()->AllFighters())
            if (engine::GameObject* m = p->playerCharacter()) m->SetActive(true);
        engine::Time::SetTimeScale(1.f);
        return img;
    }
};

// Pixels of the fighters in a box around one (those unlike the backdrop), counted by the
// nearest of the four fighter colours (by chroma, so the sun's shading does not matter);
// greys count for none.
std::array<int, 4> NearestColours(const engine::Image& img, const engine::Image& backdrop,
                                  glm::vec2 centre, int half) {
    std::array<int, 4> counts{};
    for (int y = int(centre.y) - half; y <= int(centre.y) + half; ++y)
        for (int x = int(centre.x) - half / 2; x <= int(centre.x) + half / 2; ++x) {
            if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
            const glm::ivec4 px = testsupport::PixelBottomUp(img, x, y);
            const glm::ivec4 bg = testsupport::PixelBottomUp(backdrop, x, y);
            if (std::abs(px.r - bg.r) + std::abs(px.g - bg.g) + std::abs(px.b - bg.b) < 60)
                continue;
            const glm::vec3 p = glm::vec3(px) / 255.f;
            const float sum = p.r + p.g + p.b;
            const float mx = std::max({p.r, p.g, p.b}), mn = std::min({p.r, p.g, p.b});
            if (sum < 0.15f || mx - mn < 0.18f) continue;  // too dark or too grey to tell
            int best = -1;
            float bestD = 0.05f;
            for (int i = 0; i < 4; ++i) {
                const glm::vec4 c = gameplay::palette::FighterColor(i, false);
                const glm::vec3 a = p / sum, b = glm::vec3(c) / (c.r + c.g + c.b);
                const glm::vec3 d = a - b;
                const float dist = d.x * d.x + d.y * d.y + d.z * d.z;
                if (dist < bestD) bestD = dist, best = i;
            }
            if (best >= 0) ++counts[static_cast<size_t>(best)];
        }
    return counts;
}

float TopBrightness(const engine::Image& img) {
    float sum = 0.f;
    for (int x = 0; x < img.width; x += 8) {
        const glm::ivec4 p = testsupport::PixelBottomUp(img, x, img.height - 3);
        sum += float(p.r + p.g + p.b) / 3.f;
    }
    return sum / float((img.width + 7) / 8);
}

TEST_F(BattleLookWindowTest, FourFightersReadApartAndTheSkyClimbsWithTheLeague) {
    float top[2] = {0.f, 0.f};
    int shot = 0;
    for (const int league : {1, 10}) {
        SCOPED_TRACE("league " + std::to_string(league));
        const engine::Image img =
            Battle(league, false, "battle_league" + std::to_string(league) + ".png");
        top[shot++] = TopBrightness(img);
        const engine::Image behind = Backdrop();
        const engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        // Fighters on the stage and in view; one tangled up with another is left out (its
        // box holds both).
        std::vector<std::pair<gameplay::Player*, glm::vec2>> shown;
        for (gameplay::Player* p : GamePlay::Instance()->AllFighters()) {
            const glm::vec3 at = p->transform().position();
            if (p->IsOut() || std::abs(at.x) > 10.f || at.y > 10.f || at.y < -5.f) continue;
            const glm::vec3 vp = camera->WorldToViewportPoint(p->center());
            if (vp.z <= 0.f || vp.x < 0.05f || vp.x > 0.95f || vp.y < 0.05f || vp.y > 0.95f)
                continue;
            shown.push_back({p, {vp.x * kW, vp.y * kH}});
        }
        int told = 0;
        for (const auto& [p, centre] : shown) {
            bool tangled = false;
            for (const auto& [q, other] : shown)
                if (q != p && std::abs(other.x - centre.x) < 40.f &&
                    std::abs(other.y - centre.y) < 70.f)
                    tangled = true;
            if (tangled) continue;
            // Bots draw their colours in a shuffled order: the fighter's own is its colour.
            int id = -1;
            for (int i = 0; i < 4; ++i)
                if (p->color() == gameplay::palette::FighterColor(i, false)) id = i;
            ASSERT_GE(id, 0) << p->gameObject().name() << " wears no fighter colour";
            const std::array<int, 4> n = NearestColours(img, behind, centre, 26);
            SCOPED_TRACE(p->gameObject().name());
            EXPECT_GT(n[static_cast<size_t>(id)], 20) << "its colour hardly shows";
            for (int other = 0; other < 4; ++other)
                if (other != id) EXPECT_GT(n[id], n[other]) << "reads as fighter " << other;
            ++told;
        }
        EXPECT_GE(told, 3) << "fighters on the stage, in view and apart";
    }
    EXPECT_GT(top[0], top[1] + 60.f) << "Wooden's afternoon sky is far brighter than space";
}

TEST_F(BattleLookWindowTest, GodModeDrawsTheHumanInGold) {
    const engine::Image img = Battle(5, true, "battle_god_mode.png");
    gameplay::Player* human = GamePlay::Instance()->GetPlayer(0);
    ASSERT_NE(human, nullptr);
    ASSERT_TRUE(human->state().isGod);
    const glm::vec3 vp = engine::Camera::main()->WorldToViewportPoint(human->center());
    int gold = 0;
    for (int y = int(vp.y * kH) - 26; y <= int(vp.y * kH) + 26; ++y)
        for (int x = int(vp.x * kW) - 13; x <= int(vp.x * kW) + 13; ++x) {
            if (x < 0 || y < 0 || x >= kW || y >= kH) continue;
            const glm::ivec4 p = testsupport::PixelBottomUp(img, x, y);
            if (p.r > 200 && p.g > 160 && p.g < 235 && p.b < 120) ++gold;
        }
    EXPECT_GT(gold, 30) << "the golden skin shows on the human";
}

}  // namespace
