// Skill tests: the fighter fixture plus skill templates made in the test, a recording
// training dummy, and fighters with skill slots.
#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "fighter/damage.h"
#include "progression/skill_template.h"
#include "skills/player_skill.h"
#include "skills/skill.h"
#include "skills/skill_prefab.h"
#include "tests/fighter/fighter_fixture.h"

namespace skill_test {

// A hittable object that is not a fighter: records every hit it takes.
class RecordingDummy final : public engine::Component, public gameplay::IDamage {
  public:
    struct Hit {
        glm::vec3 dir;
        float damage;
        float impact;
    };
    std::vector<Hit> hits;
    float GotDamage(glm::vec3 dir, float dmg, float impact, bool) override {
        hits.push_back({dir, dmg, impact});
        return dmg;
    }
    engine::Transform& damageTransform() override { return transform(); }
};

class BattleSkillTest : public fighter_test::FighterTest {
  protected:
    // A template with a big trigger sphere that stays put and hits once, edited by `edit`.
    static gameplay::SkillTemplatePtr Template(
        const std::function<void(gameplay::SkillTemplate&)>& edit = {}) {
        auto t = std::make_shared<gameplay::SkillTemplate>();
        t->id = 9001;
        t->skillType = gameplay::SkillType::NoTarget;
        t->damagePoint = 10.f;
        t->atkImpact = 1.f;
        t->lifeTime = 3.f;
        t->colliderRadius = 0.6f;
        t->cooldownTimes = 2.f;
        t->skillAnimation = "skill_throw";
        if (edit) edit(*t);
        return t;
    }

    // Releases a skill object of `data` at `at`, facing +x, with `owner` and `level`.
    skill::Skill& Release(const gameplay::SkillTemplatePtr& data, glm::vec3 at,
                          gameplay::Player* owner, int level = 1) {
        prefabs_.push_back(skill::MakeSkillPrefab(data));
        engine::GameObject& obj = skill::CreateSkillObject(world(), *prefabs_.back());
        obj.transform().SetPosition(at);
        obj.transform().SetRotation(
            glm::angleAxis(glm::radians(90.f), glm::vec3(0.f, 1.f, 0.f)));  // forward +x
        auto* s = obj.GetComponent<skill::Skill>();
        s->SetOwner(owner);
        s->skillLevel = level;
        return *s;
    }

    RecordingDummy& Dummy(glm::vec3 at) {
        engine::GameObject& go = world().CreateObject("dummy");
        go.transform().SetPosition(at);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize({0.8f, 1.6f, 0.8f});
        box.SetCenter({0.f, 0.8f, 0.f});
        return go.AddComponent<RecordingDummy>();
    }

    skill::PlayerSkill& Slots(gameplay::Player& p) {
        if (auto* s = p.gameObject().GetComponent<skill::PlayerSkill>()) return *s;
        return p.gameObject().AddComponent<skill::PlayerSkill>();
    }

    // Play has begun, so every slot started cooling down: make them all ready.
    static void Ready(skill::PlayerSkill& slots) {
        for (int i = 0; i < slots.slotCount(); ++i)
            if (gameplay::Cooldown* c = slots.GetCooldown(i)) c->FinishCooldown();
    }

    struct Caster {
        gameplay::Player& player;
        skill::PlayerSkill& slots;
    };
    // A lone fighter on the default ground with `data` in `slot` at level 1, landed; with
    // `ready` every slot's opening cooldown is finished.
    Caster LoneCaster(int slot, gameplay::SkillTemplatePtr data = Template(), bool ready = true) {
        Ground();
        gameplay::Player& p = Fighter({0.f, 0.1f, 0.f});
        skill::PlayerSkill& slots = Slots(p);
        slots.SetSlot(slot, std::move(data), 1);
        Settle(p);
        if (ready) Ready(slots);
        return {p, slots};
    }

    std::vector<skill::SkillPrefabPtr> prefabs_;
};

}  // namespace skill_test
