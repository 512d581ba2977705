// InGameRewards: the advert offer during a fight. Some seconds into the fight a button
// appears; pressing it stops time and opens three rewards, each for one rewarded advert:
//
//   id  reward      effect
//   0   god mode    the human is untouchable for 30 s
//   1   recovery    damage cleared and every life back, with a heal effect
//   2   bombs       seven bombs fall across the stage, the human's
//
// Cycle: wait for the fight and the first touch -> (god mode over) -> rewardDelay -> an
// advert ready -> button -> choice screen (time 0) -> advert -> reward -> again. The first
// offer after installing also shows a two-step pointer guide (time 0 on the button);
// closing the choice screen once stores "ingame_rewards_guide" = 0. Off in the tutorial,
// behind the retry screen and after game over. Switched off, it gives back any time stop.
#pragma once
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "skills/skill_prefab.h"

namespace engine {
class World;
}

namespace gameplay {

class Player;

class InGameRewards final : public engine::Component {
  public:
    static constexpr std::string_view key_guide = "ingame_rewards_guide";
    static constexpr float kGodSeconds = 30.f;
    static constexpr int kBombs = 7;

    float rewardDelay = 5.f;  // seconds (scaled) before the button shows

    static InGameRewards& Create(engine::World& world);

    void ShowRewardsScreen();
    void WatchAndGetReward(int re);
    void Close();
    void GetGodMode();
    void GetHeal();
    void GetBombs();

    // Inspection -----------------------------------------------------------------------
    bool buttonShown() const;
    bool screenShown() const;
    bool guideShown() const;
    int guideStep() const;  // 0 none, 1 on the button, 2 on the screen
    engine::GameObject* button() const { return btn_.Get(); }
    engine::GameObject* choiceScreen() const { return screen_.Get(); }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Routine WaitForFight();
    engine::Routine CheckShowBtn();
    engine::Routine DropBombs();
    void Freeze(bool on);
    void OnGameOver();

    engine::Handle<engine::GameObject> btn_;
    engine::Handle<engine::GameObject> screen_;
    engine::Handle<engine::GameObject> guide_;
    engine::Handle<engine::GameObject> guideStep1_, guideStep2_;
    engine::Handle<Player> _player;
    skill::SkillPrefabPtr pf_bomb;
    bool _showGuide = false;
    bool frozen_ = false;
    bool asking_ = false;  // an advert was asked for and has not answered
    bool built_ = false;
    engine::random::Stream rng_{0xB0B5u};
};

// The short-lived heal effect: a green ring and "+" rising and fading at the fighter.
class HealEffect final : public engine::Component {
  public:
    static constexpr float kSeconds = 1.f;
    static engine::GameObject& Create(engine::World& world, const glm::vec3& at);
    void Update() override;

  private:
    float t_ = 0.f;
};

}  // namespace gameplay
