// The plain inside of a picture: a rectangle of texels that all hold one fully opaque
// colour (a rounded panel's body, the middle of a disc). The renderer draws that part of
// a quad as plain colour, which software GL fills several times faster than a blended
// texture, and keeps the texture for the edges only.
#pragma once
#include <array>
#include <cstdint>

#include "engine/render/image.h"

namespace engine {

struct UniformRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels [x0, x1) x [y0, y1), rows from the top
    std::array<uint8_t, 4> rgba{};       // the colour they share (alpha 255)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Grown from the centre texel a row or column at a time while every new texel matches
// it; empty when the centre is not fully opaque. Looks at about the texels it covers.
UniformRect FindUniformRect(const Image& image);

}  // namespace engine
