// Stage layout: the tutorial stage, start and respawn points and facing, the ground's size
// and ledge markers, surface materials and their tiling, and the lighting pick.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "battle/game_play.h"
#include "battle/game_stage.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "stage/stage_ground.h"
#include "stage/stage_layers.h"
#include "stage/stage_lighting.h"
#include "stage/stage_platform.h"
#include "stage/stage_platform_moving.h"
#include "tests/stage/stage_fixture.h"
#include "tests/support/log_capture.h"

namespace {

using gameplay::GameStage;
using gameplay::StageGround;
using gameplay::StagePlatform;

// Builds stages and single surfaces through the shared fixture and compares their geometry,
// materials and lighting with values worked out from the same sizes and tables. Most stage tests
// set the leagues first, then build, then read the result, because a build draws on the leagues
// and the random stream. Tests that build in a loop dispose of each stage before the next, since a
// scene holds one GameStage and a further Create hands back the existing one. Ground, platform and
// lighting tests skip the stage and create their object directly.
class StageLayoutTest : public stage_test::StageTest {};

// Gives null when the model, its renderer or its shared material is absent. The shared material is
// tested before material() is asked for, and what comes back is the surface's own material, whose
// tiling can differ from the shared one.
engine::Material* ModelMaterial(engine::Transform* model) {
    auto* r = model ? model->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    return r && r->sharedMaterial() ? &r->material() : nullptr;
}

TEST_F(StageLayoutTest, TutorialStartsAtTheGroundsFourPointsInOrderWithNothingAdded) {
    SetLeagues(9, 9);
    // The flag has to be set before the first start position is requested, because that request
    // triggers the build and the choice between the tutorial and the generated layout.
    gameplay::GamePlayManager::isTutorial = true;
    GameStage& s = GameStage::Create(world(), random, gameplay::stage_scene::PlainLook());
    const glm::vec3 first = s.GetPlayerStartPosition(0);  // builds on request
    EXPECT_TRUE(s.ready());
    EXPECT_FALSE(s._generate->activeSelf());
    EXPECT_TRUE(s._tutorial->activeSelf());
    ASSERT_EQ(s.startPoints().size(), 4u);
    // A quarter of the width places the points at the middles of four equal slices. A width of 24
    // would give q = 6 and x values -3, 3, -9 and 9, the inner pair first.
    const float q = gameplay::stage_scene::kTutorialGroundWidth / 4.f;
    const float y = s.ground()->position().y + 1.5f;
    const glm::vec3 want[] = {
        {-0.5f * q, y, 0}, {0.5f * q, y, 0}, {-1.5f * q, y, 0}, {1.5f * q, y, 0}};
    // Compared by index and without tolerance: unlike a generated stage, the tutorial must keep
    // this order, since players 0 and 1 take the first two entries.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.startPoints()[i], want[i]) << i;
    EXPECT_EQ(first, want[0]) << "the human starts at the inner left point";
    EXPECT_EQ(s.GetPlayerStartPosition(1), want[1]) << "the tutor at the inner right one";
    EXPECT_TRUE(s.placedTraps().empty());
    EXPECT_EQ(s.wind(), nullptr);
    ASSERT_NE(s._platforms.Get(), nullptr);
    EXPECT_EQ(s._platforms->childCount(), gameplay::stage_scene::TutorialPlatforms().size());
    // A few frames let components start, so a platform that switched itself off or began to move
    // would show up below.
    eng().RunFrames(3);
    for (engine::Transform* p : s._platforms->children()) {
        EXPECT_TRUE(p->gameObject().activeSelf());
        EXPECT_EQ(p->gameObject().GetComponent<gameplay::Stage_PlatformMoving>(), nullptr);
    }
    EXPECT_EQ(s.startPoints().size(), 4u) << "a second build request adds nothing";
}

TEST_F(StageLayoutTest, GroundStartPointsSitAroundTheCentreAndFaceIt) {
    SetLeagues(1, 1);
    GameStage& s = Build(1);
    const float q = s.groundSize() / 4.f;
    const float y = s.ground()->position().y + 1.5f;
    std::vector<float> xs;
    for (const glm::vec3& p : s.startPoints()) {
        EXPECT_EQ(p.z, 0.f);
        // A generated stage may also have start points on platforms. Only those exactly 1.5 above
        // the ground's position are kept, which leaves the four ground points whatever platforms
        // were drawn.
        if (p.y == y) xs.push_back(p.x);
    }
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_FLOAT_EQ(xs[0], -1.5f * q);
    EXPECT_FLOAT_EQ(xs[1], -0.5f * q);
    EXPECT_FLOAT_EQ(xs[2], 0.5f * q);
    EXPECT_FLOAT_EQ(xs[3], 1.5f * q);

    // Fighters placed at these points face the centre (the battle turns them).
    for (const glm::vec3& p : s.startPoints()) {
        // Facing is purely horizontal. A point at x = -9 must face right, so f.x * p.x is
        // negative; a point at exactly x = 0 has no side to turn to, and right is the fixed
        // choice.
        const glm::vec3 f = gameplay::GamePlay::StartFacing(p);
        EXPECT_EQ(f.y, 0.f);
        EXPECT_EQ(f.z, 0.f);
        if (p.x == 0.f) {
            EXPECT_GT(f.x, 0.f);
        } else {
            EXPECT_LT(f.x * p.x, 0.f) << p.x;
        }
    }
}

TEST_F(StageLayoutTest, PlatformStartPointsSitJustAboveTheirTopsAndTypeFourHasNoGround) {
    SetLeagues(4, 4);
    // The platform count is drawn anew for each build, so several stages are checked against the
    // range of 5 to 7.
    for (int i = 0; i < 8; ++i) {
        GameStage& s = Build(4);
        EXPECT_FALSE(s.ground()->gameObject().activeSelf());
        EXPECT_EQ(s.groundSize(), 0.f);
        const size_t n = s.startPoints().size();
        EXPECT_GE(n, 5u);
        EXPECT_LE(n, 7u);
        for (const glm::vec3& p : s.startPoints()) {
            bool onTop = false;
            // Each start point must match some active platform: 0.25 above the platform's
            // position, whatever its thickness. Inactive slots don't count, so a point over a
            // hidden platform fails.
            for (engine::Transform* c : s._platforms->children())
                onTop |= c->gameObject().activeSelf() &&
                         glm::length(p - (c->position() + glm::vec3(0, 0.25f, 0))) < 1e-5f;
            EXPECT_TRUE(onTop) << p.x << "," << p.y;
        }
        // The next Build would otherwise meet the stage still in the scene.
        Dispose(s);
    }
}

TEST_F(StageLayoutTest, FourCandidatesAreAllUsedInShuffledOrder) {
    SetLeagues(1, 1);
    std::vector<std::vector<glm::vec3>> orders;
    for (int i = 0; i < 30 && orders.size() < 2; ++i) {
        GameStage& s = Build(1);
        // Platforms add start points of their own, so only stages with exactly four are compared;
        // any difference between two of them then comes from the shuffle alone.
        if (s.startPoints().size() == 4) {
            std::vector<glm::vec3> pts = s.startPoints();
            // The first order is stored as it is, and a second only if it differs. The loop ends
            // as soon as two orders are known, or after 30 builds.
            if (orders.empty() || pts != orders.front()) orders.push_back(pts);
            std::vector<float> xs;
            for (auto& p : pts) xs.push_back(p.x);
            // Sorting removes the shuffle again, so the outermost points can be checked by
            // position.
            std::sort(xs.begin(), xs.end());
            const float q = s.groundSize() / 4.f;
            EXPECT_FLOAT_EQ(xs[0], -1.5f * q);
            EXPECT_FLOAT_EQ(xs[3], 1.5f * q);
        }
        Dispose(s);
    }
    EXPECT_EQ(orders.size(), 2u) << "two stages without platforms in different orders";
}

TEST_F(StageLayoutTest, RespawnsDropInAboveOneOfTheFirstFourStartPoints) {
    SetLeagues(9, 9);
    GameStage& s = Build(3);
    // With a fifth point present, the test can tell a draw from the first four apart from a draw
    // over the whole list.
    ASSERT_GT(s.startPoints().size(), 4u);
    std::vector<int> hits(4, 0);
    for (int i = 0; i < 400; ++i) {
        const glm::vec3 r = s.GetRandomRespawnPosition();
        // Stays -1 when the respawn is not 10 units above one of the first four points and within
        // 1 unit of it sideways, which ends the test at once.
        int k = -1;
        for (int j = 0; j < 4; ++j) {
            const glm::vec3 p = s.startPoints()[j];
            if (std::abs(r.y - (p.y + 10.f)) < 1e-4f && std::abs(r.x - p.x) <= 1.f && r.z == p.z)
                k = j;
        }
        ASSERT_GE(k, 0) << r.x << "," << r.y;
        ++hits[k];
    }
    // An even draw gives about 100 hits per point over 400 tries, so 50 leaves ample room for
    // chance while still catching a point that is rarely used.
    for (int j = 0; j < 4; ++j) EXPECT_GT(hits[j], 50) << j;
}

TEST_F(StageLayoutTest, StartRequestsPastTheEndReuseAPointWithAWarning) {
    SetLeagues(1, 1);
    GameStage& s = Build(1);
    const size_t n = s.startPoints().size();
    testsupport::LogCapture log;
    // Indexes wrap round in both directions: with four points, 4 gives entry 0 and -1 gives entry
    // 3. Each of the two requests logs its own warning.
    EXPECT_EQ(s.GetPlayerStartPosition(static_cast<int>(n)), s.startPoints()[0]);
    EXPECT_EQ(s.GetPlayerStartPosition(-1), s.startPoints()[n - 1]);
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "no start point"), 2);
}

TEST_F(StageLayoutTest, GroundResizeMovesLedgesAndColliderWithIt) {
    StageGround& g = StageGround::Create(world(), nullptr, {24, 2, 3});
    // Only the width changes on resize; the height of 2 and depth of 3 must survive it. The ledges
    // are children at half the width, so going from 24 to 30 moves them from 12 to 15 units off
    // centre.
    g.SetSize(30.f);
    EXPECT_EQ(g._ledgeLeft->localPosition(), glm::vec3(-15, 0, 0));
    EXPECT_EQ(g._ledgeRight->localPosition(), glm::vec3(15, 0, 0));
    EXPECT_EQ(g.size(), glm::vec3(30, 2, 3));
    EXPECT_EQ(g._model->localScale(), glm::vec3(30, 2, 3));
    EXPECT_EQ(g.gameObject().layer(), gameplay::stage_layers::kLayerGround);
    EXPECT_TRUE(g.gameObject().CompareTag("Ground"));
    EXPECT_TRUE(g._ledgeLeft->gameObject().CompareTag("Ledge"));
    EXPECT_TRUE(g._ledgeRight->gameObject().CompareTag("Ledge"));
}

TEST_F(StageLayoutTest, MaterialsTileByModelSizeWithoutTouchingOtherSurfaces) {
    auto shared = gameplay::stage_scene::PlainLook().materials.front();
    StageGround& wide = StageGround::Create(world(), nullptr, {30, 2, 3});
    StageGround& narrow = StageGround::Create(world(), nullptr, {10, 2, 3});
    StagePlatform& plat = StagePlatform::Create(world(), nullptr, "p", {}, {4, 0.5f, 3});
    // All three surfaces receive the same material. If tiling were written into it directly, the
    // last call would change the look of the earlier surfaces.
    wide.SetMaterial(shared);
    narrow.SetMaterial(shared);
    plat.SetMaterial(shared);
    // Ground repeats the texture 0.2 times per unit, so 30 by 2 gives 6 by 0.4. Platforms use 0.1,
    // so 4 by 0.5 gives 0.4 by 0.05.
    EXPECT_EQ(ModelMaterial(wide._model.Get())->tiling, glm::vec2(30 * 0.2f, 2 * 0.2f));
    EXPECT_EQ(ModelMaterial(narrow._model.Get())->tiling, glm::vec2(10 * 0.2f, 2 * 0.2f));
    EXPECT_EQ(ModelMaterial(plat._model.Get())->tiling, glm::vec2(4 * 0.1f, 0.5f * 0.1f));
    // A platform moves to the carrier layer only once it is given movement.
    EXPECT_EQ(plat.gameObject().layer(), gameplay::stage_layers::kLayerGround)
        << "still: fixed ground";
    EXPECT_EQ(ModelMaterial(wide._model.Get())->texture, shared->texture);
    EXPECT_EQ(shared->tiling, glm::vec2(1.f)) << "the shared material stays as it was";
}

TEST_F(StageLayoutTest, GeneratedStageUsesOneMaterialForGroundAndEveryActivePlatform) {
    SetLeagues(6, 6);
    GameStage& s = Build(3);
    const engine::Material* ground = ModelMaterial(s.ground()->_model.Get());
    ASSERT_NE(ground, nullptr);
    for (engine::Transform* c : s._platforms->children()) {
        if (!c->gameObject().activeSelf()) continue;
        const auto* p = c->gameObject().GetComponent<StagePlatform>();
        const engine::Material* m = ModelMaterial(p->model());
        ASSERT_NE(m, nullptr);
        // Colour and texture are compared instead of the material's address, because each surface
        // holds its own copy with its own tiling.
        EXPECT_EQ(m->color, ground->color);
        EXPECT_EQ(m->texture, ground->texture);
    }
}

TEST_F(StageLayoutTest, LightingTurnsOnOneLightAndItsSky) {
    gameplay::stage_scene::Look look = gameplay::stage_scene::PlainLook();
    // With a single entry, the check that exactly one light is on would prove nothing.
    ASSERT_GE(look.lighting.size(), 2u);
    std::vector<int> picked(look.lighting.size(), 0);
    for (int i = 0; i < 40; ++i) {
        gameplay::StageLighting& l =
            gameplay::stage_scene::CreateLighting(world(), nullptr, look.lighting);
        const int k = l.Apply(random);
        ASSERT_GE(k, 0);
        ++picked[k];
        int on = 0;
        // Counts the active lights over all settings; together with the next check on entry k,
        // this shows that the picked light is on and every other one is off.
        for (const auto& e : l._enviromentalSettings) on += e.DirectionalLight->activeSelf();
        EXPECT_EQ(on, 1);
        EXPECT_TRUE(l._enviromentalSettings[k].DirectionalLight->activeSelf());
        // The sky belongs to the current renderer, not to the lighting object, so it has to be
        // read there.
        EXPECT_EQ(engine::Renderer::Current()->sky().topColor, look.lighting[k].sky.topColor);
        world().Destroy(l.gameObject());
        eng().Step();
    }
    for (int n : picked) EXPECT_GT(n, 5);
}

}  // namespace

namespace {

TEST_F(StageLayoutTest, OneStagePerScene) {
    SetLeagues(2, 2);
    GameStage& first = Build(1);
    // Taken before the second Create, so that a fresh lighting pick by that call could be noticed.
    const glm::vec4 sky = engine::Renderer::Current()->sky().topColor;
    testsupport::LogCapture log;
    EXPECT_EQ(&GameStage::Create(world(), random, gameplay::stage_scene::PlainLook()), &first);
    EXPECT_TRUE(log.HasWarning("second GameStage"));
    EXPECT_EQ(engine::Renderer::Current()->sky().topColor, sky) << "the lighting stays";

    // A copy made some other way removes itself when it wakes.
    engine::GameObject& copy = world().CreateObject("copy");
    // A handle is used because the component is expected to be gone after the step; it then tests
    // false, where a plain reference would dangle.
    engine::Handle<GameStage> second(&copy.AddComponent<GameStage>());
    eng().Step();
    EXPECT_EQ(GameStage::Instance(), &first);
    EXPECT_FALSE(second);
}

}  // namespace
