// The characters' mesh figures in a real window: every character and skin in its idle,
// aim, dash, knocked and hanging poses on a league stage (screenshots kept under
// screenshots/ in the build folder), and pixel checks that the poses read as
// what they are and that four fighters' colours stay apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "fighter/player.h"
#include "fighter/player_factory.h"
#include "fighter/player_state.h"
#include "fighter/presentation/figure_rig.h"
#include "fighter/presentation/player_character.h"
#include "fighter/presentation/player_dummy.h"
#include "fighter/presentation/player_effect.h"
#include "presentation/palette.h"
#include "presentation/stage_look.h"
#include "tests/support/headless.h"
#include "tests/support/window_test.h"
#include "tests/support/xvfb.h"

namespace {

using gameplay::FigureStyle;
using gameplay::PlayerCharacter;
namespace palette = gameplay::palette;
namespace stagelook = gameplay::stagelook;

// Builds small scenes in a 640 by 360 window, draws them with the real renderer and judges the
// captured frames. A test places figures with Model, adds a league's look with Stage where it
// matters, and calls Draw, which steps the engine and hands back the last frame. World points
// projected through camera_ then tell which pixels to read. Tests that need several scenes call
// TearDown and SetUp between them, which replaces the world and camera_. The PNG files are for
// people to look at; the pixel checks read the image in memory.
constexpr int kW = 640;
constexpr int kH = 360;

// Beside the build's binaries, wherever the tests run from.
std::filesystem::path ShotDir() {
    auto dir = std::filesystem::path(DASHFALL_BINARY).parent_path() / "screenshots";
    // Does nothing when the folder already exists, so each shot can ask for the path again.
    std::filesystem::create_directories(dir);
    return dir;
}

struct PoseShot {
    const char* state;
    const char* param;  // held so the state does not leave
    // Fed to the IsGround parameter, and also picks the height Model places the figure at.
    bool ground;
};
// The order matters: tests take row 0 as the plain standing figure, compare rows 1, 2 and 4 by
// index, and place row i at x = -4 + 2i. That puts LedgeGrab at x 4, just left of the platform's
// edge at 4.1.
constexpr PoseShot kPoses[] = {{"Idle", nullptr, true},
                               {"Aim", "IsAiming", true},
                               {"OnDashing", "IsDashing", false},
                               {"Knock", "IsKnocked", false},
                               {"LedgeGrab", "IsLedgeGrab", false}};

class FigureWindowTest : public testsupport::WindowFixture<> {
  protected:
    void SetUp() override {
        OpenWindow(kW, kH, "figures");
        // A fatal assertion only leaves the function it is in, so a failed OpenWindow returns here
        // and the lines below must not run.
        if (HasFatalFailure()) return;
        auto& cam = world().CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.transform().SetPosition({0.f, 1.3f, -9.f});
        camera_ = &cam.AddComponent<engine::Camera>();
        // From 9 m away, 40 degrees top to bottom show about 6.55 m of height at z 0, or 55 pixels
        // a metre, and 5.8 m to either side. Figures at x -4 to 4 and the platform fit; moving the
        // camera shifts the pixel limits in the tests.
        camera_->fieldOfView = 40.f;
    }

    void Stage(int league) {
        const auto& look = stagelook::Look(league);
        const auto& set = look.lighting[0];
        engine::Renderer::Current()->sky() = set.sky;
        auto& sun = world().CreateObject("sun");
        sun.transform().SetEulerAngles(set.sunEuler);
        auto& light = sun.AddComponent<engine::DirectionalLight>();
        light.color = set.sunColor;
        light.intensity = set.sunIntensity;
        light.ambient = set.ambient;
        const auto mats = stagelook::MakeSurfaceMaterials(league);
        auto& ground = world().CreateObject("ground");
        // One unit high and centred at -0.5, so its top is at y 0, where grounded figures have
        // their origin.
        ground.transform().SetPosition({0.f, -0.5f, 0.f});
        ground.transform().SetLocalScale({14.f, 1.f, 2.f});
        auto& gr = ground.AddComponent<engine::MeshRenderer>();
        gr.SetSharedMaterial(mats[0]);
        gr.material().tiling = {14.f * 0.2f, 0.2f};
        // A floating platform to hang from.
        auto& ledge = world().CreateObject("platform");
        ledge.transform().SetPosition({4.9f, 2.45f, 0.f});  // top at 2.6, left edge at 4.1
        ledge.transform().SetLocalScale({1.6f, 0.3f, 1.f});
        auto& lr = ledge.AddComponent<engine::MeshRenderer>();
        lr.SetSharedMaterial(mats[1]);
        lr.material().tiling = {0.16f, 0.1f};
    }

    // A model in a state, at x, facing right, held there by its parameter.
    PlayerCharacter& Model(FigureStyle style, int skin, const PoseShot& pose, float x,
                           glm::vec4 colour) {
        auto& holder = world().CreateObject("fighter");
        // A hanging fighter stands 1 m below the ledge top, as the fighter places itself.
        const bool hanging = std::string(pose.state) == "LedgeGrab";
        // LedgeGrab gets 1.6 (platform top 2.6 less 1), Idle and Aim 0, OnDashing and Knock 0.6,
        // which lifts them clear of the ground.
        holder.transform().SetPosition({x, hanging ? 1.6f : (pose.ground ? 0.f : 0.6f), 0.f});
        auto& root = PlayerCharacter::Build(world(), holder.transform(), style, skin);
        auto* model = root.GetComponent<PlayerCharacter>();
        model->SetColor(colour);
        model->FacingDirection({1.f, 0.f, 0.f});
        engine::Animator* a = model->animator();
        // The parameters are set before Play, so the first step already finds the conditions that
        // hold the state. No Player is added to the holder, so no fighter logic overwrites them.
        a->SetBool("IsGround", pose.ground);
        if (pose.param) a->SetBool(pose.param, true);
        a->Play(pose.state, 0.f);
        return *model;
    }

    // Steps `frames` frames and at least as much game time as they take at 60 fps: a fast
    // machine's frames are short real time, and the poses blend in over game time.
    engine::Image Draw(int frames) {
        // Both limits must be met. Draw(12) asks for 12 steps and 0.2 s of game time; with frames
        // of 5 ms that takes about 40 steps.
        const double until = engine_->time().time + frames / 60.0;
        for (int i = 0; i < frames || engine_->time().time < until; ++i) engine_->Step();
        return engine::Renderer::Current()->CaptureFrame();
    }

    // Belongs to the current world: SetUp points it at a new camera, and settings made on the old
    // one are lost.
    engine::Camera* camera_ = nullptr;
};

std::string StyleName(FigureStyle s) {
    switch (s) {
        case FigureStyle::Ninja:
            return "ninja";
        case FigureStyle::Robot:
            return "robot";
        default:
            return "stickman";
    }
}

// Pixels unlike the plain backdrop, as a box in pixel coordinates (bottom-up).
struct Box {
    // Starts inside out, so the first pixel found sets all four edges through min and max. With no
    // pixel found, width and height come out hugely negative, so check count before using them.
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
    int count = 0;
    // Both edges are inside the box: x0 = x1 = 10 is one pixel wide.
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
Box Silhouette(const engine::Image& img, int fromX, int toX, glm::ivec4 backdrop) {
    Box b;
    for (int y = 0; y < img.height; ++y)
        for (int x = std::max(0, fromX); x < std::min(img.width, toX); ++x) {
            const glm::ivec4 p = testsupport::PixelBottomUp(img, x, y);
            // The three channel differences are summed. Against grey 128, a pixel of 140, 140, 140
            // differs by 36 and passes for backdrop; 150, 128, 110 differs by 40 and counts as
            // figure.
            if (std::abs(p.r - backdrop.r) + std::abs(p.g - backdrop.g) +
                    std::abs(p.b - backdrop.b) <
                40)
                continue;
            b.x0 = std::min(b.x0, x);
            b.x1 = std::max(b.x1, x);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
            ++b.count;
        }
    return b;
}

TEST_F(FigureWindowTest, EveryCharacterAndSkinInItsFivePoses) {
    struct Look {
        FigureStyle style;
        int skin;
        int league;
    };
    const Look looks[] = {{FigureStyle::Stickman, 0, 1}, {FigureStyle::Stickman, 1, 4},
                          {FigureStyle::Ninja, 0, 7},    {FigureStyle::Ninja, 1, 8},
                          {FigureStyle::Robot, 0, 2},    {FigureStyle::Robot, 1, 6}};
    for (const Look& l : looks) {
        // gtest has already run SetUp once, and runs TearDown after the body, so tearing down
        // first keeps the calls paired, even when the assertion below leaves the loop early.
        TearDown();
        SetUp();
        Stage(l.league);
        // There are four fighter colours for five poses, so the hanging figure wears the first one
        // again.
        for (int i = 0; i < 5; ++i)
            Model(l.style, l.skin, kPoses[i], -4.f + i * 2.f, palette::FighterColor(i % 4, false));
        const engine::Image shot = Draw(12);
        const auto name = StyleName(l.style) + "_skin" + std::to_string(l.skin + 1) + ".png";
        ASSERT_TRUE(shot.SavePng(ShotDir() / name)) << name;
    }
}

TEST_F(FigureWindowTest, TrainingDummyBesideAFighter) {
    Stage(1);
    gameplay::PlayerDummy::Create(world(), {1.5f, 0.85f, 0.f});
    Model(FigureStyle::Stickman, 0, kPoses[0], -1.f, palette::kFighterColors[0]);
    const engine::Image shot = Draw(5);
    ASSERT_TRUE(shot.SavePng(ShotDir() / "dummy.png"));
    // The red target shows at the dummy's centre.
    const glm::vec3 s = camera_->WorldToScreenPoint({1.5f + 0.12f, 0.85f, -0.3f});
    const glm::ivec4 p = testsupport::PixelBottomUp(shot, int(s.x), int(s.y));
    // Red is compared with green rather than with a fixed shade, so the lighting may vary; a white
    // or grey spot has the two about equal and fails.
    EXPECT_GT(p.r, p.g + 60) << p.r << "," << p.g << "," << p.b;
}

TEST_F(FigureWindowTest, EffectsInAction) {
    Stage(4);
    // Stage must have run first, as it creates this object. Its ground is only a picture; the
    // fighters here have physics and need a collider on the ground layer to stand on.
    auto& ground = *world().Find("ground");
    ground.SetLayer(gameplay::Player::layer_ground);
    ground.AddComponent<engine::BoxCollider>();
    const auto fighter = [&](float x, int colour) -> gameplay::Player& {
        gameplay::Player& p = gameplay::CreatePlayer(world(), {.position = {x, 0.f, 0.f}});
        p.m_ModelBuilder = PlayerCharacter::Builder();
        p.gameObject().AddComponent<gameplay::PlayerEffect>();
        auto stickman = std::make_shared<gameplay::Character>();
        stickman->name = "Stickman";
        p.Init("fighter", stickman);
        p.SetColor(palette::FighterColor(colour, false), false);
        return p;
    };
    gameplay::Player& dasher = fighter(-5.f, 0);
    gameplay::Player& knocked = fighter(3.f, 1);
    gameplay::Player& aimer = fighter(0.5f, 2);
    Draw(15);
    // Keeps gravity and contacts from moving the body while the loop below places it by hand.
    dasher.rb().SetIsKinematic(true);
    // Frames under Xvfb are slow real time: keep the trail's points long enough to see.
    dasher.gameObject()
        .GetComponent<gameplay::PlayerEffect>()
        ->_dash->GetComponent<engine::TrailRenderer>()
        ->time = 3.f;
    // The events are raised directly, with no input or real hit behind them, so the picture
    // depends only on what listens to them.
    dasher.event_DashStart.Raise();
    knocked.event_KnockStart.Raise();
    aimer.event_AimingStart.Raise();
    for (int i = 0; i < 14; ++i) {
        // Goes from (-5, 0.3) to (-2.4, 1.08) in 14 small moves, with a frame drawn after each so
        // that the trail follows the path instead of one jump.
        dasher.transform().SetPosition({-5.f + i * 0.2f, 0.3f + i * 0.06f, 0.f});
        Draw(1);
    }
    auto& s = dasher.state();
    s.attackInfo = {{1.f, 0.2f, 0.f}, 20.f, 10.f, true, 0.3f};
    dasher.event_AttackHitTarget.Raise({-1.6f, 1.6f, 0.f});
    const engine::Image shot = Draw(3);
    ASSERT_TRUE(shot.SavePng(ShotDir() / "effects.png"));
    // The team-blue trail runs behind the dasher, over an orange sky that has no blue.
    const glm::vec3 a = camera_->WorldToScreenPoint({-3.6f, 1.8f, 0.f});
    // Corners a and b are lower left and upper right, and rows count from the bottom, so the loops
    // run upward. The box is about 39 by 28 pixels, some thousand in all, of which a narrow trail
    // needs to fill just over 20.
    const glm::vec3 b = camera_->WorldToScreenPoint({-2.9f, 2.3f, 0.f});
    int bluish = 0;
    for (int y = int(a.y); y <= int(b.y); ++y)
        for (int x = int(a.x); x <= int(b.x); ++x) {
            const glm::ivec4 p = testsupport::PixelBottomUp(shot, x, y);
            bluish += p.b > p.r + 10 ? 1 : 0;
        }
    EXPECT_GT(bluish, 20) << "a trail behind the dash";
}

TEST_F(FigureWindowTest, PosesReadAsWhatTheyAre) {
    camera_->clearFlags = engine::CameraClear::SolidColor;
    camera_->backgroundColor = {0.5f, 0.5f, 0.5f, 1.f};
    // The backdrop of 0.5 as a byte, 127.5 rounded up. Stage is not called, so there is no ground,
    // platform or sky for Silhouette to mistake for a figure.
    const glm::ivec4 grey(128, 128, 128, 255);
    std::array<Box, 5> boxes;
    for (int i = 0; i < 5; ++i)
        Model(FigureStyle::Stickman, 0, kPoses[i], -4.f + i * 2.f, palette::kFighterColors[0]);
    const engine::Image shot = Draw(15);
    for (int i = 0; i < 5; ++i) {
        const float x = -4.f + i * 2.f;
        // Each figure gets a strip 2 m wide. Neighbouring strips share an edge, and Silhouette
        // leaves out its right-hand column, so no pixel counts for two figures.
        const int left = static_cast<int>(camera_->WorldToScreenPoint({x - 1.f, 0.f, 0.f}).x);
        const int right = static_cast<int>(camera_->WorldToScreenPoint({x + 1.f, 0.f, 0.f}).x);
        boxes[i] = Silhouette(shot, left, right, grey);
        ASSERT_GT(boxes[i].count, 130) << kPoses[i].state << ": the figure is drawn";
    }
    const Box &idle = boxes[0], &aim = boxes[1], &dash = boxes[2], &ledge = boxes[4];
    // Whole-number arithmetic: a width of 41 gives 61, so the height must be at least 62.
    EXPECT_GT(idle.height(), idle.width() * 3 / 2) << "standing is tall and narrow";
    EXPECT_LT(aim.height(), idle.height()) << "aiming crouches";
    EXPECT_GT(dash.width(), dash.height()) << "dashing stretches out flat";
    // Hanging: arms reach above the head, so the figure is taller than when standing, and
    // its hands are about at the ledge, 1 m above the fighter's origin (1.6 + 1).
    EXPECT_GT(ledge.height(), idle.height());
    const float handsY = camera_->WorldToScreenPoint({4.f, 2.6f, 0.f}).y;
    // The box's top row and the projected height both count upward from the bottom. Ten pixels are
    // about 0.18 m at this distance.
    EXPECT_NEAR(ledge.y1, handsY, 10.f) << "the hands hold the ledge";
}

TEST_F(FigureWindowTest, FourFightersStayApartInBothPalettes) {
    camera_->clearFlags = engine::CameraClear::SolidColor;
    camera_->backgroundColor = {0.5f, 0.5f, 0.5f, 1.f};
    for (bool safe : {false, true}) {
        TearDown();
        SetUp();
        // Set after SetUp because the camera is new in each round.
        camera_->clearFlags = engine::CameraClear::SolidColor;
        camera_->backgroundColor = {0.5f, 0.5f, 0.5f, 1.f};
        auto& sun = world().CreateObject("sun");
        sun.transform().SetEulerAngles({50.f, 30.f, 0.f});
        sun.AddComponent<engine::DirectionalLight>();
        for (int i = 0; i < 4; ++i)
            Model(FigureStyle::Stickman, 0, kPoses[0], -3.f + i * 2.f,
                  palette::FighterColor(i, safe));
        const engine::Image shot = Draw(10);
        ASSERT_TRUE(shot.SavePng(ShotDir() / (safe ? "fighters_safe.png" : "fighters.png")));
        // Each fighter's colour, read at the middle of its head.
        std::array<glm::ivec4, 4> chest;
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 s = camera_->WorldToScreenPoint({-2.85f + i * 2.f, 1.44f, 0.f});
            chest[i] = testsupport::PixelBottomUp(shot, int(s.x), int(s.y));
            // Guards the comparison below: a probe that misses its figure reads the grey backdrop
            // and is reported here by number.
            EXPECT_GT(std::abs(chest[i].r - 128) + std::abs(chest[i].g - 128) +
                          std::abs(chest[i].b - 128),
                      60)
                << "fighter " << i << " is under the probe";
        }
        // Starting b above a takes each of the six pairs once and never a fighter with itself.
        for (int a = 0; a < 4; ++a)
            for (int b = a + 1; b < 4; ++b) {
                const glm::ivec4 d = glm::abs(chest[a] - chest[b]);
                EXPECT_GT(d.r + d.g + d.b, 90)
                    << "fighters " << a << " and " << b << (safe ? " (colour-blind safe)" : "");
            }
    }
}

TEST_F(FigureWindowTest, LeagueStagesClimbFromWoodToTheStars) {
    // All ten leagues side by side in one picture (5 x 2, a fifth of the size each).
    engine::Image sheet;
    sheet.width = kW;
    // Two rows of 72 pixels, 144 in all; each row holds five cells 128 wide.
    sheet.height = kH * 2 / 5;
    sheet.pixels.assign(size_t(sheet.width) * sheet.height * 4, 0);
    std::array<float, stagelook::kLeagueCount> sky{};
    for (int league = 1; league <= stagelook::kLeagueCount; ++league) {
        TearDown();
        SetUp();
        camera_->transform().SetPosition({0.f, 2.f, -9.f});
        // Tilted up by 8 degrees, so the pixel read near the top edge is sky.
        camera_->transform().SetEulerAngles({-8.f, 0.f, 0.f});
        Stage(league);
        Model(FigureStyle::Stickman, 0, kPoses[0], 0.f, palette::kFighterColors[0]);
        const engine::Image shot = Draw(3);
        const glm::ivec4 top = testsupport::PixelBottomUp(shot, kW / 2, kH - 5);
        sky[league - 1] = float(top.r + top.g + top.b);
        // League 7 has index 6: column 1, row 1, so its cell starts at 128, 72.
        const int ox = ((league - 1) % 5) * (kW / 5), oy = ((league - 1) / 5) * (kH / 5);
        // Shrinks by taking every fifth pixel of every fifth row, without averaging. The last one
        // read is at 635, 355, inside the shot.
        for (int y = 0; y < kH / 5; ++y)
            for (int x = 0; x < kW / 5; ++x)
                for (int c = 0; c < 4; ++c)
                    sheet.pixels[(size_t(oy + y) * sheet.width + ox + x) * 4 + c] =
                        shot.pixels[(size_t(y * 5) * shot.width + x * 5) * 4 + c];
    }
    ASSERT_TRUE(sheet.SavePng(ShotDir() / "leagues.png"));
    // The sky overhead ends far darker than it starts: the top leagues are night and space.
    EXPECT_LT(sky[9], sky[0] * 0.3f);
    // Indexes are league less one, so this sets league 9 against league 3: a sum of 600 there
    // allows less than 180 here.
    EXPECT_LT(sky[8], sky[2] * 0.3f);
}

}  // namespace
