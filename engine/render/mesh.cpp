#include "engine/render/mesh.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Segments around per detail level (full first); rings follow so that the outline's
// sag is about the same along and around.
constexpr int kSphereSegments[kMeshDetailLevels] = {24, 16, 12, 8};
constexpr int kSphereRings[kMeshDetailLevels] = {16, 8, 6, 4};
constexpr int kCapsuleSegments[kMeshDetailLevels] = {20, 16, 12, 8};
constexpr int kCapsuleCapRings[kMeshDetailLevels] = {6, 4, 3, 2};
constexpr int kCylinderSegments[kMeshDetailLevels] = {24, 16, 12, 8};

const int* SegmentsOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Sphere:
            return kSphereSegments;
        case PrimitiveType::Capsule:
            return kCapsuleSegments;
        case PrimitiveType::Cylinder:
            return kCylinderSegments;
        default:
            return nullptr;
    }
}

void AddFace(MeshData& m, glm::vec3 centre, glm::vec3 right, glm::vec3 up) {
    const glm::vec3 normal = glm::normalize(glm::cross(right, up));
    const auto base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({centre - right - up, normal, {0.f, 0.f}});
    m.vertices.push_back({centre + right - up, normal, {1.f, 0.f}});
    m.vertices.push_back({centre + right + up, normal, {1.f, 1.f}});
    m.vertices.push_back({centre - right + up, normal, {0.f, 1.f}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData MakeBox() {
    MeshData m;
    const float h = 0.5f;
    AddFace(m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0});  // -z
    AddFace(m, {0, 0, h}, {h, 0, 0}, {0, h, 0});    // +z
    AddFace(m, {h, 0, 0}, {0, 0, -h}, {0, h, 0});   // +x
    AddFace(m, {-h, 0, 0}, {0, 0, h}, {0, h, 0});   // -x
    AddFace(m, {0, h, 0}, {h, 0, 0}, {0, 0, -h});   // +y
    AddFace(m, {0, -h, 0}, {h, 0, 0}, {0, 0, h});   // -y
    return m;
}

MeshData MakeQuad() {
    MeshData m;
    // Faces -z: seen from a camera behind it on -z, x runs right and y up.
    AddFace(m, {0, 0, 0}, {-0.5f, 0, 0}, {0, 0.5f, 0});
    for (auto& v : m.vertices) v.uv.x = 1.f - v.uv.x;
    return m;
}

// Rings of a surface of revolution about y. `profile(t)` gives (radius, y, normal y-part)
// for t in 0..1 from bottom to top; the normal's radial part is derived.
template <class Profile>
void AddRevolution(MeshData& m, int rings, int segments, Profile profile, float vFrom, float vTo) {
    const auto base = static_cast<uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / rings;
        const auto [radius, y, normal2] = profile(t);  // normal2: (radial, y) in the profile plane
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.f * kPi * s / segments;
            const glm::vec3 dir(std::sin(a), 0.f, std::cos(a));
            const glm::vec3 n = glm::normalize(dir * normal2.x + glm::vec3(0, normal2.y, 0));
            m.vertices.push_back({dir * radius + glm::vec3(0, y, 0),
                                  n,
                                  {static_cast<float>(s) / segments, vFrom + (vTo - vFrom) * t}});
        }
    }
    const uint32_t stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = base + r * stride + s, b = a + stride;
            for (uint32_t i : {a, a + 1, b + 1, a, b + 1, b}) m.indices.push_back(i);
        }
}

struct ProfilePoint {
    float radius;
    float y;
    glm::vec2 normal;
};

// Half-sphere cap of radius r centred at height `centreY`; top or bottom.
void AddCap(MeshData& m, float r, float centreY, bool top, int rings, int segments, float vFrom,
            float vTo) {
    AddRevolution(
        m, rings, segments,
        [&](float t) {
            // bottom cap: from the pole (-90°) to the equator; top: equator to pole.
            const float lat = top ? t * kPi / 2.f : -kPi / 2.f + t * kPi / 2.f;
            const glm::vec2 n(std::cos(lat), std::sin(lat));
            return ProfilePoint{r * n.x, centreY + r * n.y, n};
        },
        vFrom, vTo);
}

MeshData MakeSphere(int level) {
    MeshData m;
    AddRevolution(
        m, kSphereRings[level], kSphereSegments[level],
        [](float t) {
            const float lat = -kPi / 2.f + t * kPi;
            const glm::vec2 n(std::cos(lat), std::sin(lat));
            return ProfilePoint{0.5f * n.x, 0.5f * n.y, n};
        },
        0.f, 1.f);
    return m;
}

MeshData MakeCapsule(int level) {
    MeshData m;
    const float r = 0.5f;
    const int rings = kCapsuleCapRings[level], segments = kCapsuleSegments[level];
    AddCap(m, r, -0.5f, false, rings, segments, 0.f, 0.25f);
    AddRevolution(
        m, 1, segments,
        [&](float t) {
            return ProfilePoint{r, -0.5f + t, {1.f, 0.f}};
        },
        0.25f, 0.75f);
    AddCap(m, r, 0.5f, true, rings, segments, 0.75f, 1.f);
    return m;
}

void AddDisc(MeshData& m, float y, float r, bool top, int segments) {
    const glm::vec3 n(0, top ? 1.f : -1.f, 0);
    const auto centre = static_cast<uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        const float a = 2.f * kPi * s / segments;
        const glm::vec3 d(std::sin(a), 0.f, std::cos(a));
        m.vertices.push_back(
            {d * r + glm::vec3(0, y, 0), n, {0.5f + d.x * 0.5f, 0.5f + d.z * 0.5f}});
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + s, b = a + 1;
        if (top) {
            for (uint32_t i : {centre, a, b}) m.indices.push_back(i);
        } else {
            for (uint32_t i : {centre, b, a}) m.indices.push_back(i);
        }
    }
}

MeshData MakeCylinder(int level) {
    MeshData m;
    const float r = 0.5f;
    const int segments = kCylinderSegments[level];
    AddRevolution(
        m, 1, segments,
        [&](float t) {
            return ProfilePoint{r, -1.f + 2.f * t, {1.f, 0.f}};
        },
        0.f, 1.f);
    AddDisc(m, 1.f, r, true, segments);
    AddDisc(m, -1.f, r, false, segments);
    return m;
}

}  // namespace

MeshData MakePrimitiveMesh(PrimitiveType type, int level) {
    level = level < 0 ? 0 : (level >= kMeshDetailLevels ? kMeshDetailLevels - 1 : level);
    switch (type) {
        case PrimitiveType::Box:
            return MakeBox();
        case PrimitiveType::Sphere:
            return MakeSphere(level);
        case PrimitiveType::Capsule:
            return MakeCapsule(level);
        case PrimitiveType::Cylinder:
            return MakeCylinder(level);
        case PrimitiveType::Quad:
            return MakeQuad();
    }
    return MakeBox();
}

float MeshBoundingRadius(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Box:
            return 0.8660254f;  // half the diagonal of the unit cube
        case PrimitiveType::Sphere:
            return 0.5f;
        case PrimitiveType::Capsule:
            return 1.f;
        case PrimitiveType::Cylinder:
            return 1.118034f;  // rim of an end disc: sqrt(1 + 0.25)
        case PrimitiveType::Quad:
            return 0.7071068f;
    }
    return 1.f;
}

int MeshDetailLevelFor(PrimitiveType type, float pixelRadius) {
    const int* segments = SegmentsOf(type);
    if (!segments || !(pixelRadius >= 0.f)) return 0;  // NaN: the full mesh
    // A polygon of n sides inside a circle of radius r sags r (1 - cos(pi / n)) between
    // its corners.
    for (int level = kMeshDetailLevels - 1; level > 0; --level) {
        const float sag = pixelRadius * (1.f - std::cos(kPi / static_cast<float>(segments[level])));
        if (sag <= kMeshOutlineTolerance) return level;
    }
    return 0;
}

}  // namespace engine
