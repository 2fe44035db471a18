// The benchmarks' report: the usual table, then each goal of the table in goals.cpp that this
// run measured, beside its target.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace report {

// Where a goal holds: on a screen of the scene's size, on a larger one (3840 × 2160), natively
// on Wayland (where the compositor's share goes with the program's), or on each.
enum class Screen { scene, larger, wayland, any };

// A frame's cost as a multiple of its floor's, one benchmark's share of a core, or its frames a
// second.
struct Goal {
    const char* measured;
    // The benchmark it is a multiple of; empty for a time of its own, null for a share of a core
    // or for frames a second.
    const char* floor;
    const char* what;
    const char* target;
    Screen screen;
    bool frames_a_second = false;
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
    std::map<std::string, double> shares_;
    std::map<std::string, double> frames_;
};

}  // namespace report
