// The settings screen of the lobby and the battle (one per scene, its own canvas): a
// button in the top-right corner opens a panel that pauses the game and switches sound
// effects, music, vibration and the accessibility options; in a battle it also offers to
// restart behind a yes/no popup. The switches are stored by GameSetting.
#pragma once
#include "engine/core/object.h"
#include "screens/setting_screen_view.h"
#include "screens/ui_controls.h"

namespace engine {
class Canvas;
class GameObject;
class UiToggle;
class World;
}  // namespace engine

namespace gameplay {

class SettingScreen final : public SettingScreenView {
  public:
    static constexpr int kOpenSortOrder = 10;  // above the other interface canvases

    engine::Handle<engine::GameObject> _settingPanel;
    engine::Handle<engine::GameObject> _restartButton;
    engine::Handle<engine::GameObject> _openButton;
    engine::Handle<engine::UiToggle> _toggleSFX, _toggleBGM, _toggleVibration;
    engine::Handle<engine::UiToggle> _toggleColorBlind, _toggleReducedMotion, _toggleLargeText;
    engine::Handle<PopupConfirm> _popupConfirm;
    int _sortOrder = 0;

    // The screen on its own canvas at `sortingOrder`; `inBattle` shows the restart button.
    static SettingScreen& Create(engine::World& world, bool inBattle, int sortingOrder = 6);

    void ShowSettingPanel();
    void HideSettingPanel();
    void RestartBattle();
    void ToggleSFX(engine::UiToggle& toggle);
    void ToggleBGM(engine::UiToggle& toggle);
    void ToggleVibration(engine::UiToggle& toggle);
    bool panelShown() const;
    PopupConfirm* popup() const { return _popupConfirm.Get(); }

    void SetShown(bool shown) override;
    void Start() override;

  private:
    engine::Canvas* canvas() const;
};

}  // namespace gameplay
