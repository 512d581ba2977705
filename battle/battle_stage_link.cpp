/*
 * Passes camera and stage requests from the battle flow to the GameCameraManager and GameStage
 * instances, and copes when they are absent: camera calls then do nothing and positions come from
 * fixed fallbacks. ConfigureGuide measures the stage and stores the result in AIGuide's static
 * fields. DriverPosition reads one of those fields back, so ConfigureGuide has to run first for
 * the answer to fit the stage.
 */
#include "battle/battle_stage_link.h"

#include <algorithm>

#include "ai/ai_guide.h"
#include "battle/game_camera_manager.h"
#include "battle/game_stage.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "stage/stage_ground.h"
#include "stage/stage_platform.h"

namespace gameplay::stage_link {

void InitCamera(engine::World&) {
    if (GameCameraManager* c = GameCameraManager::Instance()) c->Init();
}

void AddCameraTarget(engine::World&, engine::Transform& target, float weight, float radius) {
    if (GameCameraManager* c = GameCameraManager::Instance())
        if (CameraTargetGroupControl* group = c->targetGroup.Get())
            group->AddMember(target, weight, radius);
}

void StartCameraIntro(engine::World&) {
    if (GameCameraManager* c = GameCameraManager::Instance()) c->StartIntro();
}

glm::vec3 StartPosition(engine::World&, int index) {
    if (GameStage* s = GameStage::Instance()) return s->GetPlayerStartPosition(index);
    // Without a stage, indices 0 to 3 stand at x = -3, -1, 1 and 3, centred on the origin.
    return glm::vec3(static_cast<float>(index) * 2.f - 3.f, 1.f, 0.f);
}

glm::vec3 RespawnPosition(engine::World&) {
    if (GameStage* s = GameStage::Instance()) return s->GetRandomRespawnPosition();
    return glm::vec3(0.f, 10.f, 0.f);
}

void ConfigureGuide(engine::World& world) {
    GameStage* s = GameStage::Instance();
    if (!s) return;
    // The extents below are read from the stage's parts, so it has to be initialised first.
    if (!s->ready()) s->InitStage();
    float left = 0.f, right = 0.f, bottom = 0.f, top = 0.f;
    bool any = false;
    // Grows the running bounds. The first box replaces the zeros, which would otherwise count as
    // an edge: boxes 2..4 and 6..9 give 2..9, not 0..9.
    auto take = [&](float l, float r, float b, float t) {
        left = any ? std::min(left, l) : l;
        right = any ? std::max(right, r) : r;
        bottom = any ? std::min(bottom, b) : b;
        top = any ? std::max(top, t) : t;
        any = true;
    };
    if (StageGround* g = s->ground(); g && g->gameObject().activeInHierarchy()) {
        const glm::vec3 at = g->position(), size = g->size();
        take(at.x - size.x * 0.5f, at.x + size.x * 0.5f, at.y - size.y * 0.5f,
             at.y + size.y * 0.5f);
    } else {
        // A stage of platforms only: the platforms span it.
        for (StagePlatform* p : world.FindObjectsOfType<StagePlatform>()) {
            const glm::vec3 at = p->position();
            const float half = p->size() * 0.5f;
            take(at.x - half, at.x + half, at.y - 0.5f, at.y + 0.5f);
        }
    }
    // With nothing measured, AIGuide keeps the values it had.
    if (!any) return;
    AIGuide::StageLimitLeft = left;
    AIGuide::StageLimitRight = right;
    AIGuide::StageBottom = bottom;
    // With limits -8 and 4 and a top of 2 this is (-2, 5, 0).
    AIGuide::SafePosition = glm::vec3((left + right) * 0.5f, top + 3.f, 0.f);
}

glm::vec3 DriverPosition(engine::World&) {
    return AIGuide::SafePosition;
}

}  // namespace gameplay::stage_link
