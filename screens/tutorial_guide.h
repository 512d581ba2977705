// After the first (tutorial) battle the guide leads the new player by pointers: from the
// battle's end to the lobby, into the stats screen and out again, and to the skill screen,
// whose own tutorial takes over. It lives across the scene change from the battle to the
// lobby; once both tutorials are passed it is never made again.
//
//   step              shown when                                 its button
//   GotoLobby         2 s after the battle ended (battle scene)  GameFlow GoToLobby
//   GotoStats         0.5 s into the lobby                       GameLobby OnPressStats
//   CloseStatsScreen  1.2 s after the free upgrade               LobbyStats OnPressBack
//   GotoSkill         0.25 s after the stats screen closed       GameLobby OnPressSkill
#pragma once
#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace gameplay {

class UI_GameTutorialGuide final : public engine::Component {
  public:
    enum class Step { GotoLobby = 0, GotoStats = 1, CloseStatsScreen = 2, GotoSkill = 3 };

    static UI_GameTutorialGuide* Instance() { return instance_.Get(); }
    // The guide (made once; a second copy destroys itself). Transient reference.
    static UI_GameTutorialGuide& Create(engine::World& world);

    engine::Handle<engine::GameObject> _blockTouch;
    std::array<engine::Handle<engine::GameObject>, 4> _steps;

    bool isBlockTouch() const;
    void SetBlockTouch(bool on);
    // The step on show, if any.
    bool shown(Step s) const;

    void GotoLobby();
    void GotoStats();
    void CloseStatsScreen();
    void GotoSkill();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;  // keeps the shown pointer over its control
    void OnDestroy() override;

  private:
    engine::Routine Guide();
    void ShowStep(Step s, bool show);
    void HideAll();
    static inline engine::Handle<UI_GameTutorialGuide> instance_;
    bool statsDone_ = false;  // made again after the stats part was done
};

}  // namespace gameplay
