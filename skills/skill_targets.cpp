/*
 * Finds something for a skill to aim at. The battle's rules object serves as the target source if
 * it also implements ISkillTargets; the fallbacks scan the world's fighters, leaving out the asker
 * and those already out. Each lookup searches afresh and gives null when nothing fits.
 */
#include "skills/skill_targets.h"

#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "fighter/battle_rules.h"
#include "fighter/damage.h"
#include "fighter/player.h"

namespace skill {
namespace {

std::vector<gameplay::Player*> Opponents(const engine::World& world, const gameplay::Player& from) {
    std::vector<gameplay::Player*> out = world.FindObjectsOfType<gameplay::Player>();
    std::erase_if(out, [&](gameplay::Player* p) { return p == &from || p->IsOut(); });
    return out;
}

}  // namespace

ISkillTargets* FindSkillTargets(const engine::World& world) {
    // A cross cast: the link between the two interfaces is the object that implements both. No
    // rules object, or one without ISkillTargets, gives null.
    return dynamic_cast<ISkillTargets*>(gameplay::BattleRules::Find(world));
}

engine::Transform* ClosestFighter(const engine::World& world, const gameplay::Player& from) {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    const glm::vec3 origin = from.transform().position();
    for (gameplay::Player* p : Opponents(world, from)) {
        const float d = glm::distance(origin, p->transform().position());
        // Strictly less, so the first fighter found wins a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = &p->transform();
        }
    }
    return best;
}

engine::Transform* RandomFighter(const engine::World& world, const gameplay::Player& from) {
    const std::vector<gameplay::Player*> all = Opponents(world, from);
    if (all.empty()) return nullptr;
    // The upper end must be exclusive here: three opponents need an index from 0 to 2.
    return &all[static_cast<size_t>(engine::random::Range(0, static_cast<int>(all.size())))]
                ->transform();
}

engine::Transform* FindTrainingDummy(const engine::World& world) {
    for (gameplay::IDamage* d : world.FindObjectsOfType<gameplay::IDamage>())
        if (!dynamic_cast<gameplay::Player*>(d)) return &d->damageTransform();
    return nullptr;
}

}  // namespace skill
