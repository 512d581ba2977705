// The view volume test the renderer skips unseen meshes with: what is in front of the
// camera stays, what lies wholly outside a side, behind or past the far plane goes.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/frustum.h"
#include "engine/render/mesh.h"

namespace {

// A camera at the origin looking down -z, 60 degrees high, 16:9, 0.3 to 100.
engine::Frustum View() {
    return engine::Frustum(glm::perspective(glm::radians(60.f), 16.f / 9.f, 0.3f, 100.f));
}

TEST(FrustumTest, KeepsSpheresThatReachIntoTheViewAndDropsTheRest) {
    struct Case {
        glm::vec3 centre;
        float radius;
        bool shown;
        const char* what;
    };
    // At 10 m the view reaches tan(30) * 10 = 5.77 m up and 10.26 m to the side.
    const Case cases[] = {
        {{0.f, 0.f, -10.f}, 0.5f, true, "straight ahead"},
        {{0.f, 0.f, 10.f}, 0.5f, false, "behind"},
        {{0.f, 0.f, -0.1f}, 0.5f, true, "around the eye, across the near plane"},
        {{0.f, 0.f, -150.f}, 0.5f, false, "past the far plane"},
        {{0.f, 0.f, -100.3f}, 0.5f, true, "across the far plane"},
        {{0.f, 6.5f, -10.f}, 0.5f, false, "above"},
        {{0.f, 6.1f, -10.f}, 0.5f, true, "above, reaching down into the edge"},
        {{-11.2f, 0.f, -10.f}, 0.5f, false, "left"},
        {{-10.6f, 0.f, -10.f}, 0.5f, true, "left, reaching into the edge"},
        {{20.f, 0.f, -10.f}, 12.f, true, "a big one beside"},
    };
    const engine::Frustum f = View();
    for (const Case& c : cases) EXPECT_EQ(f.MayShowSphere(c.centre, c.radius), c.shown) << c.what;
}

TEST(FrustumTest, MeshBoundsFollowTheLargestScaleOfTheModel) {
    const engine::Frustum f = View();
    // A long thin box beside the view: its end reaches in only when stretched along x.
    glm::mat4 model = glm::translate(glm::mat4(1.f), glm::vec3(14.f, 0.f, -10.f));
    const float box = engine::MeshBoundingRadius(engine::PrimitiveType::Box);
    EXPECT_FALSE(f.MayShow(model, box));
    EXPECT_TRUE(f.MayShow(glm::scale(model, glm::vec3(10.f, 0.1f, 0.1f)), box));
}

}  // namespace
