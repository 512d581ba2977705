// Screen-space 2D draw list: what the user interface hands to the renderer each frame.
// Coordinates are framebuffer pixels with the origin at the bottom-left (y up).
// Quads are drawn in order (later on top), alpha-blended, after the 3D scene.
#pragma once
#include <array>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/image.h"

namespace engine {

struct Quad2D {
    std::array<glm::vec2, 4> corners;  // bottom-left, bottom-right, top-right, top-left
    std::array<glm::vec2, 4> uvs;      // matching texture coordinates (0,0 = image top-left)
    glm::vec4 colour{1.f};             // multiplies the texture
    const Image* texture = nullptr;    // null: plain colour
};

class DrawList2D {
  public:
    void Clear() { quads_.clear(); }
    void Add(const Quad2D& q) { quads_.push_back(q); }
    void Append(const DrawList2D& other) {
        quads_.insert(quads_.end(), other.quads_.begin(), other.quads_.end());
    }
    const std::vector<Quad2D>& quads() const { return quads_; }

  private:
    std::vector<Quad2D> quads_;
};

}  // namespace engine
