/*
 * Gathers what each frame cost per loop part and turns the samples into text.
 * FrameTimeRecorder::Add appends a frame to one list per part and to a list of totals; the public
 * percentile calls pick a list and pass it to the static Percentile. The format functions read
 * those results and build aligned columns through the Line helpers.
 */
#include "engine/core/frame_times.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

const char* FramePartName(FramePart part) {
    switch (part) {
        case FramePart::Update:
            return "update";
        case FramePart::Physics:
            return "physics";
        case FramePart::Ui:
            return "ui";
        case FramePart::Render:
            return "render";
        // Shares the return below, which also names a value outside the enum.
        case FramePart::Other:
            break;
    }
    return "other";
}

float FrameTimes::total() const {
    float sum = 0.f;
    for (float v : ms) sum += v;
    return sum;
}

void FrameTimeRecorder::Add(const FrameTimes& t) {
    for (size_t i = 0; i < parts_.size(); ++i) parts_[i].push_back(t.ms[i]);
    // Stored separately because percentiles do not add up: update times 1 and 9 with render times
    // 9 and 1 total 10 in both frames, yet the parts' 99th percentiles sum to 18.
    totals_.push_back(t.total());
}

float FrameTimeRecorder::Percentile(FramePart part, float p) const {
    return Percentile(parts_[static_cast<size_t>(part)], p);
}

float FrameTimeRecorder::TotalPercentile(float p) const {
    return Percentile(totals_, p);
}

// Takes a copy because nth_element reorders it; the recorder's lists stay in frame order.
float FrameTimeRecorder::Percentile(std::vector<float> values, float p) {
    if (values.empty()) return 0.f;
    const float clamped = std::clamp(p, 0.f, 100.f);
    // Nearest rank: the smallest value with at least p% of the samples at or below it.
    const auto rank = static_cast<size_t>(
        std::max(1.f, std::ceil(clamped / 100.f * static_cast<float>(values.size()))));
    // With 10 samples, p = 50 gives rank 5, index 4; p = 99 gives 9.9, rounded up to rank 10,
    // index 9. p = 0 is lifted to rank 1, the smallest.
    const auto nth = values.begin() + static_cast<std::ptrdiff_t>(rank - 1);
    std::nth_element(values.begin(), nth, values.end());
    return *nth;
}

namespace {

std::string Line(const char* name, float a, const char* unit) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%-8s %7.2f %s\n", name, static_cast<double>(a), unit);
    return buf;
}

std::string Line(const char* name, float a, float b) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%-8s %7.2f %7.2f\n", name, static_cast<double>(a),
                  static_cast<double>(b));
    return buf;
}

}  // namespace

std::string FormatFrameTimes(const FrameTimes& t) {
    std::string out;
    // Relies on the enum's values running from 0 without gaps.
    for (int i = 0; i < kFramePartCount; ++i)
        out += Line(FramePartName(static_cast<FramePart>(i)), t.ms[static_cast<size_t>(i)], "ms");
    out += Line("total", t.total(), "ms");
    return out;
}

std::string FormatFrameStats(const FrameTimeRecorder& r) {
    std::string out = "frame times over " + std::to_string(r.frames()) +
                      " frames (ms): median, 99th percentile\n";
    for (int i = 0; i < kFramePartCount; ++i) {
        const auto part = static_cast<FramePart>(i);
        out += Line(FramePartName(part), r.Percentile(part, 50.f), r.Percentile(part, 99.f));
    }
    out += Line("total", r.TotalPercentile(50.f), r.TotalPercentile(99.f));
    return out;
}

}  // namespace engine
