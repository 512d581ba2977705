// User interface: screen-space canvases in the manner of uGUI, plus world-space text.
// One include for game code; each header below is the manual for its part.
//
//   ui_system.h         the subsystem: frame order, pointer routing, draw list, raycasts
//   canvas.h            Canvas: root, scaling from 1920 x 1080, sorting order
//   rect_transform.h    RectTransform: anchors, pivot, size, point conversions
//   canvas_group.h      CanvasGroup: alpha, interactable, blocksRaycasts for a subtree
//   graphic.h           UiGraphic: base of drawn elements, raycast targets
//   ui_image.h          UiImage: colour / sprite, filled bars and radial fills
//   ui_text.h           UiText: text with rich markup (rich_text.h) and inline sprites
//   world_text.h        WorldText: text at a world position through the camera
//   selectable.h        UiSelectable: tint by state for the controls below
//   button.h, toggle.h  UiButton (onClick), UiToggle (isOn, onValueChanged)
//   scroll_rect.h       ScrollRect: dragged content, clamping, inertia
//   layout_group.h      VerticalLayoutGroup, HorizontalLayoutGroup
//   layout_element.h    LayoutElement: size overrides; content_size_fitter.h
//   rect_mask.h         RectMask2D: clipping to a rectangle
//   pointer_events.h    handler interfaces for custom pointer-driven components
//   viewport.h          screen <-> viewport <-> reference-unit conversions
//   font.h, text_layout.h, text_cache.h   fonts, layout engine, layout caching
#pragma once

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/viewport.h"
#include "engine/ui/world_text.h"
