// Window loops on a shared machine swing with its load from one run to the next. Both
// sides of a window ratio (the bare clear-and-swap loop and the scene) take this: five
// runs of process CPU time, reported as their mean, median, spread and minimum.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace benchsupport {

inline void RepeatedRuns(benchmark::internal::Benchmark* b) {
    b->MeasureProcessCPUTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ComputeStatistics(
            "min",
            [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly(true);
}

}  // namespace benchsupport
