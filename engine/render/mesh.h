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

// A fresh copy of the primitive's geometry (the renderer uploads each once).
MeshData MakePrimitiveMesh(PrimitiveType type);

}  // namespace engine
