// GPU copies of engine::Image. An image is uploaded on first use and again when its
// `version`, size or pixel buffer changes; copies unused for a while are dropped.
// Images are matched by address and pixel buffer, so a new image at a freed address is
// still uploaded afresh.
#pragma once
#include <cstdint>
#include <unordered_map>

#include "engine/platform/gl_objects.h"
#include "engine/render/image.h"

namespace engine::gl {

class TextureCache {
  public:
    TextureCache();
    // The texture for `image` (null or unusable: plain white). Valid for this frame.
    GLuint Get(const Image* image, int64_t frame);
    // Whether every texel of the texture Get gives for `image` is fully opaque (null: the
    // white texture, which is). Uploads like Get.
    bool Opaque(const Image* image, int64_t frame);
    GLuint white() const { return white_.id(); }
    // Drops copies not used in the last `unusedFrames` frames.
    void Collect(int64_t frame, int64_t unusedFrames);
    size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        Texture texture;
        const uint8_t* pixels = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;
        bool linear = true;
        bool mipmaps = true;
        bool usable = false;  // false: the image was malformed, drawn white
        bool opaque = false;  // every alpha byte is 255 (unusable: drawn opaque white)
        int64_t lastUsed = 0;
    };
    Entry& Fresh(const Image& image, int64_t frame);  // the entry, uploaded when stale
    void Upload(const Image& image, Entry& entry);

    Texture white_;
    std::unordered_map<const Image*, Entry> entries_;
};

}  // namespace engine::gl
