// The battle screen through the real loop: the countdown into the fight, the status bars
// following their fighters (and the edge marker for one off screen), damage numbers by
// size and colour, the combo counter's thresholds and the skill buttons' cooldown fill.
#include <gtest/gtest.h>

#include <cmath>

#include "battle/combo_count.h"
#include "battle/countdown.h"
#include "battle/damage_number.h"
#include "battle/game_play_ui.h"
#include "battle/hud_kit.h"
#include "battle/player_status_ui.h"
#include "battle/skill_button.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/world_text.h"
#include "fighter/cooldown.h"
#include "fighter/damage.h"
#include "fighter/player_event.h"
#include "progression/skill_info.h"
#include "progression/skill_manager.h"
#include "skills/player_skill.h"
#include "tests/battle/battle_support.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/log_capture.h"

namespace {

using battle_test::QuickSetup;
using gameplay::GamePlayUI;

// The helpers look the screen and its parts up again on each call instead of keeping pointers, so
// they stay usable after a test calls StartEngine and loads a second battle. They dereference what
// they find without a check, so Load must have built the battle first.
class BattleHudTest : public battle_test::BattleTest {
  protected:
    GamePlayUI& Ui() { return *GamePlayUI::Instance(); }
    gameplay::UI_PlayerHPBar& Bar(int id) { return *Ui().statusOf(id)->hpBar(); }
    // The screen rectangle of bar `id`'s frame, in pixels.
    engine::UiRect FrameBox(int id) {
        // The frame is found by its child name, so renaming "base" breaks this lookup. A helper
        // that returns a value cannot use ASSERT, so a missing frame is reported by EXPECT and an
        // empty rectangle is handed back, which lets the test run on to its own checks.
        const engine::Transform* frame = Bar(id).gameObject().transform().Find("base");
        EXPECT_TRUE(frame);
        return frame ? frame->gameObject().GetComponent<engine::RectTransform>()->screenRect()
                     : engine::UiRect{};
    }
    // Holds fighter `id` at `at` for `frames` frames (gravity would pull it away).
    void HoldAt(int id, glm::vec3 at, int frames) {
        // The position is written again before each step, to the transform and through
        // MovePosition alike, so whatever one frame of simulation does to the fighter is undone
        // before the next.
        for (int i = 0; i < frames; ++i) {
            Fighter(id).transform().SetPosition(at);
            Fighter(id).MovePosition(at);
            eng().Step();
        }
    }
    void Touch() {
        // The script uses absolute frame numbers, so it is built from the current count. At frame
        // 100 the press lands on 101 and the release on 103; running four frames takes both in and
        // leaves one more for the screen to react.
        const int64_t f = engine::Time::frameCount();
        engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, {50, 50}},
                                          {f + 3, engine::ScriptedPointer::Action::Up, {50, 50}}});
        eng().RunFrames(4);
    }
};

TEST_F(BattleHudTest, CountdownCountsIntoTheFightAndTheHintWaitsForATouch) {
    gameplay::BattleSetup s = QuickSetup();
    s.hasCountdown = true;
    gameplay::GamePlay& g = Load(s, false);
    ASSERT_TRUE(eng().RunUntil([&] { return Ui().countdown() != nullptr; }, 200));
    gameplay::Countdown* c = Ui().countdown();
    eng().Step();
    EXPECT_EQ(c->shownText(), "3");
    EXPECT_FALSE(g.isPlay());
    eng().RunSeconds(1.f);
    EXPECT_EQ(c->shownText(), "2");
    eng().RunSeconds(1.f);
    EXPECT_EQ(c->shownText(), "1");
    EXPECT_FALSE(Ui().holdAndMove()->activeSelf());
    eng().RunSeconds(1.f);
    EXPECT_EQ(c->shownText(), "FIGHT!");
    // Three seconds have been run since "3" was read, so the fight has about half a second left to
    // wait while "FIGHT!" is up. The text changing and play starting are separate moments.
    ASSERT_TRUE(eng().RunUntil([&] { return g.isPlay(); }, 40)) << "the fight starts at 3.5 s";
    EXPECT_TRUE(Ui().holdAndMove()->activeSelf());
    // From about 3.5 s this goes on to about 4.1 s, by when the countdown must have removed
    // itself. The pointer c is not to be read after this.
    eng().RunSeconds(0.6f);
    EXPECT_EQ(Ui().countdown(), nullptr) << "gone at its end";
    EXPECT_TRUE(Ui().holdAndMove()->activeSelf()) << "stays until the first touch";
    Touch();
    EXPECT_FALSE(Ui().holdAndMove()->activeSelf());
}

TEST_F(BattleHudTest, BarsFollowTheirFightersAndWaitOutARespawn) {
    // A tall phone: the view is narrow enough for a fighter inside the stage to leave it.
    engine::Input::Current()->SetScreenSize({360.f, 1400.f});
    gameplay::GamePlay& g = Load(QuickSetup());
    eng().RunFrames(3);
    engine::Camera* cam = engine::Camera::main();
    engine::Canvas* canvas = Ui().canvas();
    ASSERT_TRUE(cam && canvas);
    // Putting fighter 1 at the centre guarantees at least one bar in view; the check on Bar(1)
    // after the loop relies on it.
    HoldAt(1, {0.f, 2.f, 0.f}, 1);
    int slid = 0;
    for (gameplay::Player* p : g.AllFighters()) {
        gameplay::UI_PlayerHPBar& bar = Bar(p->playerID());
        // The expected place is worked out again from the fighter's position, the bar's Offset and
        // the camera, so it does not depend on what the bar itself computed.
        const glm::vec3 anchor = p->transform().position() + bar.Offset;
        const glm::vec3 vp = cam->WorldToViewportPoint(anchor);
        // Viewport coordinates run from 0 to 1 across the view. Frame and marker must be exact
        // opposites: one of them shows, never both or neither.
        const bool inView = vp.x >= 0.f && vp.x <= 1.f && vp.y >= 0.f && vp.y <= 1.f;
        EXPECT_EQ(bar.frameShown(), inView) << p->playerID();
        EXPECT_EQ(bar.markerShown(), !inView) << p->playerID();
        if (!inView) continue;
        const glm::vec2 expect =
            canvas->ScreenToCanvasPoint(glm::vec2(cam->WorldToScreenPoint(anchor)));
        // At a side edge the bar slides in just far enough to stay whole on screen.
        const engine::UiRect box = FrameBox(p->playerID());
        EXPECT_GE(box.min.x, 0.f) << p->playerID();
        EXPECT_LE(box.max().x, 360.f) << p->playerID();
        // Canvas positions are measured from the centre, so this is the distance from the bar's
        // centre to the edge on the fighter's side. With a half width of 540 and a bar at -500, a
        // negative expect.x flips the sign and leaves 540 - 500 = 40.
        const float room = canvas->size().x * 0.5f - bar.position().x * (expect.x < 0 ? -1 : 1);
        // A difference of up to one canvas unit counts as following exactly; anything larger must
        // be a slide at an edge.
        if (std::abs(bar.position().x - expect.x) > 1.f) {
            EXPECT_LT(std::abs(bar.position().x), std::abs(expect.x)) << "moved inwards only";
            EXPECT_LT(room, gameplay::UI_PlayerHPBar::kSize.x) << "and only at an edge";
            ++slid;
        }
        // Height is checked loosely here; the limit under the life panels has its own test below.
        EXPECT_NEAR(bar.position().y, expect.y, 40.f) << p->playerID();
    }
    // Without this count the loop would also pass when no bar had to slide, and the edge rule
    // would go untested.
    EXPECT_GT(slid, 0) << "this narrow view puts some fighter near a side edge";
    EXPECT_TRUE(Bar(1).frameShown()) << "a fighter at the centre is in view";
    // Bars that overlap draw in sibling order: the player's own is drawn last, on top.
    EXPECT_EQ(Ui().HPBarContainer()->children().back(), &Bar(0).transform());
    EXPECT_EQ(Ui().HPBarContainer()->childCount(), g.AllFighters().size());

    // Waiting to respawn: no bar; after the respawn it is back at once.
    KnockOut(2);
    eng().RunFrames(3);
    EXPECT_FALSE(Bar(2).gameObject().activeSelf());
    ASSERT_TRUE(eng().RunUntil([&] { return !Fighter(2).IsOut(); }, 200));
    eng().RunFrames(2);
    EXPECT_TRUE(Bar(2).gameObject().activeSelf());
    // One knock-out leaves two lives. Icons count from 0, so icons 0 and 1 keep their colour and
    // icon 2 is the lost one.
    EXPECT_EQ(Ui().statusOf(2)->lifePanel()->lifes(), 2);
    EXPECT_EQ(Ui().statusOf(2)->lifePanel()->iconColor(2), gameplay::UIPlayerLifePanel::kLostColor);
    EXPECT_NE(Ui().statusOf(2)->lifePanel()->iconColor(1), gameplay::UIPlayerLifePanel::kLostColor);
}

// A fighter high in the view: its bar keeps following it sideways but stays under the life
// panels along the top instead of slipping behind them; one lower down is not moved.
TEST_F(BattleHudTest, BarHighOnScreenStaysUnderTheLifePanels) {
    engine::Input::Current()->SetScreenSize({1920.f, 1080.f});
    Load(QuickSetup());
    eng().RunFrames(3);
    engine::Camera* cam = engine::Camera::main();
    engine::Canvas* canvas = Ui().canvas();
    ASSERT_TRUE(cam && canvas && Ui().LifePanelContainer());
    const auto* panels =
        Ui().LifePanelContainer()->gameObject().GetComponent<engine::RectTransform>();
    ASSERT_TRUE(panels);
    bool sawHigh = false, sawLow = false;
    for (float y : {2.f, 6.f, 9.f, 12.f, 15.f, 18.f}) {
        SCOPED_TRACE(y);
        // Thirty frames at each height give anything that eases towards the fighter time to come
        // to rest before positions are compared.
        HoldAt(1, {-1.f, y, 0.f}, 30);
        gameplay::UI_PlayerHPBar& bar = Bar(1);
        const glm::vec3 anchor = Fighter(1).transform().position() + bar.Offset;
        const glm::vec3 vp = cam->WorldToViewportPoint(anchor);
        // Heights that put the anchor out of view have no frame to measure and are skipped. The
        // two flags checked at the end make sure that the heights left over cover both the
        // pushed-down and the untouched case.
        if (!(vp.y >= 0.f && vp.y <= 1.f) || !bar.frameShown()) continue;
        const glm::vec2 follow =
            canvas->ScreenToCanvasPoint(glm::vec2(cam->WorldToScreenPoint(anchor)));
        EXPECT_NEAR(bar.position().x, follow.x, 1.f) << "sideways it follows";
        const engine::UiRect panel = panels->screenRect();
        const engine::UiRect box = FrameBox(1);
        // Screen rectangles have y growing upwards here, so min.y is the bottom edge. Staying
        // under the panels means that the frame's top is no higher than the panels' bottom, with
        // half a pixel allowed.
        const float panelBottom = panel.min.y, panelTop = panel.max().y;
        const float frameTop = box.max().y, frameBottom = box.min.y;
        EXPECT_LE(frameTop, panelBottom + 0.5f) << "the frame stays under the panels";
        EXPECT_LT(frameBottom, panelTop);
        if (bar.position().y < follow.y - 1.f) sawHigh = true;
        if (std::abs(bar.position().y - follow.y) < 1.f) sawLow = true;
    }
    EXPECT_TRUE(sawHigh) << "some height put the bar where the panels are";
    EXPECT_TRUE(sawLow) << "lower down the bar sits at its fighter";
}

// A fighter outside the view: its bar's frame goes, the marker and avatar show at the edge
// it is beyond, pointing out, whole on screen. A narrow phone for the side, a wide screen
// for above (each view is short on that side).
TEST_F(BattleHudTest, OffScreenFighterShowsItsEdgeMarker) {
    struct Case {
        glm::vec2 screen;
        glm::vec3 at;
        float angle;
    };
    // The first screen is 360 / 1400 = 0.26 times as wide as high, so x = 19.5 lies beyond its
    // right side; the second is 4 times as wide as high, so y = 21.5 lies above it. Marker angle 0
    // points right and 90 points up.
    const Case cases[] = {{{360.f, 1400.f}, {19.5f, 2.f, 0.f}, 0.f},
                          {{2400.f, 600.f}, {0.f, 21.5f, 0.f}, 90.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        // A new engine for each case keeps the screen size and fighters of the previous one out.
        // PlayerGodMode::available is static and belongs to no engine, so it is set by hand,
        // before Load.
        StartEngine();
        gameplay::PlayerGodMode::available = -1;
        engine::Input::Current()->SetScreenSize(c.screen);
        Load(QuickSetup());
        HoldAt(1, c.at, 20);
        engine::Camera* cam = engine::Camera::main();
        const glm::vec3 vp = cam->WorldToViewportPoint(c.at);
        // Checks the setup before the bar: if the stage or camera changes so that this spot comes
        // into view, the test stops here instead of blaming the marker.
        ASSERT_TRUE(vp.x > 1.f || vp.y > 1.f) << "out of view: " << vp.x << " " << vp.y;
        gameplay::UI_PlayerHPBar& bar = Bar(1);
        EXPECT_FALSE(bar.frameShown());
        EXPECT_TRUE(bar.markerShown());
        EXPECT_FLOAT_EQ(bar.markerAngle(), c.angle);
        const glm::vec2 half = Ui().canvas()->size() * 0.5f;
        EXPECT_LE(std::abs(bar.position().x), half.x);
        EXPECT_LE(std::abs(bar.position().y), half.y);
        // Being on screen is not enough, the marker must also be near the right side: with a half
        // width of 500 its x has to exceed 350.
        if (c.angle == 0.f) {
            EXPECT_GT(bar.position().x, half.x * 0.7f);
        }
        if (c.angle == 90.f) {
            EXPECT_GT(bar.position().y, half.y * 0.5f);
        }
        HoldAt(1, {0.f, 2.f, 0.f}, 5);
        EXPECT_TRUE(Bar(1).frameShown()) << "back in view";
        EXPECT_FALSE(Bar(1).markerShown());
    }
}

TEST_F(BattleHudTest, DamageNumbersBySizeAndColour) {
    Load(QuickSetup(2));
    gameplay::UI_DamageNumberSpawner& spawner = *Ui().damageNumbers();
    struct Case {
        float damage;
        bool critical;
        const char* text;
        bool yellow;
        float size;
        float seconds;
    };
    // Critical hits are large and yellow however small the damage. 12345 is not critical, yet it
    // is drawn the same way, with its text capped at 9999. 7.9 shows as 7, so the fraction is cut
    // off, not rounded.
    const Case cases[] = {
        {3.f, true, "3", true, 0.8f, 1.f},
        {12345.f, false, "9999", true, 0.8f, 1.f},
        {7.9f, false, "7", false, 0.4f, 0.5f},
    };
    for (const Case& c : cases) {
        // The event is raised directly, so no fighter has to be hit. Exactly one number may be
        // showing afterwards, which also requires the previous case's number to have gone.
        gameplay::IDamage::onGotDamage.Raise({1.f, 2.f, 0.f}, c.damage, c.critical);
        std::vector<gameplay::UI_DamageNumber*> shown = spawner.shownNumbers();
        ASSERT_EQ(shown.size(), 1u) << c.text;
        engine::WorldText* t = shown[0]->text();
        EXPECT_EQ(t->text, c.text);
        EXPECT_FLOAT_EQ(t->fontSize, c.size);
        EXPECT_EQ(t->color, c.yellow ? gameplay::UI_DamageNumber::kCriticalColor : glm::vec4(1.f));
        const glm::vec3 start = shown[0]->transform().position();
        // Numbers may start up to 0.1 to either side of the hit; the extra 0.0001 absorbs float
        // rounding.
        EXPECT_NEAR(start.x, 1.f, 0.1001f);
        EXPECT_GE(start.y, 2.f);
        // The three waits add up to 0.4, 0.9 and 1.1 of the lifetime: rising, nearly faded, gone.
        // The number and its text are read up to 0.9 and not after it returns to the pool.
        eng().RunSeconds(c.seconds * 0.4f);
        EXPECT_GT(shown[0]->transform().position().y, start.y) << "rises";
        eng().RunSeconds(c.seconds * 0.5f);
        EXPECT_LT(t->color.a, 1.f) << "fades";
        eng().RunSeconds(c.seconds * 0.2f);
        EXPECT_TRUE(spawner.shownNumbers().empty()) << "back in the pool after " << c.seconds;
    }
}

TEST_F(BattleHudTest, ComboCounterGrowsAndWarmsByThresholds) {
    Load(QuickSetup(2));
    gameplay::UI_ComboCount& combo = *Ui().comboCount();
    eng().Step();
    EXPECT_FALSE(combo.shown());
    const glm::vec4 white(1.f), orange(1.f, 0.5f, 0.f, 1.f), red(1.f, 0.f, 0.f, 1.f);
    struct Case {
        int count;
        float size;
        glm::vec4 color;
    };
    // Size is 100 + 5 * count, held at 150 from 10 on. Up to 5 the colour goes from white to
    // orange by count / 7; from 6 it goes from orange to red by count / 15, held at red from 15.
    // Green is therefore 1 - 0.5 * 5/7 = 0.64 at 5 and drops to 0.5 - 0.5 * 6/15 = 0.3 at 6.
    const Case cases[] = {
        {1, 105.f, white + (orange - white) * (1.f / 7.f)},
        {5, 125.f, white + (orange - white) * (5.f / 7.f)},
        {6, 130.f, orange + (red - orange) * (6.f / 15.f)},
        {10, 150.f, orange + (red - orange) * (10.f / 15.f)},
        {15, 150.f, red},
        {40, 150.f, red},
    };
    for (const Case& c : cases) {
        gameplay::PlayerEvent::OnCombo.Raise(c.count, 1.f + (c.count - 1) * 0.1f);
        EXPECT_TRUE(combo.shown());
        EXPECT_EQ(combo.txtCombo()->text, std::to_string(c.count));
        EXPECT_FLOAT_EQ(combo.txtCombo()->fontSize, c.size) << c.count;
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(combo.txtCombo()->color[k], c.color[k], 1e-5f) << c.count;
    }
    gameplay::PlayerEvent::OnCombo.Raise(3, 1.2f);
    EXPECT_EQ(combo.txtAtkMult()->text, "x1.2");
    gameplay::PlayerEvent::OnComboEnd.Raise();
    EXPECT_FALSE(combo.shown());
}

TEST_F(BattleHudTest, SkillButtonsWaitForTheFightAndFillWhileCoolingDown) {
    gameplay::SkillManager::Load();  // the equipped skills' levels
    gameplay::BattleSetup s = QuickSetup(2);
    s.hasCountdown = true;
    gameplay::GamePlay& g = Load(s, false);
    ASSERT_TRUE(eng().RunUntil([&] { return g.isReady(); }, 200));
    eng().RunSeconds(0.5f);
    gameplay::UI_SkillButton& button = *Ui().skillButton(1);
    EXPECT_FALSE(button.iconShown());
    auto* slots = Fighter(0).gameObject().GetComponent<skill::PlayerSkill>();
    // The slot must hold a skill, otherwise the check that nothing fires during the countdown
    // would pass for want of anything to fire.
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(slots->GetSkill(1), nullptr);
    // UseSkill is called directly although the icon is hidden, so this tests that the press itself
    // is refused, not merely that the button cannot be seen.
    button.UseSkill();
    EXPECT_FALSE(slots->isUsing()) << "nothing during the countdown";

    ASSERT_TRUE(eng().RunUntil([&] { return g.isPlay(); }, 300));
    eng().RunFrames(3);
    EXPECT_FALSE(button.iconShown()) << "shown with the first touch of the fight";
    Touch();
    EXPECT_TRUE(button.iconShown());

    gameplay::Cooldown* cd = slots->GetCooldown(1);
    ASSERT_NE(cd, nullptr);
    gameplay::UI_CooldownIcon& icon = *button.cooldownIcon();
    // One second into a two second cooldown the fill is 1 / 2 = 0.5; it grows towards 1 as the
    // skill recharges. The tolerance of 0.03 stands for 0.06 s. The next 1.1 s brings the total to
    // 2.1 s, just past the end.
    cd->StartCooldown(2.f);
    eng().RunSeconds(1.f);
    EXPECT_NEAR(icon.fill(), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(icon.iconColor().a, 0.5f) << "half clear while recharging";
    EXPECT_FALSE(icon.ready());
    eng().RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(icon.fill(), 1.f);
    EXPECT_EQ(icon.iconColor(), glm::vec4(1.f)) << "opaque when ready";
    EXPECT_TRUE(icon.ready());

    // Pressed in the fight, it fires the slot.
    button.UseSkill();
    EXPECT_TRUE(slots->isUsing());
}

}  // namespace

namespace {

// Heap allocations over 120 steady battle frames (bots standing, the combo up, the
// buttons shown), with or without the battle screen.
size_t SteadyBattleAllocations(testsupport::HeadlessTest& t, engine::Engine& eng, bool withHud) {
    gameplay::BattleSetup s = QuickSetup();
    s.hasAI = false;
    // The setup is captured by value, so the registered builder does not depend on this function's
    // local variable.
    eng.scenes().Register(2, "GamePlay", [s, withHud](engine::World& w) {
        gameplay::BuildBattleScene(w, s, withHud);
    });
    eng.scenes().LoadScene(2);
    EXPECT_TRUE(eng.RunUntil(
        [] { return gameplay::GamePlay::Instance() && gameplay::GamePlay::Instance()->isPlay(); },
        600));
    const int64_t f = engine::Time::frameCount();
    // The skill buttons appear with the first touch of the fight, so without this press they would
    // be missing from the measured frames.
    engine::Input::Current()->Script({{f + 1, engine::ScriptedPointer::Action::Down, {5, 5}},
                                      {f + 3, engine::ScriptedPointer::Action::Up, {5, 5}}});
    eng.RunFrames(10);
    gameplay::PlayerEvent::OnCombo.Raise(4, 1.3f);
    gameplay::IDamage::onGotDamage.Raise({0.f, 2.f, 0.f}, 25.f, false);
    eng.RunFrames(120);  // the number is back in its pool, text caches warm
    (void)t;
    // Counting begins where this object is created, so it has to come after the warm-up and right
    // before the frames being measured.
    testsupport::CountAllocations count;
    eng.RunFrames(120);
    return count.count();
}

TEST_F(BattleHudTest, TheBattleScreenAllocatesNothingInSteadyFrames) {
    const size_t with = SteadyBattleAllocations(*this, eng(), true);
    StartEngine();
    gameplay::PlayerGodMode::available = -1;
    const size_t without = SteadyBattleAllocations(*this, eng(), false);
    // Comparing two runs cancels out whatever the engine and the battle allocate themselves, so
    // the baseline need not be zero. Both runs must go through the same steps for that to hold.
    EXPECT_EQ(with, without) << "allocations the battle screen adds over 120 frames";
}

}  // namespace

namespace {

TEST_F(BattleHudTest, FiredSkillShowsItsNameForAMoment) {
    gameplay::SkillManager::Load();
    Load(QuickSetup(2));
    engine::UiText* banner = Ui().skillNameText();
    ASSERT_NE(banner, nullptr);
    // The bot's skill comes first, while the banner is still hidden; after the player's skill the
    // name would be up anyway and the check would say nothing.
    skill::PlayerSkill::onSkillFired.Raise(&Fighter(1), 1001);
    eng().Step();
    EXPECT_FALSE(banner->gameObject().activeInHierarchy()) << "a bot's skill shows no name";
    skill::PlayerSkill::onSkillFired.Raise(&Fighter(0), 1001);
    eng().Step();
    EXPECT_TRUE(banner->gameObject().activeInHierarchy());
    EXPECT_EQ(banner->text, gameplay::SkillInfo::GetSkillName(1001).value_or("?"));
    eng().RunSeconds(GamePlayUI::kSkillNameSeconds + 0.1f);
    EXPECT_FALSE(banner->gameObject().activeInHierarchy());
}

}  // namespace

namespace {

// No battle is needed here: the canvas and the icon's holder are made by hand in an otherwise
// empty world.
class MissingPictureTest : public testsupport::HeadlessTest {};

TEST_F(MissingPictureTest, MissingIconsAndAvatarsShowThePlaceholderWithAWarning) {
    // The capture has to exist before the first call that may warn, since the checks below search
    // what it has recorded.
    testsupport::LogCapture log;
    engine::GameObject& canvas = world().CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& holder = engine::CreateUiObject(world(), "icon", &canvas.transform());
    gameplay::UI_CooldownIcon& icon = gameplay::UI_CooldownIcon::Create(holder);
    icon.SetIcon(nullptr);
    EXPECT_TRUE(log.HasWarning("a skill icon"));
    // This pointer is not null, so a null check alone would let the picture through; having no
    // pixels must lead to the placeholder too.
    auto empty = std::make_shared<engine::Image>();  // a picture with no pixels
    EXPECT_EQ(gameplay::hud::OrPlaceholder(empty, "an empty picture"),
              gameplay::hud::PlaceholderSprite());
    EXPECT_TRUE(log.HasWarning("an empty picture"));
    // A character without pictures and no packaged icon of its name.
    EXPECT_EQ(gameplay::hud::Avatar(nullptr, "NoSuchFighter", false),
              gameplay::hud::PlaceholderSprite());
    // The path in the warning holds the name in lower case: "NoSuchFighter" is looked for as
    // "nosuchfighter".
    EXPECT_TRUE(log.HasWarning("Characters/Icon/nosuchfighter"));
    // The packaged stickman is found.
    EXPECT_NE(gameplay::hud::Avatar(nullptr, "Stickman", true), gameplay::hud::PlaceholderSprite());
    eng().RunFrames(2);  // drawn without a hole or a crash
}

}  // namespace
