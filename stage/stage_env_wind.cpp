/*
 * Runs gusts as a coroutine loop: Run waits for the fight and then repeats Gust, which draws a
 * gust's values, scrolls and fades the plane, and calls Push once a frame. The wind state is
 * shared: Gust writes windDir and _windDuration, Push reads the direction and isBlowing the time
 * left. The random draws come from one stream, so changing their order changes the gusts it
 * yields.
 */
#include "stage/stage_env_wind.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "fighter/player.h"
#include "fighter/player_state.h"
#include "stage/stage_battle.h"

namespace gameplay {
namespace {

constexpr float kFadeInAlpha = 0.7f;   // fade-in stops once alpha reaches this
constexpr float kFadeOutAlpha = 0.1f;  // fade-out stops once alpha drops to this
constexpr float kFadeRate = 5.f;       // share of the gap closed per second (capped at 1)

}  // namespace

void Stage_EnvWind::OnEnable() {
    // Enabling again must not leave an older Run going, or two loops would write the same wind
    // state.
    StopAllRoutines();
    ShowPlane(false);
    StartRoutine(Run());
}

void Stage_EnvWind::ShowPlane(bool show) {
    if (engine::MeshRenderer* plane = _windPlane.Get()) plane->gameObject().SetActive(show);
}

engine::Routine Stage_EnvWind::Run() {
    while (!battle_.MayAct(world())) co_await engine::NextFrame();
    for (;;) co_await Gust();
}

engine::Routine Stage_EnvWind::Gust() {
    ShowPlane(false);
    windDir = glm::vec3(0.f);
    _windDuration = 0.f;
    co_await engine::WaitForSeconds(random_->Range(minWindDelay, maxWindDelay));

    const float sign = random_->Value() < 0.5f ? -1.f : 1.f;
    windDir = glm::vec3(sign * random_->Range(minWindStr, maxWindStr), 0.f, 0.f);
    _windDuration = random_->Range(minWindTime, maxWindTime);
    ++gusts_;
    const float span = maxWindStr - minWindStr;
    // With strengths 6 to 12, windDir.x = 9 gives 3 / 6 * 0.5 + 0.5 = 0.75, and -9 gives -0.75, so
    // the texture follows the wind. Equal limits divide by 1 instead of 0.
    scrollSpeed_ = {(windDir.x - minWindStr) / (span > 0.f ? span : 1.f) * 0.5f + 0.5f, windDir.y};
    if (engine::MeshRenderer* plane = _windPlane.Get()) {
        // Fully transparent before it is shown, so the fade-in starts from nothing.
        plane->material().color = glm::vec4(0.f);
        plane->gameObject().SetActive(true);
    }

    for (;;) {
        if (_windDuration <= 0.f) co_return;
        const float dt = engine::Time::deltaTime();
        _windDuration -= dt;
        if (engine::MeshRenderer* plane = _windPlane.Get()) {
            engine::Material& m = plane->material();
            m.offset += scrollSpeed_ * dt;
            // At dt = 0.1 half of the gap closes; the cap keeps a long frame from overshooting the
            // target colour.
            const float k = std::min(dt * kFadeRate, 1.f);
            if (_windDuration > 1.f && m.color.a < kFadeInAlpha)
                m.color += (glm::vec4(1.f) - m.color) * k;
            else if (_windDuration <= 1.f && m.color.a > kFadeOutAlpha)
                m.color += (glm::vec4(0.f) - m.color) * k;
        }
        Push();
        co_await engine::NextFrame();
    }
}

void Stage_EnvWind::Push() {
    StageBattle* battle = battle_.Get(world());
    if (!battle) return;
    const int n = battle->FighterCount();
    for (int i = 0; i < n; ++i) {
        Player* p = battle->GetFighter(i);
        if (!p || !p->gameObject().activeInHierarchy() || p->state().isGod) continue;
        p->rb().AddForce(windDir, engine::ForceMode::Force);
    }
}

}  // namespace gameplay
