/*
 * Walks from an object up through its parents and folds the settings of each enabled group into
 * one State.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/ui_key.h"

namespace engine {

CanvasGroup::State CanvasGroup::Accumulate(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        // A group that ignores its parents has already been folded in here; only the ones above it
        // are skipped.
        if (g->CombineInto(s)) return s;
    }
    return s;
}

void CanvasGroup::AddLayoutKey(UiKey& key) const {
    key.Add(alpha);
    key.Add(interactable);
    key.Add(blocksRaycasts);
    key.Add(ignoreParentGroups);
}

bool CanvasGroup::CombineInto(State& s) const {
    // Two nested groups at 0.5 give 0.25; an alpha of 2 counts as 1.
    s.alpha *= std::clamp(alpha, 0.f, 1.f);
    s.interactable = s.interactable && interactable;
    s.blocksRaycasts = s.blocksRaycasts && blocksRaycasts;
    return ignoreParentGroups;
}

}  // namespace engine
