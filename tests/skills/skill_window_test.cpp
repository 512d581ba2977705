// Every shipped skill fired in the sandbox in a real window under Xvfb: each leaves a
// visible mark of its own on the frame. With DASHFALL_SHOTS set, one screenshot per skill
// is kept there.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "app/sandbox_scene.h"
#include "engine/core/engine.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "fighter/player.h"
#include "fighter/player_utils.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"
#include "skills/skill_clip.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

// Pixels that clearly differ between two frames, counted in the band between the moving
// platform and the ground's front (rows 175..250 of 360), where the fighters and the skills
// are, so the platform's travel does not count.
int Difference(const engine::Image& a, const engine::Image& b) {
    if (a.width != b.width || a.height != b.height) return a.width * a.height;
    int n = 0;
    for (int y = a.height * 175 / 360; y < a.height * 250 / 360; ++y)
        for (int x = 0; x < a.width; ++x) {
            const glm::vec4 p = a.PixelAt(x, y), q = b.PixelAt(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.25f) ++n;
        }
    return n;
}

class SkillWindowTest : public testsupport::WindowFixture<> {
  protected:
    void SetUp() override {
        OpenWindow(640, 360, "skills");
        if (HasFatalFailure()) return;
        HoldFrameTime();  // the moment of each screenshot is the same on every machine
        app::RegisterSandboxScene(*engine_);
    }
    gameplay::Player* Reload() {
        engine_->scenes().LoadScene(app::kSandboxSceneIndex);
        RunGameSeconds(0.7);  // fighters land
        return gameplay::PlayerUtils::FindActivePlayer(0);
    }
};

TEST_F(SkillWindowTest, EachSkillLooksLikeItself) {
    ASSERT_NE(Reload(), nullptr);
    const engine::Image idle = Frame("skill_none.png");
    std::map<int, engine::Image> shots;
    for (int id = 1001; id <= 1014; ++id) {
        SCOPED_TRACE("skill " + std::to_string(id));
        gameplay::Player* you = Reload();
        ASSERT_NE(you, nullptr);
        gameplay::SkillTemplatePtr data = gameplay::SkillManager::GetSkillByID(id);
        ASSERT_NE(data, nullptr);
        auto& slots = you->gameObject().AddComponent<skill::PlayerSkill>();
        slots.SetSlot(1, data, 1);
        slots.GetCooldown(1)->FinishCooldown();
        ASSERT_TRUE(slots.UseSkill(1));
        const skill::SkillClipTiming timing = skill::ClipTiming(data->skillAnimation);
        // Just past release, plus a delayed skill's wake-up, so its effect is in full view.
        float wait = timing.fireTime + 0.2f;
        if (data->trigger) wait += data->trigger->triggerTime * 0.6f;
        RunGameSeconds(wait);
        shots.emplace(id, Frame("skill_" + std::to_string(id) + ".png"));
        EXPECT_GT(Difference(shots.at(id), idle), 60) << "nothing of the skill shows";
    }
    for (auto a = shots.begin(); a != shots.end(); ++a)
        for (auto b = std::next(a); b != shots.end(); ++b)
            EXPECT_GT(Difference(a->second, b->second), 40)
                << "skills " << a->first << " and " << b->first << " look the same";
}

}  // namespace
