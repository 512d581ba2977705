/*
 * Builds canvases and rectangles for UI tests and turns taps and drags into pointer scripts tied
 * to frame numbers. Each gesture starts in the frame after the current one and runs just enough
 * frames to include its release, so gestures can be called one after another.
 */
#include "tests/support/ui_fixture.h"

#include <vector>

#include "engine/core/time.h"

namespace testsupport {

using engine::ScriptedPointer;

engine::Canvas& UiTest::MakeCanvas(const std::string& name, int sortingOrder) {
    auto& go = world().CreateObject(name);
    auto& c = go.AddComponent<engine::Canvas>();
    c.sortingOrder = sortingOrder;
    return c;
}

engine::RectTransform& UiTest::MakeRect(const std::string& name, engine::Transform* parent,
                                        glm::vec2 size, glm::vec2 position, glm::vec2 anchor) {
    auto& go = engine::CreateUiObject(world(), name, parent);
    auto& rt = *go.GetComponent<engine::RectTransform>();
    // With both anchors on one point, the size delta is the rectangle's full size.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
}

void UiTest::Tap(glm::vec2 at, int holdFrames) {
    TapMoving(at, at, holdFrames);
}

void UiTest::TapMoving(glm::vec2 at, glm::vec2 upAt, int holdFrames) {
    const int64_t next = engine::Time::frameCount() + 1;
    // At frame 10 with holdFrames 1, the press is in frame 11 and the release in 12, hence two
    // frames to run.
    input().Script({{next, ScriptedPointer::Action::Down, at},
                    {next + holdFrames, ScriptedPointer::Action::Up, upAt}});
    eng().RunFrames(holdFrames + 1);
}

void UiTest::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    const int64_t next = engine::Time::frameCount() + 1;
    std::vector<ScriptedPointer> script{{next, ScriptedPointer::Action::Down, from}};
    // Four steps from x = 0 to 100 move to 25, 50, 75 and 100; the release follows a frame later,
    // making six frames in all.
    for (int i = 1; i <= steps; ++i)
        script.push_back(
            {next + i, ScriptedPointer::Action::Move,
             from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps))});
    script.push_back({next + steps + 1, ScriptedPointer::Action::Up, to});
    input().Script(script);
    eng().RunFrames(steps + 2);
}

}  // namespace testsupport
