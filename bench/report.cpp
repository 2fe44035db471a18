// The benchmarks' report: the usual table, then each goal of the table in goals.cpp that this
// run measured, beside its target.
#include "report.h"

#include <cstdio>

namespace report {

// The library hands over runs as benchmarks finish; their figures are kept here by name, since a
// goal may compare two benchmarks and can be worked out only in Finalize.
void GoalReporter::ReportRuns(const std::vector<Run>& runs) {
    // With repetitions, the median of each benchmark; otherwise its one run.
    for (const Run& run : runs) {
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if ((single || median) && !run.error_occurred) {
            // Time per iteration in the benchmark's own unit, so a ratio needs both in the same
            // one. The key leaves out the settings:
            // BM_FrameWait/iterations:300/repeats:1/manual_time is kept as BM_FrameWait.
            seconds_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        if (single || median) {
            counters_[run.run_name.function_name] = run.counters;
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

void GoalReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-56s %9s  %s\n", "goal", "measured", "target");
    for (const Goal& goal : goals()) {
        // A run for Screen::larger prints the goals marked larger or any.
        if (goal.screen != Screen::any && goal.screen != screen_) {
            continue;
        }
        const std::string measured = goal.measured;
        const bool counted = counters_.contains(measured);
        // A named counter goes before the floor, which is then not looked at.
        if (goal.counter) {
            if (counted && counters_[measured].contains(goal.counter)) {
                std::printf("%-56s %9.1f  %s\n", goal.what, counters_[measured].at(goal.counter).value, goal.target);
            }
        } else if (!goal.floor) {
            if (counted && counters_[measured].contains("together_percent")) {
                std::printf("%-56s %8.1f%%  %s\n", goal.what, counters_[measured].at("together_percent").value,
                            goal.target);
            }
        } else if (*goal.floor == '\0') {
            // Null was ruled out above, so the floor can be read here.
            if (seconds_.contains(measured)) {
                std::printf("%-56s %9.3f  %s\n", goal.what, seconds_[measured], goal.target);
            }
        } else if (seconds_.contains(measured) && seconds_.contains(goal.floor)) {
            // A goal lacking either time prints no row. With 3.0 over a floor of 2.0 it prints
            // 1.500.
            std::printf("%-56s %9.3f  %s\n", goal.what, seconds_[measured] / seconds_[goal.floor], goal.target);
        }
    }
}

}  // namespace report
