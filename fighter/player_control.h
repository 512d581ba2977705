// PlayerControl: the human's slingshot gesture. Press anywhere, drag past m_MinDragDistance
// and the fighter aims opposite the drag (charging while held); release and it dashes. An
// arrow of three points through the fighter shows the aim, drawn over everything.
// A gamepad feeds the same gesture: the left stick is the drag (full tilt = full drag), the
// south button or the right trigger is the finger.
//
// Per frame (not while the time scale is 0, only while the fighter is active):
//   press    start <- viewport point, aim <- 0
//   hold     not aiming: past the threshold and StartAiming() -> aiming, arrow shown
//            aim <- (start - point clamped to m_MaxDragDistance) / m_MaxDragDistance
//            OnAiming(aim) false -> aim display stops
//   release  aiming: StartDash(), aim display stops
#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class LineRenderer;
}

namespace gameplay {

class Player;

class PlayerControl final : public engine::Component {
  public:
    // The control most recently initialised; null once it is gone.
    static PlayerControl* Instance() { return instance_.Get(); }

    float m_ArrowScale = 5.f;        // arrow half-length per unit of aim, world units
    float m_arrowZ = 0.f;            // z of the arrow's points
    float m_MinDragDistance = 0.1f;  // viewport units before aiming starts
    float m_MaxDragDistance = 1.f;   // viewport units of a full-length aim
    float m_DoubleTime = 0.2f;       // declared, not used
    float m_StickDeadZone = 0.2f;    // stick tilt (0..1) below which the pad is not aiming

    // Takes control of `player`; the arrow gets 3 points, hidden, drawn over the scene.
    // The two flags are accepted and not used.
    void Init(Player& player, bool canUseShield, bool canUseSkill);
    // The arrow (a LineRenderer on this object, made by Init when the template has none).
    void SetArrow(engine::LineRenderer* arrow);
    engine::LineRenderer* arrow() const;

    Player* player() const { return player_.Get(); }
    bool isAiming() const { return _isAiming; }
    glm::vec3 atkDir() const { return _atkDir; }
    float dragDist() const { return _dragDist; }
    glm::vec3 startInputPosition() const { return _startInputPosition; }

    // Gesture steps in viewport units (the pointer and the pad both end here).
    void PressAt(glm::vec2 viewport);
    void HoldAt(glm::vec2 viewport);
    void Release();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ReadPointer();
    void ReadGamepad();
    void StopAimDisplay();
    void UpdateArrow();

    static inline engine::Handle<PlayerControl> instance_;
    engine::Handle<Player> player_;
    engine::Handle<engine::LineRenderer> arrow_;
    bool _isAiming = false;
    bool _useSkill = false;  // declared, not used
    glm::vec3 _startInputPosition{0.f};
    glm::vec3 _atkDir{0.f};
    float _dragDist = 0.f;
    bool padHeld_ = false;  // the pad's button is the finger right now
};

}  // namespace gameplay
