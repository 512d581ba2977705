// The game launched into its lobby (headless or in a window), with quick offline services,
// and helpers to press the lobby's buttons through the real pointer routing.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/headless.h"

namespace lobbytest {

struct LaunchOptions {
    bool window = false;
    int width = 1280;
    int height = 720;
    bool passTutorials = true;  // a returning player (else the first launch's tutorial battle)
    bool returning = false;     // with passTutorials false: launched before, tutorials not passed
    float adLoadSeconds = 0.f;
    float fillRate = 1.f;
    float displayFailureRate = 0.f;
    bool dailyTaken = true;  // today's daily reward already taken (no popup over the lobby)
};

class LobbyGame {
  public:
    explicit LobbyGame(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}
    ~LobbyGame();

    // A fresh engine on the data folder (a relaunch keeps what was saved): boots and runs
    // until the lobby or a battle has settled.
    void Launch(const LaunchOptions& options);
    void Shutdown() { engine_.reset(); }
    engine::Engine& eng() { return *engine_; }
    engine::World& world();
    bool inLobby();
    bool inBattle();
    // Runs until the lobby scene is up and has had its first frames.
    bool RunUntilLobby(int maxFrames = 60 * 20);

    // The first active object called `name` (searching every object, inactive ones too
    // when asked).
    engine::GameObject* Find(const std::string& name, bool includeInactive = false);
    // Presses the middle of the object's rectangle (a scripted down and up); false when the
    // object is missing or not active.
    bool Click(const std::string& name);
    bool ClickObject(engine::GameObject& obj);
    void Seconds(double s);
    // Steps until `done` holds or `seconds` of unscaled time have passed.
    bool WaitFor(const std::function<bool()>& done, double seconds);
    void Frames(int n);
    // Windowed: captures the next frame into `dir`/`file`.
    void Shot(const std::filesystem::path& dir, const std::string& file);

  private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    bool window_ = false;
};

// A test with the game on a temporary data folder named after `tag`; Launch brings it up
// to its lobby.
class LobbyTest : public ::testing::Test {
  protected:
    explicit LobbyTest(std::string tag) : tag_(std::move(tag)) {}
    void SetUp() override { game_ = std::make_unique<LobbyGame>(testsupport::MakeTempDir(tag_)); }
    void Launch(LaunchOptions o = {}) {
        ASSERT_NO_FATAL_FAILURE(game_->Launch(o));
        ASSERT_TRUE(game_->RunUntilLobby());
    }

    std::string tag_;
    std::unique_ptr<LobbyGame> game_;
};

}  // namespace lobbytest
