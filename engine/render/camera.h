// Camera: a perspective view along its transform's forward (+z), x to the right, y up.
//
// Screen points are framebuffer pixels with the origin at the bottom-left; their z is the
// distance in front of the camera along its forward axis (world units). Viewport points
// are the same with x and y in 0..1. The conversions use the renderer's screen size, so
// they work headless too (the Input's screen size there).
#pragma once
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ray.h"

namespace engine {

enum class CameraClear {
    Sky,         // the renderer's gradient sky
    SolidColor,  // backgroundColor
    DepthOnly,   // keep the colour of cameras drawn before (overlay cameras)
    Nothing,
};

class Camera final : public Component {
  public:
    // Settings -----------------------------------------------------------------
    float fieldOfView = 60.f;    // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000.f;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.f};
    CameraClear clearFlags = CameraClear::Sky;
    float depth = 0.f;           // draw order: lower first
    uint32_t cullingMask = ~0u;  // bit n: objects on layer n are drawn

    // The first enabled camera tagged "MainCamera", else the first enabled camera; null
    // when there is none.
    static Camera* main();

    // Geometry -----------------------------------------------------------------
    glm::ivec2 pixelSize() const;           // the renderer's screen size
    float aspect() const;                   // width / height
    glm::mat4 worldToCameraMatrix() const;  // view matrix, camera looking down -z
    glm::mat4 projectionMatrix() const;     // OpenGL clip space
    bool DrawsLayer(int layer) const { return (cullingMask >> (layer & 31)) & 1u; }

    // Conversions --------------------------------------------------------------
    // Pixels; z is the distance in front of the camera (negative behind it).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The world point at pixel (x, y), `screen.z` in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    // As WorldToScreenPoint with x and y in 0..1 across the screen.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    // As ScreenToWorldPoint with x and y in 0..1 across the screen.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point; direction is unit length.
    Ray ScreenPointToRay(const glm::vec2& screen) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    // Screen size and pose fetched once per conversion; each fetch walks the renderer and
    // the transform chain.
    struct View;
    View CurrentView() const;
    glm::vec3 ToViewport(const View& view, const glm::vec3& world) const;
    glm::vec3 FromViewport(const View& view, const glm::vec3& viewport) const;
};

}  // namespace engine
