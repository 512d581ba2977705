// Developer aids kept across scene loads: the hidden debug window (three quick taps on
// its hot spot, the top-middle of the screen) with coins, skills, deleting the player's
// data behind a confirmation, winning or losing the running battle and the fast-rank
// switch; the frames-per-second counter; and the on-screen log. The engine's Dear ImGui
// overlay (F1) stays the developer's console.
#pragma once
#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class UiText;
class World;
}  // namespace engine

namespace vantro::debug {

class GameDebug final : public engine::Component {
  public:
    static constexpr float kTapGap = 0.5f;  // seconds (unscaled) between counted taps

    static GameDebug* instance() { return instance_.Get(); }
    // The tools on their own canvas, hidden until the taps. Transient reference.
    static GameDebug& Create(engine::World& world);

    engine::Handle<engine::UiText> _debugText;
    engine::Handle<engine::GameObject> _debugWindow, _debugGamePlayWindow, _hotSpot;
    int count = 0;
    float lastTapTime = 0.f;

    void OnTap();
    void OpenDebugWindow();
    void CloseDebugWindow();
    bool windowOpen() const;
    void GetCoins(int amount);
    void UnlockAllSkills();
    // Asks first; yes deletes everything and opens a fresh lobby.
    void DeletePlayerData();
    void BattleWin();
    void BattleLose();
    void FastRackToggle();
    void ToggleFps();
    void ToggleLog();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    engine::Routine WatchBattle();
    engine::RoutineId watch_ = 0;
    bool duplicate_ = false;
    static inline engine::Handle<GameDebug> instance_;
};

class FPSDisplay final : public engine::Component {
  public:
    int fontSize = 30;
    int fps = 0;
    engine::Handle<engine::UiText> _label;

    static FPSDisplay& Create(engine::World& world);
    // The integer part of 1 / frame time, plus 1.
    static int FpsFor(float unscaledFrameTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Routine Measure();
};

class OnScreenLog final : public engine::Component {
  public:
    int m_Lines = 15;
    int m_fontSize = 20;
    engine::Handle<engine::UiText> _textBox;
    std::deque<std::string> myLogQueue;

    static OnScreenLog& Create(engine::World& world);
    void Add(std::string_view message);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    int listener_ = -1;
    bool dirty_ = false;
};

}  // namespace vantro::debug
