// Conversions between screen pixels, viewport fractions and canvas reference units that
// need no camera. Screen points are pixels with the origin at the bottom-left (y up).
#pragma once
#include <glm/vec2.hpp>

namespace engine::viewport {

inline constexpr glm::vec2 kReferenceResolution{1920.f, 1080.f};

// Canvas units -> pixels factor when scaling with the screen size: a logarithmic blend of
// the width ratio (match 0) and the height ratio (match 1). Non-positive sizes give 1.
float CanvasScaleFactor(glm::vec2 screenSize, glm::vec2 reference = kReferenceResolution,
                        float matchWidthOrHeight = 0.5f);

// Screen pixel point -> reference (canvas) units, origin bottom-left of the canvas.
glm::vec2 ScreenToReference(glm::vec2 screenPoint, glm::vec2 screenSize,
                            glm::vec2 reference = kReferenceResolution,
                            float matchWidthOrHeight = 0.5f);
// Inverse of ScreenToReference.
glm::vec2 ReferenceToScreen(glm::vec2 referencePoint, glm::vec2 screenSize,
                            glm::vec2 reference = kReferenceResolution,
                            float matchWidthOrHeight = 0.5f);

// Screen pixel point -> fractions of the screen (0..1 inside); a zero size gives 0.
glm::vec2 ScreenToViewport(glm::vec2 screenPoint, glm::vec2 screenSize);
// Fractions of the screen -> pixels.
glm::vec2 ViewportToScreen(glm::vec2 viewportPoint, glm::vec2 screenSize);

}  // namespace engine::viewport
