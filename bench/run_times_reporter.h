#pragma once
// The console reporter of Google Benchmark, keeping the time per iteration of
// every reported run for the summary tables (plain runs and, with
// repetitions, their median aggregates alike): CPU time for work in this
// process, wall time for benchmarks that wait for child processes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/work_precision.h"

namespace bench {

class RunTimesReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal, as Google Benchmark's own reporter does.
    enum class Time { cpu, wall };
    RunTimesReporter(RunTimes& times, Time time)
        : ConsoleReporter(::isatty(1) == 1 ? OO_Color : OO_None), times_(times), time_(time) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs)
            if (r.iterations > 0 && !r.error_occurred)
                times_.record(r.benchmark_name(),
                              (time_ == Time::wall ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime()) /
                                  benchmark::GetTimeUnitMultiplier(r.time_unit));
        ConsoleReporter::ReportRuns(runs);
    }

private:
    RunTimes& times_;
    Time time_;
};

}  // namespace bench
