// The in-battle bomb reward's bomb: an ownerless skill that falls straight down, explodes
// on the first fighter or piece of stage it touches, and is gone after a few seconds.
#pragma once
#include <glm/vec3.hpp>

#include "engine/core/world.h"
#include "skills/skill_prefab.h"

namespace skill {

// The bomb's skill data (made once per call; keep the prefab for repeated drops).
SkillPrefabPtr MakeBombPrefab();
// Drops one bomb at `position`, falling. Transient reference.
engine::GameObject& DropBomb(engine::World& world, const SkillPrefab& bomb,
                             const glm::vec3& position);

}  // namespace skill
