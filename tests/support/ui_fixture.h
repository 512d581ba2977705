// Fixture for user-interface tests: a headless engine with a 1920 x 1080 screen (canvas
// scale 1), helpers to build canvases and UI objects and to tap or drag through the real
// frame loop with scripted pointer input.
#pragma once
#include <glm/vec2.hpp>
#include <string>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "tests/support/headless.h"

namespace testsupport {

class UiTest : public HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        input().SetScreenSize({1920.f, 1080.f});
    }

    engine::Input& input() { return *engine::Input::Current(); }
    engine::UiSystem& ui() { return *engine::UiSystem::Current(); }

    engine::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0);
    // A UI object with the given anchors (both `anchor` when no max), size and position.
    engine::RectTransform& MakeRect(const std::string& name, engine::Transform* parent,
                                    glm::vec2 size, glm::vec2 position = {0.f, 0.f},
                                    glm::vec2 anchor = {0.5f, 0.5f});
    // Down at `at` in the next frame, up `holdFrames` frames later (at `upAt`, default the
    // same point); runs until the release has been routed.
    void Tap(glm::vec2 at, int holdFrames = 1);
    void TapMoving(glm::vec2 at, glm::vec2 upAt, int holdFrames = 1);
    // Down at `from`, `steps` moves to `to` (one per frame), up at `to`.
    void Drag(glm::vec2 from, glm::vec2 to, int steps);
};

}  // namespace testsupport
