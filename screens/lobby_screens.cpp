#include "screens/lobby_screens.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "progression/game_flow.h"
#include "progression/rank_manager.h"
#include "screens/lobby_kit.h"
#include "screens/lobby_skill.h"
#include "screens/lobby_stats.h"
#include "screens/login_bonus.h"
#include "screens/tutorial_guide.h"

namespace gameplay {
namespace {

// The free-play choice: one button per completed league, and back.
class FreePlayChoice final : public engine::Component {
  public:
    void OnSelect(int league) {
        if (league < 1 || league > RankManager::youTopLeague) return;
        gameObject().SetActive(false);
        if (GameFlow* flow = GameFlow::For("free play")) flow->GoToFreePlaylMode(league);
    }
};

engine::GameObject& BuildFreePlay(engine::World& w) {
    engine::Canvas& canvas = lobbyui::MakeCanvas(w, "freeplay_selection", lobbyui::kScreenOrder);
    engine::GameObject& root = canvas.gameObject();
    lobbyui::Scrim(root.transform());
    auto& choice = root.AddComponent<FreePlayChoice>();
    const int top = std::max(1, RankManager::youTopLeague.get());
    const int rows = std::min(top, 10);
    const float h = 200.f + rows * 104.f;
    auto& card = lobbyui::Panel(root.transform(), "card", {700.f, h}, palette::kDarkPanel);
    auto& title =
        lobbyui::Rect(card.transform(), "title", {0.5f, 1.f}, {640.f, 100.f}, {0.f, -70.f});
    lobbyui::Label(title.transform(), "FREE PLAY", palette::kTitleSize, true, palette::kPaper);
    engine::Handle<FreePlayChoice> self(&choice);
    for (int league = 1; league <= rows; ++league) {
        lobbyui::Button b = lobbyui::MakeButton(
            card.transform(), "league_" + std::to_string(league),
            std::string(RankManager::GetLeagueName(league)), palette::kPrimaryButton, {0.5f, 1.f},
            {520.f, 90.f}, {0.f, -150.f - league * 104.f + 52.f}, 40.f);
        b.button->onClick.Subscribe([self, league] {
            if (FreePlayChoice* c = self.Get()) c->OnSelect(league);
        });
    }
    lobbyui::Button back =
        lobbyui::MakeButton(root.transform(), "btn_back", "BACK", palette::kCloseButton, {0.f, 1.f},
                            {220.f, 110.f}, {150.f, -90.f}, 44.f);
    engine::Handle<engine::GameObject> obj(&root);
    back.button->onClick.Subscribe([obj] {
        if (engine::GameObject* o = obj.Get()) o->SetActive(false);
    });
    root.SetActive(false);
    return root;
}

}  // namespace

LobbyScreens BuildLobbyScreens(engine::World& world) {
    LobbyScreens s;
    s.freePlay = &BuildFreePlay(world);
    s.stats = &LobbyStats::Create(world).gameObject();
    s.skills = &LobbySkill::Create(world).gameObject();
    s.dailyReward = &UI_LogingBonus::Create(world).gameObject();
    return s;
}

void ShowTutorialGuide(engine::World& world) {
    if (!UI_GameTutorialGuide::Instance()) UI_GameTutorialGuide::Create(world);
}

}  // namespace gameplay
