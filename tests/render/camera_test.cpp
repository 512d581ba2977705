// Camera conversions between world, screen and viewport points, headless.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "tests/support/headless.h"

namespace {

using testsupport::HeadlessTest;

// Tolerance for world and viewport values; pixel positions get the looser 0.01.
constexpr float kEps = 1e-3f;

// Compares axis by axis, so a failure shows which coordinate is off and by how much.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what) {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

class CameraTest : public HeadlessTest {
  protected:
    // With zero angles the camera looks along +z, so one at z = -10 sees the origin 10 units
    // ahead. Each call adds another camera to the world.
    engine::Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = {}, float fov = 60.f) {
        auto& go = world().CreateObject("cam");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        auto& cam = go.AddComponent<engine::Camera>();
        cam.fieldOfView = fov;
        return cam;
    }
    // The size goes in through Input, which is where a camera without a window takes it from.
    void SetScreen(glm::vec2 size) { engine::Input::Current()->SetScreenSize(size); }
};

TEST_F(CameraTest, PointsAheadProjectWithXRightAndYUp) {
    SetScreen({800.f, 600.f});
    auto& cam = MakeCamera({0.f, 0.f, -10.f});
    const float edge = 10.f * std::tan(glm::radians(30.f));  // half the view height at 10 m
    struct Case {
        glm::vec3 world;
        glm::vec3 screen;
    };
    // Screen y grows upwards from 0 at the bottom, and z is the distance along the view. The
    // fourth case widens the half height of 5.77 by 800/600 to 7.70, which lands on the right edge
    // at x = 800.
    const Case cases[] = {
        {{0.f, 0.f, 0.f}, {400.f, 300.f, 10.f}},
        {{0.f, edge, 0.f}, {400.f, 600.f, 10.f}},
        {{0.f, -edge, 0.f}, {400.f, 0.f, 10.f}},
        {{edge * 800.f / 600.f, 0.f, 0.f}, {800.f, 300.f, 10.f}},
        {{0.f, 0.f, 10.f}, {400.f, 300.f, 20.f}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, 0.01f, "screen");
        // Dividing by 1 in z keeps the depth in world units; only x and y are scaled to the 0 to 1
        // range.
        ExpectNear(cam.WorldToViewportPoint(c.world), c.screen / glm::vec3(800.f, 600.f, 1.f), kEps,
                   "viewport");
    }
}

TEST_F(CameraTest, ScreenAndViewportRoundTripsForAnyPose) {
    SetScreen({1280.f, 720.f});
    struct Pose {
        glm::vec3 position, euler;
        float fov;
    };
    // The last pose is turned 180 degrees at z = 8, so it looks back at the same points from the
    // other side.
    const Pose poses[] = {
        {{0.f, 0.f, -20.f}, {0.f, 0.f, 0.f}, 60.f},
        {{3.f, 5.f, -12.f}, {15.f, -20.f, 0.f}, 40.f},
        {{-4.f, 1.f, 8.f}, {0.f, 180.f, 10.f}, 90.f},
    };
    const glm::vec3 points[] = {{0.f, 0.f, 0.f}, {2.5f, -1.f, 0.5f}, {-6.f, 3.f, -1.f}};
    for (const Pose& pose : poses) {
        auto& cam = MakeCamera(pose.position, pose.euler, pose.fov);
        for (const glm::vec3& p : points) {
            const glm::vec3 screen = cam.WorldToScreenPoint(p);
            ASSERT_GT(screen.z, 0.f) << "test points are in front";
            ExpectNear(cam.ScreenToWorldPoint(screen), p, kEps, "world -> screen -> world");
            ExpectNear(cam.ViewportToWorldPoint(cam.WorldToViewportPoint(p)), p, kEps,
                       "world -> viewport -> world");
            // The screen ray through the point's pixel passes through the point.
            const engine::Ray ray = cam.ScreenPointToRay(glm::vec2(screen));
            EXPECT_NEAR(glm::length(ray.direction), 1.f, kEps);
            // This dot product is a distance along the ray only because the direction has unit
            // length, as checked just above.
            const float along = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, kEps, "on the ray");
            const glm::vec3 fromCam = ray.origin - pose.position;
            // The offset is projected on the forward axis because a ray away from the centre
            // starts further from the camera than the near distance.
            EXPECT_NEAR(glm::dot(fromCam, cam.transform().forward()), cam.nearClipPlane, kEps)
                << "the ray starts on the near plane";
        }
        // The step lets the destruction take effect, so cameras do not pile up from pose to pose.
        world().Destroy(cam.gameObject());
        eng().Step();
    }
}

TEST_F(CameraTest, ScreenSizeFollowsTheInputHeadless) {
    auto& cam = MakeCamera({0.f, 0.f, -10.f});
    // Set after the camera was made, so the camera has to read the size live and not keep a copy
    // from its creation.
    SetScreen({1000.f, 500.f});
    EXPECT_EQ(cam.pixelSize(), glm::ivec2(1000, 500));
    EXPECT_FLOAT_EQ(cam.aspect(), 2.f);
    ExpectNear(cam.WorldToScreenPoint({0.f, 0.f, 0.f}), {500.f, 250.f, 10.f}, 0.01f, "centre");
    SetScreen({0.f, 0.f});  // a degenerate size must not divide by zero
    EXPECT_EQ(cam.pixelSize(), glm::ivec2(1, 1));
    EXPECT_TRUE(std::isfinite(cam.WorldToScreenPoint({1.f, 1.f, 0.f}).x));
}

TEST_F(CameraTest, PointOnTheCameraPlaneStaysFinite) {
    auto& cam = MakeCamera({0.f, 0.f, -10.f});
    // The point has the camera's own depth, where the perspective divide would be by zero.
    const glm::vec3 s = cam.WorldToScreenPoint({1.f, 0.f, -10.f});
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
    EXPECT_NEAR(s.z, 0.f, kEps);
    EXPECT_LT(cam.WorldToScreenPoint({0.f, 0.f, -20.f}).z, 0.f) << "behind: negative depth";
}

struct MainCase {
    const char* name;
    bool installPlatform;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MainCase. Without it the parameter would be printed as raw bytes.
void PrintTo(const MainCase& c, std::ostream* os) {
    *os << c.name;
}

class CameraMainTest : public HeadlessTest, public ::testing::WithParamInterface<MainCase> {
  protected:
    // Replaces the base set-up, so the engine starts with the case's platform setting.
    void SetUp() override {
        engine::EngineConfig config;
        config.installPlatform = GetParam().installPlatform;
        StartEngine(config);
    }
};

TEST_P(CameraMainTest, PrefersTheEnabledMainCameraTagThenAnyCamera) {
    EXPECT_EQ(engine::Camera::main(), nullptr);
    auto& plain = world().CreateObject("plain").AddComponent<engine::Camera>();
    EXPECT_EQ(engine::Camera::main(), &plain);
    auto& tagged = world().CreateObject("tagged");
    tagged.SetTag("MainCamera");
    auto& main = tagged.AddComponent<engine::Camera>();
    // The tagged camera wins although the plain one was created first.
    EXPECT_EQ(engine::Camera::main(), &main);
    // Disabling the component and, below, deactivating its object must each take the tagged camera
    // out of the choice, leaving the plain one as fallback.
    main.SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), &plain);
    main.SetEnabled(true);
    tagged.SetActive(false);
    EXPECT_EQ(engine::Camera::main(), &plain);
    tagged.SetActive(true);
    world().Destroy(tagged);
    eng().Step();
    EXPECT_EQ(engine::Camera::main(), &plain);
}

// Both set-ups must give the same answers, so the choice of main camera cannot depend on a
// renderer being present. The lambda turns each case's name into the test suffix, which must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(WithAndWithoutRenderer, CameraMainTest,
                         ::testing::Values(MainCase{"Renderer", true},
                                           MainCase{"NoPlatform", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
