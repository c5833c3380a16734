/*
 * Checks calendar arithmetic on a clock that moves only when told to, then the system clock
 * against the C library. The fixed clock is given a start and a step in hundredths of a second, so
 * each expected date can be worked out by hand.
 */
#include "platform/clock.h"

#include <ctime>

#include <gtest/gtest.h>

namespace {

using platform::DateTime;

bool same(const DateTime& a, const DateTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
           a.second == b.second && a.hundredth == b.hundredth;
}

TEST(FixedClock, AdvancesOverMidnightMonthsAndYears) {
    struct Case {
        DateTime start;
        long hundredths;
        DateTime expected;
    } cases[] = {
        {{1994, 6, 30, 12, 0, 0, 0}, 150, {1994, 6, 30, 12, 0, 1, 50}},
        {{1994, 6, 30, 23, 59, 59, 50}, 100, {1994, 7, 1, 0, 0, 0, 50}},
        {{1999, 12, 31, 23, 59, 59, 99}, 1, {2000, 1, 1, 0, 0, 0, 0}},
        {{2000, 2, 28, 12, 0, 0, 0}, 8640000, {2000, 2, 29, 12, 0, 0, 0}},
        {{1900, 2, 28, 12, 0, 0, 0}, 8640000, {1900, 3, 1, 12, 0, 0, 0}},
        {{1994, 3, 1, 0, 0, 0, 0}, -1, {1994, 2, 28, 23, 59, 59, 99}},
    };
    for (const auto& c : cases) {
        platform::FixedClock clock(c.start);
        clock.advance(c.hundredths);
        const DateTime t = clock.now();
        EXPECT_TRUE(same(t, c.expected)) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":"
                                         << t.minute << ":" << t.second << "." << t.hundredth;
    }
}

TEST(FixedClock, SecondsOfDay) {
    EXPECT_DOUBLE_EQ(platform::seconds_of_day({1994, 1, 1, 23, 59, 59, 99}), 86399.99);
    EXPECT_DOUBLE_EQ(platform::seconds_of_day({1994, 1, 1, 0, 0, 0, 0}), 0.0);
}

TEST(SystemClock, GivesLocalTime) {
    platform::SystemClock clock;
    // The reading is bracketed by two library readings, since the second may change between calls.
    const std::time_t before = std::time(nullptr);
    const DateTime t = clock.now();
    const std::time_t after = std::time(nullptr);
    std::tm lo{}, hi{};
    localtime_r(&before, &lo);
    localtime_r(&after, &hi);
    EXPECT_GE(t.hundredth, 0);
    EXPECT_LE(t.hundredth, 99);
    // Packs day, hour, minute and second into one number of seconds, so a single comparison covers
    // all four.
    const long at = ((t.day * 24L + t.hour) * 60 + t.minute) * 60 + t.second;
    EXPECT_GE(at, ((lo.tm_mday * 24L + lo.tm_hour) * 60 + lo.tm_min) * 60 + lo.tm_sec);
    EXPECT_LE(at, ((hi.tm_mday * 24L + hi.tm_hour) * 60 + hi.tm_min) * 60 + hi.tm_sec);
    EXPECT_EQ(t.year, hi.tm_year + 1900);
    EXPECT_EQ(t.month, hi.tm_mon + 1);
}

}  // namespace
