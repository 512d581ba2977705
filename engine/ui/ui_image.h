// UiImage: a coloured rectangle, optionally showing a sprite (an Image, or a pixel
// sub-rectangle of one), optionally filled only in part (progress bars, cooldowns).
// Without a sprite it draws plain `color`.
#pragma once
#include <array>
#include <optional>

#include "engine/render/draw2d.h"
#include "engine/render/image.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_source.h"

namespace engine {

// A sprite's area inside its image, in pixels from the image's top-left corner.
struct SpriteRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class UiImage final : public UiGraphic, public LayoutSource {
  public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
    // Radial360 0 bottom, 1 right, 2 top, 3 left.

    ImagePtr sprite;
    std::optional<SpriteRect> spriteRect;  // none: the whole image
    Type type = Type::Simple;              // fillAmount applies to Filled only
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;           // see the fill origins above
    float fillAmount = 1.f;       // 0..1, clamped when drawn
    bool fillClockwise = true;    // Radial360
    bool preserveAspect = false;  // fit the sprite's aspect ratio inside the rect

    // Sizes the rect to the sprite's pixels (no sprite: unchanged).
    void SetNativeSize();

    void Populate(const UiDrawContext& ctx) override;
    float preferredSize(int axis) const override;  // the sprite's pixel size, else 0
    void AddLayoutKey(UiKey& key) const override;
    void AddDrawKey(UiKey& key) const override;
    void AddSizeKey(UiKey&) const override {}  // in AddLayoutKey

    // Quads of a (filled) image in local units; uv (0,0) is the image's top-left.
    struct LocalQuad {
        std::array<glm::vec2, 4> pos;  // bottom-left, bottom-right, top-right, top-left
        std::array<glm::vec2, 4> uv;
    };
    // Up to 8 quads (radial fills are fans of degenerate quads); returns the count.
    static int BuildFillGeometry(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, Type type,
                                 FillMethod method, int origin, float amount, bool clockwise,
                                 std::array<LocalQuad, 8>& out);

  private:
    glm::vec2 SpriteSize() const;
};

}  // namespace engine
