// User-interface costs: a steady frame of a busy screen, a text that changes every frame,
// the first frame of a newly opened screen, and rich-text parsing.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "presentation/simple_menu.h"

namespace {

// Only the data directory is set, to one fixed folder under the system's temporary directory, so
// these benchmarks share it from run to run. The other settings keep their defaults.
engine::EngineConfig BenchConfig() {
    engine::EngineConfig c;
    c.dataDir = std::filesystem::temp_directory_path() / "dashfall-bench-ui";
    return c;
}

// The component pointer is dereferenced unchecked, so this relies on CreateUiObject giving its
// object a RectTransform.
engine::RectTransform& Rect(engine::World& w, engine::Transform& parent, glm::vec2 size,
                            glm::vec2 pos) {
    auto& rt = *engine::CreateUiObject(w, "ui", &parent).GetComponent<engine::RectTransform>();
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    return rt;
}

// 40 labelled buttons, a 20-row list in a masked scroll area, 10 damage numbers.
void BuildBusyScreen(engine::Engine& eng) {
    engine::World& w = eng.world();
    auto& canvas = w.CreateObject("canvas").AddComponent<engine::Canvas>();
    for (int i = 0; i < 40; ++i) {
        // A grid of eight columns and five rows with 20-unit gaps between the 180 by 80 buttons.
        // Button 13 is in column 5 of row 1, so it is placed at (5 * 200 - 700, 100) = (300, 100).
        auto& b =
            Rect(w, canvas.transform(), {180, 80}, {(i % 8) * 200.f - 700.f, (i / 8) * 100.f});
        b.gameObject().AddComponent<engine::UiImage>();
        b.gameObject().AddComponent<engine::UiButton>();
        auto& label = Rect(w, b.transform(), {180, 80}, {0, 0});
        auto& t = label.gameObject().AddComponent<engine::UiText>();
        t.text = "<sprite index=0> Button " + std::to_string(i);
        t.spriteAsset = {engine::Image::Solid(8, 8, {1, 1, 0, 1})};
        t.alignment = engine::TextAnchor::MiddleCenter;
    }
    auto& view = Rect(w, canvas.transform(), {600, 400}, {0, -300});
    view.gameObject().AddComponent<engine::RectMask2D>();
    auto& scroll = view.gameObject().AddComponent<engine::ScrollRect>();
    scroll.vertical = true;
    scroll.horizontal = false;
    // The content starts with no height and leaves it to the size fitter added below. The rows
    // alone come to 20 * 115 = 2300 units against a view of 400, so much of the list lies outside
    // the mask.
    auto& content = Rect(w, view.transform(), {600, 0}, {0, 0});
    scroll.content = &content;
    auto& list = content.gameObject().AddComponent<engine::VerticalLayoutGroup>();
    list.childForceExpandHeight = false;
    list.childControlHeight = false;
    content.gameObject().AddComponent<engine::ContentSizeFitter>().verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 20; ++i) {
        auto& row = Rect(w, content.transform(), {600, 115}, {0, 0});
        row.gameObject().AddComponent<engine::UiImage>().color = {0.2f, 0.4f, 0.8f, 1};
        auto& name = Rect(w, row.transform(), {400, 100}, {0, 0});
        name.gameObject().AddComponent<engine::UiText>().text = "Player " + std::to_string(i);
    }
    auto* ui = eng.GetSubsystem<engine::UiSystem>();
    // A fixed projection stands in for a camera: 100 pixels per world unit around (960, 540), the
    // centre of the 1920 by 1080 screen the caller sets. The first damage number, at x = -2.5 and
    // y = 1, lands at (710, 640).
    ui->SetWorldToScreen([](const glm::vec3& p) -> std::optional<glm::vec3> {
        return glm::vec3(960.f + p.x * 100.f, 540.f + p.y * 100.f, -p.z);
    });
    for (int i = 0; i < 10; ++i) {
        auto& t = w.CreateObject("dmg").AddComponent<engine::WorldText>();
        t.text = std::to_string(100 + i);
        t.transform().SetPosition({i * 0.5f - 2.5f, 1.f, 0.f});
    }
    eng.RunFrames(3);  // fonts baked, layouts cached
}

void BM_UiSteadyFrame(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    engine::Input::Current()->SetScreenSize({1920, 1080});
    BuildBusyScreen(eng);
    for (auto _ : state) eng.Step();
    // Read after the loop, so the counter describes the draw list left by the last timed step.
    state.counters["quads"] =
        static_cast<double>(eng.GetSubsystem<engine::UiSystem>()->drawList().quads().size());
}
BENCHMARK(BM_UiSteadyFrame)->Unit(benchmark::kMicrosecond);

// There is no warm-up here, so the first timed step also pays for whatever a new engine and canvas
// need. Building the string is timed too.
void BM_UiTextChangingEveryFrame(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    auto& canvas = eng.world().CreateObject("canvas").AddComponent<engine::Canvas>();
    auto& rt = Rect(eng.world(), canvas.transform(), {400, 100}, {0, 0});
    auto& t = rt.gameObject().AddComponent<engine::UiText>();
    int n = 0;
    for (auto _ : state) {
        // The modulo keeps the number between one and four digits, so the text does not keep
        // growing with the iteration count.
        t.text = "<color=yellow>" + std::to_string(n++ % 10000) + "</color> pts";
        eng.Step();
    }
}
BENCHMARK(BM_UiTextChangingEveryFrame)->Unit(benchmark::kMicrosecond);

// A steady frame of the stand-in lobby menu (backdrop, title, two buttons), headless.
void BM_UiMenuSteadyFrame(benchmark::State& state) {
    engine::Engine eng(BenchConfig());
    engine::Input::Current()->SetScreenSize({1280, 720});
    gameplay::BuildSimpleMenu(eng.world(), "Wooden League - rank 100, 100 points",
                              {{"Play ranked", {}}, {"Free play: Wooden", {}}});
    // Lets the menu's first-frame costs pass before timing starts; BM_UiScreenFirstFrame measures
    // those instead.
    eng.RunFrames(3);
    for (auto _ : state) eng.Step();
}
BENCHMARK(BM_UiMenuSteadyFrame)->Unit(benchmark::kMicrosecond);

// The first frame that shows a newly built menu (the stand-in lobby: backdrop, title, two
// buttons), in a fresh engine each time: what the screen needs (fonts, glyph atlases)
// must be ready by then. Target: under 2 ms.
void BM_UiScreenFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        // The timer must be running when PauseTiming is called, so each pass pauses here and
        // resumes before it ends.
        state.PauseTiming();
        {
            engine::Engine eng(BenchConfig());
            engine::Input::Current()->SetScreenSize({1280, 720});
            // A step on the empty world keeps the engine's own first-frame work out of the
            // measurement.
            eng.Step();
            gameplay::BuildSimpleMenu(eng.world(), "Bronze League - rank 100, 0 points",
                                      {{"Play ranked", {}}, {"Free play: Bronze", {}}});
            state.ResumeTiming();
            // The only timed work: building the menu is left out, and the inner block ends while
            // the timer is paused, so the engine's destruction is left out too.
            eng.Step();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UiScreenFirstFrame)->Unit(benchmark::kMillisecond);

// The sample mixes quoted colours, percentage sizes, bold, a sprite and a line break, and leaves
// its size and colour tags unclosed. It is built once, outside the loop, so only parsing is timed.
void BM_ParseRichText(benchmark::State& state) {
    const std::string s =
        "<size=100%><color=\"yellow\">Fire Ball\n<size=70%><color=\"white\">Throws a ball that "
        "burns for <b>3</b> seconds. <sprite index=0>+25";
    for (auto _ : state) benchmark::DoNotOptimize(engine::ParseRichText(s));
}
BENCHMARK(BM_ParseRichText);

}  // namespace
