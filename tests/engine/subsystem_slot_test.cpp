// Facades reach their subsystem through the pointer set when it was installed: the first
// one of a kind wins, and the pointer goes with its engine.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/render/null_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "tests/support/headless.h"

namespace {

TEST(SubsystemSlotTest, FirstInstalledOfAKindIsCurrentUntilItsEngineGoes) {
    const auto dir = testsupport::MakeTempDir("slots");
    engine::EngineConfig config;
    config.dataDir = dir;
    config.installPlatform = false;
    {
        engine::Engine eng(config);
        EXPECT_EQ(engine::Renderer::Current(), nullptr);
        EXPECT_EQ(engine::UiSystem::Current(), nullptr);
        auto& first =
            eng.AddSubsystem(std::make_unique<engine::NullRenderer>(glm::ivec2(320, 200)));
        eng.AddSubsystem(std::make_unique<engine::NullRenderer>(glm::ivec2(640, 400)));
        EXPECT_EQ(engine::Renderer::Current(), &first);
        EXPECT_EQ(engine::Renderer::Current(), eng.GetSubsystem<engine::Renderer>());
        auto& ui = eng.AddSubsystem(std::make_unique<engine::UiSystem>());
        EXPECT_EQ(engine::UiSystem::Current(), &ui);
        // Not installed: a subsystem that was only made is no facade's.
        engine::Input loose;
        EXPECT_EQ(engine::Input::Current(), nullptr);
    }
    EXPECT_EQ(engine::Renderer::Current(), nullptr);
    EXPECT_EQ(engine::UiSystem::Current(), nullptr);
    {
        engine::Engine again(config);
        auto& r = again.AddSubsystem(std::make_unique<engine::NullRenderer>(glm::ivec2(1, 1)));
        EXPECT_EQ(engine::Renderer::Current(), &r) << "a new engine's own";
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
