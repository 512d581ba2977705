#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

CanvasGroup::State CanvasGroup::Accumulate(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* g = t->gameObject().GetComponent<CanvasGroup>();
        if (!g || !g->isActiveAndEnabled()) continue;
        s.alpha *= std::clamp(g->alpha, 0.f, 1.f);
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        if (g->ignoreParentGroups) return s;
    }
    return s;
}

}  // namespace engine
