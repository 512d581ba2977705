/*
 * Creates, loads, saves and reads images stored as tightly packed rows of four bytes per pixel,
 * leaving file decoding and encoding to stb. The two implementation macros place the library's
 * function bodies in this translation unit, so defining them in another one would produce
 * duplicate symbols at link time.
 */
#include "engine/render/image.h"

#include <algorithm>

#include "engine/core/log.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_image.h>
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {

std::shared_ptr<Image> Image::Solid(int w, int h, glm::vec4 c) {
    auto img = std::make_shared<Image>();
    // Zero or negative sizes become 1, so the pixel buffer is never empty.
    img->width = std::max(1, w);
    img->height = std::max(1, h);
    img->pixels.resize(static_cast<size_t>(img->width) * img->height * 4);
    // Adding 0.5 rounds to nearest, so 0.5 becomes 128; the clamp keeps the result within a byte.
    const uint8_t px[4] = {static_cast<uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f),
                           static_cast<uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f),
                           static_cast<uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f),
                           static_cast<uint8_t>(std::clamp(c.a, 0.f, 1.f) * 255.f + 0.5f)};
    for (size_t i = 0; i < img->pixels.size(); i += 4) std::copy(px, px + 4, &img->pixels[i]);
    return img;
}

std::shared_ptr<Image> Image::Load(const std::filesystem::path& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 forces RGBA output whatever the file holds; n receives the file's own channel
    // count and is not needed.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) {
        log::Warning("[image] cannot read " + path.string());
        return nullptr;
    }
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool Image::SavePng(const std::filesystem::path& path) const {
    if (width <= 0 || height <= 0) return false;
    // The last argument is the row stride in bytes, with no padding between rows.
    return stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) != 0;
}

glm::vec4 Image::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.f);
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.f;
}

}  // namespace engine
