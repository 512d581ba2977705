// CanvasGroup: settings for everything at and below its object. Groups nest: alphas
// multiply, and interactable/blocksRaycasts must hold in every enclosing group, up to
// and including the first one with ignoreParentGroups. Disabled groups count for nothing;
// one group per object.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class GameObject;
struct UiKey;

class CanvasGroup final : public Component {
  public:
    float alpha = 1.f;           // multiplies every graphic below (0..1)
    bool interactable = true;    // off: controls below ignore presses
    bool blocksRaycasts = true;  // off: graphics below are not hit, presses pass through
    bool ignoreParentGroups = false;

    void Awake() override { RequireRectTransform(gameObject()); }

    struct State {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // Combined state of the groups enclosing `object` (itself included).
    static State Accumulate(const GameObject& object);
    // Folds this group's alpha and flags into `s` (multiply and AND, so either walking
    // direction works). True when the groups above this one must be ignored.
    bool CombineInto(State& s) const;
    void AddLayoutKey(UiKey& key) const;  // its settings
};

}  // namespace engine
