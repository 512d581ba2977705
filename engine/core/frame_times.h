// What a frame cost, by part of the loop: for the debug overlay's readout and the
// `--stats` summary at exit. Times are the main thread's, in milliseconds, without the
// wait that paces frames.
#pragma once
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace engine {

enum class FramePart {
    Update,   // game code: Start, FixedUpdate, Update, routines, LateUpdate
    Physics,  // physics steps and their contact callbacks
    Ui,       // layout, pointer routing, the UI draw list
    Render,   // drawing, the debug overlay, showing the frame
    Other,    // window events, input, audio, destroys and scene loads
};
inline constexpr int kFramePartCount = 5;
const char* FramePartName(FramePart part);  // "update", "physics", "ui", "render", "other"

struct FrameTimes {
    std::array<float, kFramePartCount> ms{};
    float& operator[](FramePart p) { return ms[static_cast<size_t>(p)]; }
    float operator[](FramePart p) const { return ms[static_cast<size_t>(p)]; }
    float total() const;
};

// Every frame's times while recording; percentiles per part and of the totals.
class FrameTimeRecorder {
  public:
    void Add(const FrameTimes& t);
    size_t frames() const { return totals_.size(); }
    // Nearest-rank percentile, `p` in 0..100; 0 with no frames.
    float Percentile(FramePart part, float p) const;
    float TotalPercentile(float p) const;

  private:
    static float Percentile(std::vector<float> values, float p);
    std::array<std::vector<float>, kFramePartCount> parts_;
    std::vector<float> totals_;
};

// "update 1.20 ms", one line per part, then "total ...": the overlay's readout.
std::string FormatFrameTimes(const FrameTimes& t);
// "frame times over N frames (ms): median / 99th percentile" and a line per part.
std::string FormatFrameStats(const FrameTimeRecorder& r);

}  // namespace engine
