// Fighter tests: a headless engine with a ground slab, fighters built by the game's own
// factory, a stand-in battle with stage limits, and a driver that aims and releases the
// way a bot does.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <glm/vec3.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "fighter/battle_rules.h"
#include "fighter/damage.h"
#include "fighter/player.h"
#include "fighter/player_event.h"
#include "fighter/player_factory.h"
#include "fighter/player_state.h"
#include "tests/support/headless.h"

namespace fighter_test {

// A battle whose play has begun, with a stage box of +-limit around the origin.
class TestBattle final : public gameplay::BattleRules {
  public:
    bool begun = true;
    bool over = false;
    float limitX = 12.f, limitBottom = -6.f, limitTop = 20.f;
    int finalBlows = 0;
    bool HasPlayBegun() const override { return begun; }
    bool IsBattleOver() const override { return over; }
    bool CheckOutOfStage(const glm::vec3& p) const override {
        return p.x < -limitX || p.x > limitX || p.y < limitBottom || p.y > limitTop;
    }
    void FinalBlow(gameplay::Player&) override { ++finalBlows; }
};

// Aims along `aim` for `holdSeconds`, then releases (as the bot driver does).
class AimDriver final : public engine::Component {
  public:
    gameplay::Player* player = nullptr;
    glm::vec3 aim{1.f, 0.f, 0.f};
    float holdSeconds = 0.f;
    bool started = false, released = false;
    float held = 0.f;
    void Update() override {
        if (released || !player) return;
        if (!started) {
            started = player->StartAiming();
            if (!started) return;
        }
        player->OnAiming(aim);
        held += engine::Time::deltaTime();
        if (held >= holdSeconds) {
            player->StartDash();
            released = true;
        }
    }
};

class FighterTest : public testsupport::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        battle = &world().CreateObject("battle").AddComponent<TestBattle>();
    }
    void TearDown() override {
        gameplay::PlayerEvent::ClearAllEvents();
        gameplay::IDamage::onGotDamage.Clear();
        HeadlessTest::TearDown();
    }

    engine::BoxCollider& Box(const std::string& name, glm::vec3 center, glm::vec3 size, int layer) {
        engine::GameObject& go = world().CreateObject(name);
        go.transform().SetPosition(center);
        go.SetLayer(layer);
        auto& box = go.AddComponent<engine::BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // Flat fixed ground with its top at y = 0, from x = -halfWidth to +halfWidth.
    engine::BoxCollider& Ground(float halfWidth = 8.f) {
        return Box("ground", {0.f, -0.5f, 0.f}, {halfWidth * 2.f, 1.f, 4.f},
                   gameplay::Player::layer_ground);
    }

    gameplay::Player& Fighter(glm::vec3 at, const std::string& name = "fighter",
                              gameplay::StatManager::Stats stats = {10.f, 20.f, 0.f, 50.f, 0.f,
                                                                    0.5f}) {
        gameplay::PlayerDef def;
        def.name = name;
        def.position = at;
        gameplay::Player& p = gameplay::CreatePlayer(world(), def);
        p.Init(name, nullptr);
        p.SetStats(stats);
        p.state().criticalChance = -1.f;  // no critical rolls unless a test asks
        return p;
    }

    AimDriver& Drive(gameplay::Player& p, glm::vec3 aim, float holdSeconds) {
        auto& d = p.gameObject().AddComponent<AimDriver>();
        d.player = &p;
        d.aim = aim;
        d.holdSeconds = holdSeconds;
        return d;
    }

    // Steps frames until `done` or the frame budget runs out.
    bool Until(const std::function<bool()>& done, int maxFrames = 600) {
        return eng().RunUntil(done, maxFrames);
    }
    void Settle(gameplay::Player& p) {
        ASSERT_TRUE(Until([&] { return p.IsGround(); }, 240)) << "never landed";
        eng().RunFrames(10);
    }

    TestBattle* battle = nullptr;
};

}  // namespace fighter_test
