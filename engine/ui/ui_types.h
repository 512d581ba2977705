// Small value types shared by the user interface: rectangles, anchors, paddings.
// Units: "local" values are canvas units of the element's own space; "screen" values are
// framebuffer pixels with the origin at the bottom-left (y up).
#pragma once
#include <glm/vec2.hpp>

namespace engine {

// Axis-aligned rectangle: `min` is the bottom-left corner.
struct UiRect {
    glm::vec2 min{0.f};
    glm::vec2 size{0.f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    float width() const { return size.x; }
    float height() const { return size.y; }
    // Edges included.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const UiRect&) const = default;
};

// A 2D affine map p -> x * p.x + y * p.y + t. UI elements lie in a plane seen straight
// on, so element-local points map to screen pixels this way.
struct UiAffine {
    glm::vec2 x{1.f, 0.f};
    glm::vec2 y{0.f, 1.f};
    glm::vec2 t{0.f};

    glm::vec2 Apply(glm::vec2 p) const { return x * p.x + y * p.y + t; }
    glm::vec2 ApplyLinear(glm::vec2 p) const { return x * p.x + y * p.y; }
    UiAffine operator*(const UiAffine& o) const {  // this after o
        return {ApplyLinear(o.x), ApplyLinear(o.y), Apply(o.t)};
    }
    float Determinant() const { return x.x * y.y - y.x * x.y; }
};

// Where text (or a layout group's children) sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left, 0.5 centre, 1 right.
inline float AnchorFractionX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
// 0 upper, 0.5 middle, 1 lower (measured from the top, as layouts run downwards).
inline float AnchorFractionFromTop(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) / 3) * 0.5f;
}

// Inner margins of a layout group, in local units.
struct UiPadding {
    float left = 0.f;
    float right = 0.f;
    float top = 0.f;
    float bottom = 0.f;
};

}  // namespace engine
