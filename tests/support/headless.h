// Fixture for tests that drive the real frame loop headless: a fresh engine with its own
// temporary data folder, a fixed 1/60 s frame and a fixed seed.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "engine/core/engine.h"

namespace testsupport {

std::filesystem::path MakeTempDir(const std::string& tag);
// The names of what stands in `dir` (files and folders, not below).
std::set<std::string> FileNames(const std::filesystem::path& dir);

class HeadlessTest : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(); }
    void TearDown() override {
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }
    // Restarts the engine on the same data folder (a "relaunch" of the app).
    void StartEngine(engine::EngineConfig config = {}) {
        engine_.reset();
        if (dataDir_.empty()) dataDir_ = MakeTempDir("engine");
        config.headless = true;
        config.dataDir = dataDir_;
        engine_ = std::make_unique<engine::Engine>(config);
    }
    engine::Engine& eng() { return *engine_; }
    engine::World& world() { return engine_->world(); }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testsupport
