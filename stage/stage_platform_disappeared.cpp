/*
 * Runs a platform through an endless loop of shown, blinking and hidden. Start looks up the model
 * and collider and launches the coroutine, which waits until the battle allows acting. Each state
 * change goes through Show, which skips a missing part, and the blink reads the model's active
 * flag back instead of keeping a state of its own.
 */
#include "stage/stage_platform_disappeared.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_battle.h"
#include "stage/stage_platform.h"

namespace gameplay {

void Stage_PlatformDisappeared::Start() {
    gameObject().SetName("platform_disappear");
    if (const StagePlatform* p = gameObject().GetComponent<StagePlatform>()) _model = p->model();
    _collider = gameObject().GetComponent<engine::BoxCollider>();
    StartRoutine(Cycle());
}

bool Stage_PlatformDisappeared::isSolid() const {
    const engine::BoxCollider* c = _collider.Get();
    return c && c->enabled();
}

bool Stage_PlatformDisappeared::isModelShown() const {
    const engine::Transform* m = _model.Get();
    return m && m->gameObject().activeSelf();
}

void Stage_PlatformDisappeared::Show(bool model, bool collider) {
    if (engine::Transform* m = _model.Get()) m->gameObject().SetActive(model);
    if (engine::BoxCollider* c = _collider.Get()) c->SetEnabled(collider);
}

engine::Routine Stage_PlatformDisappeared::Cycle() {
    while (!battle_.MayAct(world())) co_await engine::NextFrame();
    _moving = true;
    // Drawn after the wait, not in Start, so the draws leave the shared stream only once the fight
    // allows acting.
    visTimes = random_->Range(3.f, 5.f);
    disTimes = random_->Range(3.f, 5.f);
    for (;;) {
        Show(true, true);
        co_await engine::WaitForSeconds(visTimes);
        float t = 0.f;
        do {
            t += engine::Time::deltaTime();
            // The first pass hides the model; whichever way the last toggle leaves it, the hidden
            // phase switches it off.
            Show(!isModelShown(), true);
            co_await engine::NextFrame();
            co_await engine::NextFrame();
        } while (t < 1.f);
        Show(false, false);
        co_await engine::WaitForSeconds(disTimes);
    }
}

}  // namespace gameplay
