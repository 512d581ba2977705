// The headless renderer and the render registry: the same API, nothing drawn.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/debug_overlay.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/window.h"
#include "tests/support/headless.h"
#include "tests/support/log_capture.h"

namespace {

using testsupport::HeadlessTest;

// Runs the engine without a window and checks that the render API still answers, while frames,
// screenshots and debug callbacks produce no drawing. Tests reach the renderer through its global
// accessor, step the engine and look at the state left behind: overlay quads, log entries or the
// registry's lists. The registry is filled by the components themselves as they are enabled,
// disabled and destroyed. One test drives the debug overlay directly, with no engine, to pin down
// what callbacks may do to the list being walked.
class HeadlessRendererTest : public HeadlessTest {
  protected:
    engine::Renderer& renderer() { return *engine::Renderer::Current(); }
};

TEST_F(HeadlessRendererTest, InstallsNullRendererInputAndOverlayButNoWindow) {
    ASSERT_NE(engine::Renderer::Current(), nullptr);
    EXPECT_FALSE(renderer().drawsFrames());
    EXPECT_NE(engine::Input::Current(), nullptr);
    EXPECT_NE(engine::DebugOverlay::Current(), nullptr);
    EXPECT_EQ(engine::Window::Current(), nullptr);
    EXPECT_EQ(renderer().screenSize(),
              glm::ivec2(eng().config().windowWidth, eng().config().windowHeight));
    // With no window to ask, the screen size starts from the configuration and then follows
    // whatever size the input is given.
    engine::Input::Current()->SetScreenSize({640.f, 480.f});
    EXPECT_EQ(renderer().screenSize(), glm::ivec2(640, 480));
}

TEST_F(HeadlessRendererTest, OverlayIsClearedEveryFrameAndScreenshotsAreRefused) {
    renderer().overlay().Add({});
    eng().Step();
    EXPECT_TRUE(renderer().overlay().quads().empty());
    // There is no frame to read back, so the capture is an empty image, recognised by its zero
    // width.
    EXPECT_EQ(renderer().CaptureFrame().width, 0);

    // Starts capturing before the request, so the warning is counted whether it comes at the
    // request or in the step.
    testsupport::LogCapture log;
    renderer().RequestScreenshot(dataDir_ / "shot.png");
    eng().Step();
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "shot.png"), 1);
    EXPECT_FALSE(std::filesystem::exists(dataDir_ / "shot.png"));
}

// Returns the number of occurrences rather than a yes or no, so a component registered twice gives
// 2 and fails a check for 1.
template <class T>
size_t Count(const std::vector<T*>& list, const T* item) {
    return static_cast<size_t>(std::count(list.begin(), list.end(), item));
}

TEST_F(HeadlessRendererTest, RegistryHoldsExactlyTheEnabledActiveComponents) {
    auto& go = world().CreateObject("all");
    auto& cam = go.AddComponent<engine::Camera>();
    auto& mesh = go.AddComponent<engine::MeshRenderer>();
    auto& light = go.AddComponent<engine::DirectionalLight>();
    auto& line = go.AddComponent<engine::LineRenderer>();
    auto& trail = go.AddComponent<engine::TrailRenderer>();
    auto& ps = go.AddComponent<engine::ParticleSystem>();
    // A reference, not a copy: the checks below see the lists as they change.
    const engine::RenderRegistry& reg = renderer().registry();
    // Applies one expected count to the six kinds of component, with the label telling which stage
    // failed.
    auto expectAll = [&](size_t n, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(Count(reg.cameras, &cam), n);
        EXPECT_EQ(Count(reg.meshes, &mesh), n);
        EXPECT_EQ(Count(reg.lights, &light), n);
        EXPECT_EQ(Count(reg.lines, &line), n);
        EXPECT_EQ(Count(reg.trails, &trail), n);
        EXPECT_EQ(Count(reg.particles, &ps), n);
    };
    expectAll(1, "added");
    go.SetActive(false);
    expectAll(0, "inactive");
    go.SetActive(true);
    expectAll(1, "active again, once");
    mesh.SetEnabled(false);
    EXPECT_EQ(Count(reg.meshes, &mesh), 0u);
    // Puts the mesh back in its list, so the destruction below has to remove it as well.
    mesh.SetEnabled(true);
    world().Destroy(go);
    // Destruction is complete after the step. The lists must then be wholly empty, which also
    // shows that the fixture adds no render components of its own.
    eng().Step();
    EXPECT_TRUE(reg.cameras.empty() && reg.meshes.empty() && reg.lights.empty() &&
                reg.lines.empty() && reg.trails.empty() && reg.particles.empty());
}

TEST_F(HeadlessRendererTest, LinePointsAreCheckedAndFollowTheTransformWhenLocal) {
    auto& go = world().CreateObject("arrow");
    go.transform().SetPosition({1.f, 2.f, 0.f});
    auto& line = go.AddComponent<engine::LineRenderer>();
    // Three points make 0 to 2 the valid indices. Writing to 3 or -1 logs a warning with the
    // object's name and changes nothing, and reading 3 gives the zero vector.
    line.SetPositionCount(3);
    line.SetPosition(2, {0.f, 1.f, 0.f});
    testsupport::LogCapture log;
    line.SetPosition(3, {9.f, 9.f, 9.f});
    line.SetPosition(-1, {9.f, 9.f, 9.f});
    EXPECT_EQ(log.Count(engine::log::Level::Warning, "arrow"), 2);
    EXPECT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.GetPosition(3), glm::vec3(0.f));
    EXPECT_EQ(line.WorldPosition(2), glm::vec3(0.f, 1.f, 0.f));
    line.useWorldSpace = false;
    // Local points go through the transform: (0, 1, 0) moved by the object's (1, 2, 0) gives (1,
    // 3, 0). In world space, as checked before, the point is returned unchanged.
    EXPECT_EQ(line.WorldPosition(2), glm::vec3(1.f, 3.f, 0.f));
    // A negative count is treated as zero and empties the line.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
}

// Exposes the drawing walk that the ImGui backend runs inside a frame.
class WalkableOverlay : public engine::DebugOverlay {
  public:
    // Lets a test run one walk directly, with no ImGui frame and without making the overlay
    // visible.
    void Walk() { RunCallbacks(); }
};

TEST(DebugOverlayTest, CallbacksMayAddAndRemoveDuringTheWalk) {
    WalkableOverlay overlay;
    std::string calls;
    // Declared before the callback, which captures selfId by reference because the id is known
    // only once Add has returned.
    int selfId = 0, lateId = 0;
    selfId = overlay.Add([&] {
        calls += "s";
        overlay.Remove(selfId);  // removes itself while running
        // Still uses the callback's captures after it has removed itself, so the walk must keep a
        // running callback alive until it returns.
        lateId = overlay.Add([&] { calls += "l"; });
    });
    const int keepId = overlay.Add([&] { calls += "k"; });
    overlay.Walk();
    EXPECT_EQ(calls, "sk") << "an entry added during the walk waits for the next one";
    // The entry that removed itself is gone; the kept one and the late one remain. The second walk
    // therefore adds "k" and then "l", in the order they were added.
    EXPECT_EQ(overlay.callbackCount(), 2u);
    overlay.Walk();
    EXPECT_EQ(calls, "skkl");
    overlay.Remove(keepId);
    overlay.Remove(12345);  // unknown: ignored
    overlay.Walk();
    EXPECT_EQ(calls, "skkll");
    EXPECT_EQ(overlay.callbackCount(), 1u);
    (void)lateId;
}

TEST_F(HeadlessRendererTest, DebugOverlayTogglesOnKeysButNeverDrawsHeadless) {
    engine::DebugOverlay& overlay = *engine::DebugOverlay::Current();
    int calls = 0;
    overlay.Add([&] { ++calls; });
    EXPECT_FALSE(overlay.visible());
    // Either key toggles the overlay, so pressing both turns it on and off again. The step after
    // each press lets it be handled on its own.
    for (engine::Key key : {engine::Key::F1, engine::Key::Backquote}) {
        engine::Input::Current()->FeedKeyDown(key);
        eng().Step();
    }
    EXPECT_FALSE(overlay.visible()) << "toggled twice";
    engine::Input::Current()->FeedKeyDown(engine::Key::F1);
    eng().Step();
    EXPECT_TRUE(overlay.visible());
    // The overlay is now visible, so a count of zero shows that headless frames skip the callbacks
    // for lack of drawing, not because the overlay is hidden.
    eng().RunFrames(3);
    EXPECT_EQ(calls, 0);
}

}  // namespace
