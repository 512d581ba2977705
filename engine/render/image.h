// CPU-side RGBA8 image, the source of every texture. The renderer uploads it on first use
// and again whenever `version` changes (bump it after editing pixels).
#pragma once
#include <cstdint>
#include <filesystem>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // RGBA8, rows top to bottom
    uint64_t version = 1;
    bool filterLinear = true;
    // Filtered images only: smaller copies for drawing it shrunk. Off for images always
    // drawn at about their own size (glyph atlases), which then upload faster.
    bool mipmaps = true;

    static std::shared_ptr<Image> Solid(int w, int h, glm::vec4 colour);
    // PNG/JPG through stb_image; none (with a warning) when unreadable.
    static std::shared_ptr<Image> Load(const std::filesystem::path& path);
    bool SavePng(const std::filesystem::path& path) const;
    glm::vec4 PixelAt(int x, int y) const;  // 0..1 per channel; (0,0) is top-left
};

using ImagePtr = std::shared_ptr<Image>;

}  // namespace engine
