// Floating damage numbers: one pooled world-space number per accepted hit, popping up at
// the hit and fading out. Critical hits and hits above 9999 are larger, yellow and last
// longer.
//
//   kind              colour                    size (world units)   seconds
//   ordinary          white                     0.4                  0.5
//   critical / huge   (1, 0.92, 0.016)          0.8                  1
// t runs 0..1 over the duration: rising toward 0.2 above the start while t < 0.5, then
// fading toward transparent black; at 1 the number goes back to its pool.
#pragma once
#include <array>
#include <functional>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/ui/world_text.h"

namespace engine {
class WorldText;
}

namespace gameplay {

class UI_DamageNumber final : public engine::Component {
  public:
    static constexpr glm::vec4 kCriticalColor{1.f, 0.92156863f, 0.015686275f, 1.f};
    static constexpr int kMaxShown = 9999;

    // Builds a number object (inactive) with its ink shadow.
    static UI_DamageNumber& Create(engine::World& world);

    void Show(float damage, bool isCritical, std::function<void(UI_DamageNumber&)> onEnded);

    engine::WorldText* text() const { return _txt.Get(); }
    float duration() const { return duration_; }

    void Update() override;

  private:
    engine::Handle<engine::WorldText> _txt;
    engine::Handle<engine::WorldText> shadow_;
    std::array<engine::Handle<engine::WorldText>, 4> outline_;  // the ink rim
    std::function<void(UI_DamageNumber&)> _onEnded;
    glm::vec3 start_{0.f};
    glm::vec4 startColor_{1.f};
    float duration_ = 0.5f;
    float t_ = 1.f;
    bool running_ = false;
};

class UI_DamageNumberSpawner final : public engine::Component {
  public:
    static constexpr int kInitialCapacity = 10;
    static constexpr int kMaxKept = 10000;

    void ShowDamageNumber(const glm::vec3& position, float damage, bool critical);
    // Numbers on screen now (tests).
    std::vector<UI_DamageNumber*> shownNumbers() const;
    int pooled() const { return static_cast<int>(_dmgPools.size()); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    UI_DamageNumber& Take();
    void Return(UI_DamageNumber& number);

    std::vector<engine::Handle<UI_DamageNumber>> _dmgPools;  // inactive, ready
    std::vector<engine::Handle<UI_DamageNumber>> all_;
    engine::random::Stream jitter_{0x5eedu};
};

}  // namespace gameplay
