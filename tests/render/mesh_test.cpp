// Built-in meshes: valid indices, outward faces, unit normals and their documented size, at
// every detail level; which level a size on screen gets; and the bounds that hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <string>
#include <vector>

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

void ExpectClosedOutwardAndSized(const MeshCase& c, const engine::MeshData& m);

TEST_P(PrimitiveMeshTest, IsClosedOutwardAndOfItsSizeAtEveryLevel) {
    for (int level = 0; level < engine::kMeshDetailLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        ExpectClosedOutwardAndSized(GetParam(), engine::MakePrimitiveMesh(GetParam().type, level));
    }
}

TEST_P(PrimitiveMeshTest, BoundingRadiusHoldsEveryVertex) {
    const float radius = engine::MeshBoundingRadius(GetParam().type);
    float farthest = 0.f;
    for (const auto& v : engine::MakePrimitiveMesh(GetParam().type).vertices)
        farthest = std::max(farthest, glm::length(v.position));
    EXPECT_LE(farthest, radius + 1e-5f);
    EXPECT_GT(farthest, radius * 0.99f) << "a loose bound draws what cannot be seen";
}

void ExpectClosedOutwardAndSized(const MeshCase& c, const engine::MeshData& m) {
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

TEST(MeshDetailTest, CoarserLevelsHaveFewerTrianglesAndKeepBoxesWhole) {
    for (PrimitiveType t :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        size_t previous = engine::MakePrimitiveMesh(t, 0).indices.size();
        for (int level = 1; level < engine::kMeshDetailLevels; ++level) {
            const size_t n = engine::MakePrimitiveMesh(t, level).indices.size();
            EXPECT_LT(n, previous) << "type " << static_cast<int>(t) << " level " << level;
            previous = n;
        }
    }
    const size_t box = engine::MakePrimitiveMesh(PrimitiveType::Box).indices.size();
    EXPECT_EQ(engine::MakePrimitiveMesh(PrimitiveType::Box, 3).indices.size(), box);
    EXPECT_EQ(engine::MeshDetailLevelFor(PrimitiveType::Box, 0.5f), 0);
    EXPECT_EQ(engine::MeshDetailLevelFor(PrimitiveType::Quad, 0.5f), 0);
    // Out of range asks for the coarsest (or the full) mesh, never garbage.
    EXPECT_EQ(engine::MakePrimitiveMesh(PrimitiveType::Sphere, 99).indices.size(),
              engine::MakePrimitiveMesh(PrimitiveType::Sphere, 3).indices.size());
    EXPECT_EQ(engine::MakePrimitiveMesh(PrimitiveType::Sphere, -1).indices.size(),
              engine::MakePrimitiveMesh(PrimitiveType::Sphere, 0).indices.size());
}

// Around the round axis the chosen level's outline strays from the true circle by no more
// than the tolerance: the corners of its widest ring lie on the circle and each edge
// between them sags r (1 - cos(half the angle between corners)).
TEST(MeshDetailTest, ChosenLevelKeepsTheOutlineWithinTolerance) {
    for (PrimitiveType t :
         {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
        std::vector<float> stepOf(engine::kMeshDetailLevels);
        for (int level = 0; level < engine::kMeshDetailLevels; ++level) {
            // The widest ring's corners: the angle between neighbours.
            float step = 7.f;
            const auto m = engine::MakePrimitiveMesh(t, level);
            std::vector<float> angles;
            for (const auto& v : m.vertices)
                if (std::hypot(v.position.x, v.position.z) > 0.4999f)
                    angles.push_back(std::atan2(v.position.x, v.position.z));
            std::sort(angles.begin(), angles.end());
            for (size_t i = 1; i < angles.size(); ++i)
                if (angles[i] - angles[i - 1] > 1e-4f)
                    step = std::min(step, angles[i] - angles[i - 1]);
            stepOf[static_cast<size_t>(level)] = step;
        }
        bool sawCoarse = false;
        for (float px : {0.5f, 1.f, 2.f, 3.f, 5.f, 8.f, 12.f, 20.f, 50.f, 400.f}) {
            const int level = engine::MeshDetailLevelFor(t, px);
            ASSERT_GE(level, 0);
            ASSERT_LT(level, engine::kMeshDetailLevels);
            sawCoarse = sawCoarse || level == engine::kMeshDetailLevels - 1;
            if (level == 0) continue;  // the full mesh is the reference
            const float sag = px * (1.f - std::cos(stepOf[static_cast<size_t>(level)] / 2.f));
            EXPECT_LE(sag, engine::kMeshOutlineTolerance + 1e-4f)
                << "type " << static_cast<int>(t) << " at " << px << " px";
        }
        EXPECT_TRUE(sawCoarse) << "tiny shapes get the coarsest mesh";
        EXPECT_EQ(engine::MeshDetailLevelFor(t, 400.f), 0) << "large shapes get the full mesh";
        EXPECT_EQ(engine::MeshDetailLevelFor(t, std::nanf("")), 0);
        // Nothing gets coarser as it grows.
        int last = engine::kMeshDetailLevels;
        for (float px = 0.25f; px < 100.f; px *= 1.1f) {
            const int level = engine::MeshDetailLevelFor(t, px);
            EXPECT_LE(level, last) << px;
            last = level;
        }
    }
}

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
