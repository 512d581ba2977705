// The mesh pass's savings must not show: small round meshes drawn coarser keep their
// outline, meshes reaching into the view from outside are kept, the sky stays under every
// opaque mesh, and grouping opaque draws keeps a renderer's later material slots on top.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "tests/support/window_test.h"

namespace {

using engine::Image;
using testsupport::PixelBottomUp;
using testsupport::WindowTest;

int Distance(const glm::ivec4& a, const glm::vec4& b) {
    const glm::ivec4 e(b * 255.f + 0.5f);
    return std::abs(a.r - e.r) + std::abs(a.g - e.g) + std::abs(a.b - e.b);
}

class MeshPassTest : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (HasFatalFailure()) return;
        auto& go = world().CreateObject("Main Camera");
        go.transform().SetPosition({0.f, 0.f, -10.f});
        camera = &go.AddComponent<engine::Camera>();
        camera->clearFlags = engine::CameraClear::SolidColor;
        camera->backgroundColor = kBackdrop;
    }

    engine::MeshRenderer& Add(engine::PrimitiveType mesh, glm::vec3 at, glm::vec3 scale,
                              std::vector<engine::MaterialPtr> materials) {
        auto& go = world().CreateObject("mesh");
        go.transform().SetPosition(at);
        go.transform().SetLocalScale(scale);
        auto& mr = go.AddComponent<engine::MeshRenderer>();
        mr.mesh = mesh;
        mr.SetSharedMaterials(std::move(materials));
        return mr;
    }

    static engine::MaterialPtr Unlit(glm::vec4 colour) {
        auto m = engine::Material::Create(colour);
        m->lit = false;
        return m;
    }

    static constexpr glm::vec4 kBackdrop{0.f, 0.f, 0.f, 1.f};
    engine::Camera* camera = nullptr;
};

// A sphere a few pixels wide: every pixel whose centre lies clearly inside its outline
// is drawn, and none clearly outside, whatever mesh the renderer picked for it.
TEST_F(MeshPassTest, SmallSpheresKeepTheirRoundOutline) {
    const glm::vec4 white(1.f);
    for (float diameter : {0.35f, 0.8f, 1.4f, 3.f}) {
        SCOPED_TRACE("diameter " + std::to_string(diameter));
        auto& sphere = Add(engine::PrimitiveType::Sphere, {0.f, 0.f, 0.f}, glm::vec3(diameter),
                           {Unlit(white)});
        const Image img = DrawFrame();
        // The outline of a sphere of radius R seen from distance d is a circle of angular
        // radius asin(R / d) about the centre.
        const float R = diameter * 0.5f, d = 10.f;
        const float f = 0.5f * kHeight / std::tan(camera->fieldOfView * 0.5f * 3.14159265f / 180.f);
        const float r = f * std::tan(std::asin(R / d));
        const glm::vec3 c = camera->WorldToScreenPoint({0.f, 0.f, 0.f});
        int inside = 0, wrong = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float dist = std::hypot(x + 0.5f - c.x, y + 0.5f - c.y);
                const bool lit = Distance(PixelBottomUp(img, x, y), white) < 30;
                if (dist < r - 0.5f) {
                    ++inside;
                    if (!lit) ++wrong;
                } else if (dist > r + 0.5f && lit) {
                    ++wrong;
                }
            }
        EXPECT_GT(inside, 0);
        EXPECT_EQ(wrong, 0) << "outline radius " << r << " px";
        world().Destroy(sphere.gameObject());
        eng().Step();
    }
}

// The view's edges: a box mostly outside still shows its part inside, at both sides.
TEST_F(MeshPassTest, MeshReachingInFromOutsideTheViewIsDrawn) {
    const glm::vec4 green(0.f, 1.f, 0.f, 1.f);
    const glm::vec3 edge = camera->ScreenToWorldPoint({0.f, kHeight / 2.f, 10.f});
    Add(engine::PrimitiveType::Box, {edge.x - 0.9f, 0.f, 0.f}, glm::vec3(2.f), {Unlit(green)});
    Add(engine::PrimitiveType::Box, {-edge.x + 0.9f, 0.f, 0.f}, glm::vec3(2.f), {Unlit(green)});
    const Image img = DrawFrame();
    EXPECT_LT(Distance(PixelBottomUp(img, 1, kHeight / 2), green), 6);
    EXPECT_LT(Distance(PixelBottomUp(img, kWidth - 2, kHeight / 2), green), 6);
    EXPECT_LT(Distance(PixelBottomUp(img, kWidth / 2, kHeight / 2), kBackdrop), 6);
}

// The sky stays under opaque meshes, also under one drawn without the depth test (which
// leaves no depth behind).
TEST_F(MeshPassTest, SkyFillsAroundOpaqueMeshesWhateverTheirDepthTest) {
    camera->clearFlags = engine::CameraClear::Sky;
    renderer().sky() = engine::Sky{};
    const glm::vec4 red(1.f, 0.f, 0.f, 1.f), blue(0.f, 0.f, 1.f, 1.f);
    Add(engine::PrimitiveType::Box, {-2.f, 0.f, 0.f}, glm::vec3(1.f), {Unlit(red)});
    auto plain = Unlit(blue);
    plain->depthTest = engine::CompareFunction::Disabled;
    Add(engine::PrimitiveType::Box, {2.f, 0.f, 0.f}, glm::vec3(1.f), {plain});
    const Image img = DrawFrame();
    const glm::vec3 left = camera->WorldToScreenPoint({-2.f, 0.f, 0.f});
    const glm::vec3 right = camera->WorldToScreenPoint({2.f, 0.f, 0.f});
    EXPECT_LT(Distance(PixelBottomUp(img, static_cast<int>(left.x), static_cast<int>(left.y)), red),
              6);
    EXPECT_LT(
        Distance(PixelBottomUp(img, static_cast<int>(right.x), static_cast<int>(right.y)), blue),
        6);
    const glm::ivec4 between = PixelBottomUp(img, kWidth / 2, kHeight - 4);
    EXPECT_GT(Distance(between, red), 60) << "sky above";
    EXPECT_GT(Distance(between, blue), 60) << "sky above";
}

// A renderer's second material draws over its first even when another renderer shares
// either one: grouping by material must not reorder one renderer's slots.
TEST_F(MeshPassTest, LaterMaterialSlotStaysOnTopWhenMaterialsAreShared) {
    const auto red = Unlit({1.f, 0.f, 0.f, 1.f});
    const auto blue = Unlit({0.f, 0.f, 1.f, 1.f});
    for (bool blueOnTop : {true, false}) {
        SCOPED_TRACE(blueOnTop ? "red then blue" : "blue then red");
        const auto& top = blueOnTop ? blue : red;
        const auto& under = blueOnTop ? red : blue;
        // Others sharing the top material, made first, so grouping meets it first.
        auto& a = Add(engine::PrimitiveType::Box, {-3.f, 0.f, 0.f}, glm::vec3(1.f), {top});
        auto& b = Add(engine::PrimitiveType::Box, {0.f, 0.f, 0.f}, glm::vec3(2.f), {under, top});
        auto& c = Add(engine::PrimitiveType::Box, {3.f, 0.f, 0.f}, glm::vec3(1.f), {under});
        const Image img = DrawFrame();
        EXPECT_LT(Distance(PixelBottomUp(img, kWidth / 2, kHeight / 2), top->color), 6);
        for (auto* mr : {&a, &b, &c}) world().Destroy(mr->gameObject());
        eng().Step();
    }
}

}  // namespace
