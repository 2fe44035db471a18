// The benchmarks' report: the usual table, then each goal of the table in goals.cpp that this
// run measured, beside its target.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace report {

// Where a goal holds: on a screen of the scene's size, on a larger one (3840 × 2160), natively
// on Wayland (where the compositor's share goes with the program's), the Windows build under Wine
// (wineserver's share with it), or on each.
enum class Screen { scene, larger, wayland, wine, any };

// A frame's cost as a multiple of its floor's, one benchmark's share of a core, or one of its
// counters as it stands (frames a second, the share of late waits).
struct Goal {
    const char* measured;
    // The benchmark it is a multiple of; empty for a time of its own, null for a share of a core
    // (the counter together_percent) or for the counter named below.
    const char* floor;
    const char* what;
    const char* target;
    Screen screen;
    // The counter reported, if any.
    const char* counter = nullptr;
};

// Every goal of the benchmarks, in the order they are reported.
const std::vector<Goal>& goals();

class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(Screen screen) : screen_(screen) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    Screen screen_;
    std::map<std::string, double> seconds_;
    // Each benchmark's counters, of its median or its one run.
    std::map<std::string, benchmark::UserCounters> counters_;
};

}  // namespace report
