/*
 * Keeps a fighter's isGod flag set and a special material on its model while this object is
 * enabled. Period waits for the model, swaps the material, waits for play to begin, counts down
 * godTimes and deactivates the object. That leads to OnDisable, so a finished countdown and an
 * early disable share one cleanup in StopGodMode.
 */
#include "fighter/player_god_mode.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/battle_rules.h"
#include "fighter/player.h"
#include "fighter/player_model.h"
#include "fighter/player_state.h"

namespace gameplay {

namespace {

engine::MaterialPtr DefaultGodMaterial() {
    auto m = engine::Material::Create(glm::vec4(1.f, 0.82f, 0.2f, 1.f), "god mode");
    m->lit = false;
    return m;
}

}  // namespace

Player* PlayerGodMode::_player() const {
    // The search starts at the parent; an object without one has no fighter.
    const engine::Transform* parent = transform().parent();
    return parent ? parent->gameObject().GetComponentInParent<Player>() : nullptr;
}

void PlayerGodMode::OnEnable() {
    StartGodMode();
}

void PlayerGodMode::OnDisable() {
    StopGodMode();
}

void PlayerGodMode::StartGodMode() {
    if (Player* p = _player()) p->state().isGod = true;
    elapsed_ = 0.f;
    StartRoutine(Period());
}

engine::Routine PlayerGodMode::Period() {
    for (;;) {
        Player* p = _player();
        if (!p) co_return;
        // The model or its renderer may not be there yet, so this looks again each frame.
        if (IPlayerModel* m = p->model(); m && m->materialRenderer()) break;
        co_await engine::NextFrame();
    }
    if (Player* p = _player()) {
        IPlayerModel* m = p->model();
        engine::MeshRenderer* r = m->materialRenderer();
        std::vector<engine::MaterialPtr> mats = r->sharedMaterials();
        if (!_matPlayerGodMode) _matPlayerGodMode = DefaultGodMaterial();
        // back() needs an element, so an empty list first gains a null slot.
        if (mats.empty()) mats.push_back(nullptr);
        _matBefore = mats.back();
        mats.back() = _matPlayerGodMode;
        r->SetSharedMaterials(std::move(mats));
        modelWithMaterial_ = &r->gameObject();
    }
    for (;;) {
        Player* p = _player();
        BattleRules* battle = p ? BattleRules::Find(p->world()) : nullptr;
        // Without a battle the countdown starts at once; otherwise time before play begins is not
        // counted.
        if (!battle || battle->HasPlayBegun()) break;
        co_await engine::NextFrame();
    }
    while (elapsed_ < godTimes) {
        co_await engine::NextFrame();
        elapsed_ += engine::Time::deltaTime();
    }
    gameObject().SetActive(false);
}

void PlayerGodMode::StopGodMode() {
    if (Player* p = _player()) p->state().isGod = false;
    if (engine::GameObject* obj = modelWithMaterial_.Get(); obj && _matBefore) {
        if (auto* r = obj->GetComponent<engine::MeshRenderer>()) {
            // Reads the current list again, so changes made to other slots since the swap are
            // kept.
            std::vector<engine::MaterialPtr> mats = r->sharedMaterials();
            if (!mats.empty()) {
                mats.back() = _matBefore;
                r->SetSharedMaterials(std::move(mats));
            }
        }
    }
    _matBefore.reset();
    modelWithMaterial_.Reset();
}

}  // namespace gameplay
