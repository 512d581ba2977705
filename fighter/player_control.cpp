/*
 * Turns pointer and gamepad input into one gesture that aims and launches the fighter. Update
 * samples both devices, and each ends in the same steps: PressAt sets the origin, HoldAt derives
 * the aim and passes it to the fighter, Release starts the dash. The devices share one start point
 * and one aiming flag. Until Init supplies a player, Update does nothing.
 */
#include "fighter/player_control.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "fighter/player.h"

namespace gameplay {

namespace {

constexpr glm::vec3 kArrowLift{0.f, 0.8f, 0.f};  // the arrow passes through the chest
constexpr float kPadPressTrigger = 0.5f;         // trigger travel that counts as a press

float Distance(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

}  // namespace

void PlayerControl::Init(Player& player, bool /*canUseShield*/, bool /*canUseSkill*/) {
    instance_ = this;
    player_ = &player;
    engine::LineRenderer* line = arrow();
    // An arrow given through SetArrow comes first, then a LineRenderer already on this object.
    // Only a newly added one gets the default widths and colours, so existing styling survives.
    if (!line) {
        line = gameObject().GetComponent<engine::LineRenderer>();
        if (!line) {
            line = &gameObject().AddComponent<engine::LineRenderer>();
            line->startWidth = 0.06f;
            line->endWidth = 0.34f;
            line->startColor = glm::vec4(1.f, 1.f, 1.f, 0.35f);
            line->endColor = glm::vec4(1.f, 0.55f, 0.1f, 0.95f);
        }
        arrow_ = line;
    }
    line->useWorldSpace = true;
    line->SetPositionCount(3);
    if (!line->material) {
        line->material = engine::Material::Create(glm::vec4(1.f), "aim arrow");
        line->material->blend = engine::BlendMode::Transparent;
        line->material->lit = false;
    }
    line->material->SetFloat("_ZTest", static_cast<float>(engine::CompareFunction::Always));
    line->SetEnabled(false);
}

void PlayerControl::SetArrow(engine::LineRenderer* line) {
    arrow_ = line;
}

engine::LineRenderer* PlayerControl::arrow() const {
    return arrow_.Get();
}

void PlayerControl::OnEnable() {
    _startInputPosition = glm::vec3(0.f);
}

// Drops the gesture without dashing. With padHeld_ cleared, a pad button still down after
// re-enabling counts as a new press.
void PlayerControl::OnDisable() {
    StopAimDisplay();
    padHeld_ = false;
    StopAllRoutines();
}

void PlayerControl::OnDestroy() {
    // Clears the slot only if it still points here, so destroying an older control does not
    // unregister a newer one.
    if (instance_.Get() == this) instance_.Reset();
}

void PlayerControl::Update() {
    if (engine::Time::timeScale() == 0.f) return;
    Player* p = player_.Get();
    if (!p || !p->gameObject().activeInHierarchy()) return;
    ReadPointer();
    ReadGamepad();
}

void PlayerControl::ReadPointer() {
    engine::Input* input = engine::Input::Current();
    if (!input) return;
    const glm::vec2 size = input->screenSize();
    // The negated test also rejects NaN sizes, and it keeps zero out of the division below.
    if (!(size.x > 0.f && size.y > 0.f)) return;
    const glm::vec2 viewport = input->pointerPosition() / size;
    if (input->GetPointerDown()) {
        PressAt(viewport);
    } else if (input->GetPointer()) {
        HoldAt(viewport);
    }
    // Kept outside the chain above so that a press and a release reported in the same frame are
    // both handled.
    if (input->GetPointerUp()) Release();
}

// The pad plays the same gesture: its press starts at the fighter's screen point and the
// stick is the drag from there, a full tilt being a full drag.
void PlayerControl::ReadGamepad() {
    engine::Input* input = engine::Input::Current();
    if (!input) return;
    const engine::GamepadState& pad = input->gamepad();
    const bool held = pad.connected && (pad.south || pad.rightTrigger > kPadPressTrigger);
    glm::vec2 stick = pad.leftStick;
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = glm::vec2(0.f);
    const float tilt = std::sqrt(stick.x * stick.x + stick.y * stick.y);
    // Both axes at full give a tilt of 1.41, so (1, 1) becomes (0.71, 0.71) and a diagonal is no
    // longer than a straight push.
    if (tilt > 1.f) stick /= tilt;
    if (tilt < m_StickDeadZone) stick = glm::vec2(0.f);
    if (held && !padHeld_) {
        // The screen centre stands in when there is no main camera or the projection is not
        // finite.
        glm::vec2 origin(0.5f, 0.5f);
        if (engine::Camera* cam = engine::Camera::main()) {
            const glm::vec3 vp = cam->WorldToViewportPoint(player_->transform().position());
            if (std::isfinite(vp.x) && std::isfinite(vp.y)) origin = glm::vec2(vp.x, vp.y);
        }
        padHeld_ = true;
        PressAt(origin);
    } else if (held) {
        // Offsetting from the start lets HoldAt's subtraction give the stick back, reversed: with
        // a limit of 1, stick (0.5, 0) yields aim (-0.5, 0).
        HoldAt(glm::vec2(_startInputPosition) + stick * m_MaxDragDistance);
    } else if (padHeld_) {
        padHeld_ = false;
        Release();
    }
}

void PlayerControl::PressAt(glm::vec2 viewport) {
    _startInputPosition = glm::vec3(viewport, 0.f);
    _atkDir = glm::vec3(0.f);
}

void PlayerControl::HoldAt(glm::vec2 viewport) {
    Player* p = player_.Get();
    if (!p) return;
    glm::vec3 current(viewport, 0.f);
    if (!_isAiming) {
        // StartAiming is asked only once the drag is long enough; if it refuses, the next hold
        // asks again. Once aiming, this minimum is no longer tested, so dragging back shortens the
        // aim without cancelling it.
        if (Distance(current, _startInputPosition) > m_MinDragDistance && p->StartAiming()) {
            _isAiming = true;
            if (engine::LineRenderer* line = arrow()) line->SetEnabled(true);
        } else {
            return;
        }
    }
    // A limit of zero or less falls back to 1, since it is a divisor below.
    const float maxDrag = m_MaxDragDistance > 0.f ? m_MaxDragDistance : 1.f;
    float dist = Distance(current, _startInputPosition);
    if (dist > maxDrag) {
        current = _startInputPosition + (current - _startInputPosition) / dist * maxDrag;
        dist = maxDrag;
    }
    _dragDist = dist;
    // The aim points against the drag with a length from 0 to 1. With a limit of 0.5, dragging 0.8
    // to the left is cut to 0.5 and gives (1, 0).
    _atkDir = (_startInputPosition - current) / maxDrag;
    if (p->OnAiming(_atkDir)) {
        UpdateArrow();
    } else {
        StopAimDisplay();
    }
}

// A press that never became an aim ends here without a dash.
void PlayerControl::Release() {
    if (!_isAiming) return;
    if (Player* p = player_.Get()) p->StartDash();
    StopAimDisplay();
}

void PlayerControl::StopAimDisplay() {
    _isAiming = false;
    if (engine::LineRenderer* line = arrow()) line->SetEnabled(false);
}

void PlayerControl::UpdateArrow() {
    engine::LineRenderer* line = arrow();
    Player* p = player_.Get();
    if (!line || !p) return;
    // With aim (1, 0) and scale 5 the ends lie 5 units either side of the lifted position.
    const glm::vec3 c = p->transform().position() + kArrowLift;
    const glm::vec3 half = _atkDir * m_ArrowScale;
    const glm::vec3 points[3] = {c - half, c, c + half};
    for (int i = 0; i < 3; ++i) line->SetPosition(i, glm::vec3(points[i].x, points[i].y, m_arrowZ));
}

}  // namespace gameplay
