// UI_WaitForOpponents: before a battle, the player's card and up to three opponent cards
// that fill in one by one, as if opponents were being found (each after 1.5 - 3 s). After
// the last: 0.5 s, fade out, 1.8 s, onReady, and the screen removes itself.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "battle/game_ui.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class World;
}

namespace gameplay::utils {

class UI_WaitForOpponents final : public engine::Component, public IWaitForOpponents {
  public:
    static constexpr float kFadeSeconds = 0.2f;

    static UI_WaitForOpponents& Create(engine::World& world);

    void Show(int p1Rank, int waitPlayerCount, const std::vector<glm::vec4>& aiColor,
              const std::array<std::string, 3>& names, int baseAiRanke) override;
    engine::Event<>& onReady() override { return onReady_; }

    bool ready() const { return _ready; }
    int waitPlayers() const { return _waitPlayers; }
    bool cardShown(int card) const;  // the card itself
    bool faceShown(int card) const;  // its filled-in face
    std::string cardText(int card, const char* part) const;

    void OnDestroy() override;

  private:
    engine::Routine Card(int card, float delay);
    engine::Routine FinishAfterLast();

    std::array<engine::Handle<engine::GameObject>, 4> _cards;
    std::array<engine::Handle<engine::GameObject>, 4> faces_;
    std::array<engine::Handle<engine::GameObject>, 4> searching_;
    engine::Event<> onReady_;
    bool _ready = false;
    int _waitPlayers = 0;
};

}  // namespace gameplay::utils
