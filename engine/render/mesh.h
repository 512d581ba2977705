// Built-in meshes, generated in code. Sizes follow the usual primitive conventions:
// Box 1 x 1 x 1, Sphere diameter 1, Capsule and Cylinder 2 tall and 1 wide along y,
// Quad 1 x 1 in the x/y plane facing -z (towards a camera looking down +z).
// Triangles wind counter-clockwise seen from outside; uvs have (0,0) at the bottom-left.
#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace engine {

enum class PrimitiveType { Box, Sphere, Capsule, Cylinder, Quad };
inline constexpr int kPrimitiveTypeCount = 5;

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

// Round primitives also come coarser, for objects small on screen: level 0 is the full
// mesh, each later level has fewer segments around. Box and Quad have level 0 only.
inline constexpr int kMeshDetailLevels = 4;
// How far a level's outline may stray from the true shape, in pixels. Edges are not
// antialiased, so under half a pixel moves no more than the odd edge pixel, while every
// triangle costs a software rasteriser set-up time however small it is.
inline constexpr float kMeshOutlineTolerance = 0.5f;

// A fresh copy of the primitive's geometry (the renderer uploads each once). A level past
// the primitive's last gives its coarsest.
MeshData MakePrimitiveMesh(PrimitiveType type, int level = 0);
// The radius of a sphere about the origin that holds the whole primitive.
float MeshBoundingRadius(PrimitiveType type);
// The coarsest level whose outline stays within kMeshOutlineTolerance of the true shape
// for a mesh whose unit radius (0.5) covers `pixelRadius` pixels on screen.
int MeshDetailLevelFor(PrimitiveType type, float pixelRadius);

}  // namespace engine
