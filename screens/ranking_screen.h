// UI_RankingScreen: after every ranked battle. It applies the battle's points to the
// ladder once (stored before any motion), lists the places around the player with invented
// names and points, moves the player's bar to its new place, and leads to the next battle
// or the lobby. A promotion runs two motions: up to rank 1 of the old league, the league
// change ("Up": the badge flashes, then shows the new league), and up from rank 100 of the
// new one. A first place with a league reward still to claim opens the reward popup at the
// end; the buttons wait for it.
//
// Rank change motion (scaled time), the list moving under the fixed bar:
//   grow      bar scale -> 1.12 (t += 5 dt), then 0.25 s
//   move      list -> end offset (t += 5 dt / |change|); bar shows the rank and points
//             of the progress p = clamp(1.05 (1 - (y - end) / (start - end)), 0, 1)
//   land      the new place opens (t += 3 dt); rank 1: the top effect, 0.4 s
//   shrink    bar scale -> 1 (t += 8 dt), then onRankListMoveCompleted
#pragma once
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "progression/rank_ladder.h"

namespace engine {
class RectTransform;
class UiImage;
class UiText;
class World;
}  // namespace engine

namespace gameplay::utils {

class UI_RankingScreen final : public engine::Component {
  public:
    static constexpr float _barHeight = 115.f;  // one row, list units
    static constexpr int kVisibleRows = 5;

    glm::vec4 _colorRed = palette_red();
    glm::vec4 _colorGreen = palette_green();
    glm::vec4 _colorBlue = palette_blue();
    engine::Event<> onRankListMoveCompleted;

    static UI_RankingScreen& Create(engine::World& world);

    // Test mode: these inputs instead of the ladder's, a known rank change, nothing stored.
    void SetTest(int league, int rank, int points, int gotPoints, int rankChange);

    void OnPressPlay();
    void OnPressLobby();

    // One row as shown (tests).
    struct Row {
        std::string name;
        int rank = 0;
        int points = 0;
        bool player = false;
        bool visible = true;
    };
    std::vector<Row> rows() const;
    const RankLadder::Move& move() const { return move_; }
    int shownLeague() const { return shownLeague_; }
    int barRank() const { return barRank_; }
    int barPoints() const { return barPoints_; }
    float listOffset() const;
    int motionsDone() const { return motionsDone_; }
    bool rewardPending() const { return _showRewardsPopup; }
    bool lossTitle() const;
    engine::UiText* pointsText() const;
    engine::UiText* coinsText() const;

    void Start() override;
    void OnDestroy() override;

  private:
    static glm::vec4 palette_red();
    static glm::vec4 palette_green();
    static glm::vec4 palette_blue();
    void SetTextGetPoints(int amount);
    void SetLeague(int num);
    void CreateList(int curRank, int curPoints, int newPoints);
    void CreateRankChangeList(int curRank, int newRank, int curPoints, int newPoints);
    engine::RectTransform& AddRow(int rank, const std::string& name, int points, glm::vec4 color);
    void ShowBar(engine::RectTransform& bar, int rank, int points);
    void OnLeagueChanged();
    void ShowRewardPopup();
    engine::Routine ListMotion(engine::RectTransform* row, int rank, int curPoints, int newPoints);
    engine::Routine RankChangeMotion(int curRank, int newRank, int curPoints, int newPoints);
    engine::Routine LeagueChange(int newLeague, int newRank, int newPoints);
    void Leave(bool toBattle);

    engine::Handle<engine::GameObject> titleNormal_, titleLoss_;
    engine::Handle<engine::UiImage> _imgLeagueIcon, _imgLeagueIconWhite;
    engine::Handle<engine::UiText> _txtLeagueName, _txtGetCoins, _txtGetPoints;
    engine::Handle<engine::RectTransform> viewport_;
    engine::Handle<engine::RectTransform> _currentList;
    engine::Handle<engine::RectTransform> _youBar;
    engine::Handle<engine::RectTransform> _youNewRankPlace;
    engine::Handle<engine::GameObject> rank1Effect_;
    std::optional<RankLadder::Move> test_;
    RankLadder::Move move_;
    int _maxLeague = 10;
    int rawNewRank_ = 100;
    bool _showRewardsPopup = false;
    glm::vec4 _youBarColor{1.f};
    int shownLeague_ = 1;
    int barRank_ = 0, barPoints_ = 0;
    int motionsDone_ = 0;
    bool left_ = false;
    bool started_ = false;
};

}  // namespace gameplay::utils
