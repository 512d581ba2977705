/*
 * Copies scene reference points into statics that outlive the guide; an unset or dead reference
 * leaves its earlier value in force.
 */
#include "ai/ai_guide.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace gameplay {

void AIGuide::Awake() {
    instance_ = this;
}

void AIGuide::Start() {
    ReadReferences();
}

void AIGuide::OnDestroy() {
    // Another guide may have taken the slot since, and must keep it.
    if (instance_.Get() == this) instance_.Reset();
}

void AIGuide::ReadReferences() {
    if (auto* o = _safePosition.Get()) SafePosition = o->transform().position();
    if (auto* o = _stageLimitLeft.Get()) StageLimitLeft = o->transform().position().x;
    if (auto* o = _stageLimitRight.Get()) StageLimitRight = o->transform().position().x;
    if (auto* o = _stageBottom.Get()) StageBottom = o->transform().position().y;
}

}  // namespace gameplay
