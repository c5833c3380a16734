/*
 * Checks the arithmetic that compares two solvers by time at equal accuracy, and the bookkeeping
 * of benchmark timings that feeds such a comparison. The points and times are literals, so the
 * expected numbers follow by hand and no clock is read. The peer's measured points give its time
 * at a chosen error; a table divides our time by that, or uses a ratio already taken from paired
 * runs.
 */
#include "bench/work_precision.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using bench::WorkPoint;

WorkPoint timed(double error, double seconds, bool ok = true) {
    WorkPoint p;
    p.ok = ok;
    p.error = error;
    p.seconds = seconds;
    return p;
}

TEST(MatchedAccuracy, InterpolatesLogTimeOverLogErrorBetweenTheBracketingPoints) {
    // Listed out of order of error, as a ladder of tolerances may give them.
    const std::vector<WorkPoint> peer = {timed(1e-2, 1e-3), timed(1e-6, 1e-1), timed(1e-4, 1e-2)};
    struct Case {
        double error, seconds;
    };
    // The error 1e-3 lies halfway between 1e-2 and 1e-4 on a log scale, so the time is the
    // geometric mean of 1e-3 and 1e-2, about 3.16e-3. Interpolating linearly in error would give
    // about 9.2e-3.
    for (const Case& c : {Case{1e-2, 1e-3}, Case{1e-3, std::sqrt(1e-3 * 1e-2)}, Case{1e-4, 1e-2},
                          Case{1e-5, std::sqrt(1e-2 * 1e-1)}, Case{1e-6, 1e-1}}) {
        const auto t = bench::peer_seconds_at_error(peer, c.error);
        ASSERT_TRUE(t.has_value()) << c.error;
        EXPECT_NEAR(*t / c.seconds, 1.0, 1e-12) << c.error;
    }
}

TEST(MatchedAccuracy, NothingOutsideThePeersRangeOrFromFailedOrUntimedPoints) {
    // The usable range is 1e-2 down to 1e-4. Counting the last two points would stretch it to
    // 1e-9, and a time of 0 has no logarithm.
    const std::vector<WorkPoint> peer = {timed(1e-2, 1e-3), timed(1e-4, 1e-2), timed(1e-8, 5.0, false),
                                         timed(1e-9, 0.0)};
    EXPECT_FALSE(bench::peer_seconds_at_error(peer, 2e-2));
    EXPECT_FALSE(bench::peer_seconds_at_error(peer, 1e-5));  // only the failed and untimed points lie there
    EXPECT_FALSE(bench::peer_seconds_at_error(peer, 0.0));
    EXPECT_FALSE(bench::peer_seconds_at_error({}, 1e-3));
    // Equal errors at two tolerances: the geometric mean of their times.
    EXPECT_NEAR(*bench::peer_seconds_at_error({timed(1e-3, 1.0), timed(1e-3, 4.0)}, 1e-3), 2.0, 1e-12);
}

TEST(MatchedAccuracy, TableRatiosUseOursAtOursErrorAndThePairedMedianAtEqualTolerance) {
    bench::WorkPrecision t;
    t.problem = "P";
    t.peer_label = "CVODE, optimised";
    t.ours = {timed(1e-3, 2e-3), timed(1e-1, 1e-3), timed(1e-3, 1e-3, false)};
    t.peer = {timed(1e-2, 1e-3), timed(1e-4, 1e-2), timed(1e-5, 5e-2)};
    t.paired_ratio = {0.5, 0.25, 0.0};
    // 2e-3 over 3.16e-3 is about 0.63; a ratio below 1 means ours took less time.
    EXPECT_NEAR(*t.matched_ratio(0), 2e-3 / std::sqrt(1e-3 * 1e-2), 1e-12);
    EXPECT_FALSE(t.matched_ratio(1));  // our error above the peer's range
    EXPECT_FALSE(t.matched_ratio(2));  // ours failed
    EXPECT_EQ(*t.equal_ratio(0), 0.5);
    EXPECT_FALSE(t.equal_ratio(2));
    const std::string csv = bench::csv_rows(t);
    EXPECT_NE(csv.find("P,ours,0e+00,0e+00,1,1.0000e-03,2.0000e-03,0,0,0,0,0.5,"), std::string::npos) << csv;
    EXPECT_NE(csv.find("P,ours,0e+00,0e+00,0,"), std::string::npos) << csv;
    // The label's own comma would split it into two columns, so it is written as a semicolon.
    EXPECT_NE(csv.find(",CVODE; optimised\n"), std::string::npos) << csv;  // one field
}

TEST(RunTimes, AggregatesOfRepetitionsAreFoundUnderTheBenchmarksName) {
    bench::RunTimes times;
    times.record("QURN1/SOLAR24/program_mean", 3.0);
    times.record("QURN1/SOLAR24/program_median", 2.0);
    times.record("QURN1/SOLAR24/program_stddev", 0.5);
    times.record("QURN1/SOLAR24/program_cv", 0.1);
    EXPECT_EQ(times.seconds("QURN1/SOLAR24/program"), 2.0);
    // A statistic's full name is no benchmark name, and 0.0 is the answer for a name without
    // times.
    EXPECT_EQ(times.seconds("QURN1/SOLAR24/program_median"), 0.0);
    EXPECT_EQ(times.seconds("QURN1/CHAMB6H/program"), 0.0);
}

TEST(RunTimes, PlainRunsGiveTheirMedianAndTheMedianAggregateWins) {
    bench::RunTimes times;
    // Sorted, the runs are 1, 3, 4: the median is 3.0, the mean would be 2.67.
    for (double s : {4.0, 1.0, 3.0}) times.record("Chain64/rtol:1e-04", s);
    EXPECT_EQ(times.seconds("Chain64/rtol:1e-04"), 3.0);
    times.record("Chain64/rtol:1e-04_median", 2.5);
    EXPECT_EQ(times.seconds("Chain64/rtol:1e-04"), 2.5);
    // A name that merely contains a statistic is a name.
    times.record("x_median_run", 7.0);
    EXPECT_EQ(times.seconds("x_median_run"), 7.0);
    EXPECT_EQ(bench::run_base_name("_median"), "_median");
}

TEST(PairedTimer, RunsBothSidesEveryRepeatInAlternatingOrder) {
    bench::PairedTimer timer;
    std::string order;
    // Swapping who goes first keeps warm-up and drift from falling on the same side each time.
    for (int i = 0; i < 4; ++i) timer.repeat([&] { order += 'o'; }, [&] { order += 'p'; });
    EXPECT_EQ(order, "oppooppo");
    EXPECT_EQ(timer.repeats(), 4u);
}

}  // namespace
