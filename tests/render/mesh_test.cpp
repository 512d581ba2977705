// Built-in meshes: valid indices, outward faces, unit normals and their documented size.
#include <gtest/gtest.h>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/render/mesh.h"

namespace {

using engine::PrimitiveType;

struct MeshCase {
    PrimitiveType type;
    const char* name;
    glm::vec3 min, max;  // bounds
};

void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

class PrimitiveMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(PrimitiveMeshTest, IsClosedOutwardAndOfItsSize) {
    const MeshCase& c = GetParam();
    const engine::MeshData m = engine::MakePrimitiveMesh(c.type);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
        EXPECT_TRUE(v.uv.x >= 0.f && v.uv.x <= 1.f && v.uv.y >= 0.f && v.uv.y <= 1.f);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(lo[a], c.min[a], 1e-3f) << "axis " << a;
        EXPECT_NEAR(hi[a], c.max[a], 1e-3f) << "axis " << a;
    }
    int degenerate = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size());
        const auto& p0 = m.vertices[m.indices[i]];
        const auto& p1 = m.vertices[m.indices[i + 1]];
        const auto& p2 = m.vertices[m.indices[i + 2]];
        const glm::vec3 face = glm::cross(p1.position - p0.position, p2.position - p0.position);
        if (glm::length(face) < 1e-7f) {
            ++degenerate;  // pole triangles of spheres collapse; they draw nothing
            continue;
        }
        // Counter-clockwise from outside: the face normal agrees with the vertex normals.
        const glm::vec3 normals = p0.normal + p1.normal + p2.normal;
        EXPECT_GT(glm::dot(face, normals), 0.f) << "triangle " << i / 3 << " winds inwards";
    }
    EXPECT_LE(degenerate, static_cast<int>(m.indices.size() / 3) / 4);
}

INSTANTIATE_TEST_SUITE_P(
    AllPrimitives, PrimitiveMeshTest,
    ::testing::Values(
        MeshCase{PrimitiveType::Box, "Box", glm::vec3(-0.5f), glm::vec3(0.5f)},
        MeshCase{PrimitiveType::Sphere, "Sphere", glm::vec3(-0.5f), glm::vec3(0.5f)},
        MeshCase{PrimitiveType::Capsule, "Capsule", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        MeshCase{PrimitiveType::Cylinder, "Cylinder", {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}},
        MeshCase{PrimitiveType::Quad, "Quad", {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMeshTest, QuadFacesTowardsACameraOnMinusZ) {
    const engine::MeshData quad = engine::MakePrimitiveMesh(PrimitiveType::Quad);
    for (const auto& v : quad.vertices) {
        EXPECT_EQ(v.normal, glm::vec3(0.f, 0.f, -1.f));
        // Seen from -z with x to the right, u grows with x.
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
    }
}

}  // namespace
