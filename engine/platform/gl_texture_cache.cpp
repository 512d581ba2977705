/*
 * Keeps one GL texture per image, keyed by the image's address, and hands out texture names to
 * bind. Get and Opaque both go through Fresh, which stamps the entry with the frame and uploads
 * again when the recorded pixel pointer, size, version or filter flags differ. Collect later drops
 * entries by that stamp.
 */
#include "engine/platform/gl_texture_cache.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"

namespace engine::gl {

TextureCache::TextureCache() : white_(Gen(glGenTextures)) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // No mip levels: complete under every sampler.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
}

// An edit that keeps the same pixel buffer and size is noticed only if the image's version changes
// too.
TextureCache::Entry& TextureCache::Fresh(const Image& image, int64_t frame) {
    Entry& e = entries_[&image];
    e.lastUsed = frame;
    if (!e.texture || e.pixels != image.pixels.data() || e.width != image.width ||
        e.height != image.height || e.version != image.version || e.linear != image.filterLinear ||
        e.mipmaps != image.mipmaps)
        Upload(image, e);
    return e;
}

GLuint TextureCache::Get(const Image* image, int64_t frame) {
    if (!image) return white_.id();
    const Entry& e = Fresh(*image, frame);
    return e.usable ? e.texture.id() : white_.id();
}

// Asking may upload the image, which changes the GL_TEXTURE_2D binding.
bool TextureCache::Opaque(const Image* image, int64_t frame) {
    return !image || Fresh(*image, frame).opaque;
}

void TextureCache::Upload(const Image& image, Entry& e) {
    // Recorded before the size check, so an unusable image is warned about once per change, not on
    // each use.
    e.pixels = image.pixels.data();
    e.width = image.width;
    e.height = image.height;
    e.version = image.version;
    e.linear = image.filterLinear;
    e.mipmaps = image.mipmaps;
    if (!e.texture) e.texture = Texture(Gen(glGenTextures));
    const size_t needed = static_cast<size_t>(std::max(image.width, 0)) *
                          static_cast<size_t>(std::max(image.height, 0)) * 4;
    e.usable = image.width > 0 && image.height > 0 && image.pixels.size() >= needed;
    // Stays true for an unusable image, since white is drawn in its place. Otherwise the alpha
    // bytes (3, 7, 11...) are scanned up to the first that is not 255.
    e.opaque = true;
    if (e.usable)
        for (size_t i = 3; i < needed && e.opaque; i += 4) e.opaque = image.pixels[i] == 255;
    if (!e.usable) {
        log::Warning("[render] image " + std::to_string(image.width) + "x" +
                     std::to_string(image.height) + " with " + std::to_string(image.pixels.size()) +
                     " bytes is not RGBA8; drawn white");
        return;
    }
    glBindTexture(GL_TEXTURE_2D, e.texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.pixels.data());
    // Mip levels only for filtered images that want them; the others must stay complete
    // without them.
    const bool mips = image.filterLinear && image.mipmaps;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mips ? 1000 : 0);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
}

// With unusedFrames 60, an entry last used in frame 100 survives frame 160 and goes in 161.
void TextureCache::Collect(int64_t frame, int64_t unusedFrames) {
    std::erase_if(entries_,
                  [&](const auto& kv) { return frame - kv.second.lastUsed > unusedFrames; });
}

}  // namespace engine::gl
