#include <gtest/gtest.h>

#include "platform/clock.h"
#include "textinput/helpers_time.h"

namespace {

TEST(Tmark, MonthDayYearAndHoursMinutes) {
    struct Case {
        platform::DateTime t;
        const char* stamp;
    } cases[] = {
        {{1994, 3, 5, 14, 7, 59, 99}, "03/05/94 (14:07)"},
        {{2003, 12, 31, 0, 0, 0, 0}, "12/31/03 (00:00)"},
        {{2000, 1, 1, 23, 59, 0, 0}, "01/01/00 (23:59)"},
    };
    for (const auto& c : cases) {
        platform::FixedClock clock(c.t);
        platform::FixedString<16> s;
        textinput::TMARK(clock, s);
        EXPECT_EQ(s.view(), c.stamp);
    }
}

TEST(Secnds, ClockReadingAndElapsedSeconds) {
    platform::FixedClock clock({1994, 3, 5, 1, 2, 3, 45});
    const float t0 = textinput::SECNDS(clock, 0.0f);
    EXPECT_FLOAT_EQ(t0, 3723.45f);
    clock.advance(12345);  // 123.45 s
    EXPECT_NEAR(textinput::SECNDS(clock, t0), 123.45f, 0.01f);
}

TEST(Secnds, CorrectedAcrossMidnight) {
    platform::FixedClock clock({1994, 6, 30, 23, 59, 50, 0});
    const float t0 = textinput::SECNDS(clock, 0.0f);
    EXPECT_FLOAT_EQ(t0, 86390.0f);
    clock.advance(2500);  // 25 s: 00:00:15 next day
    EXPECT_NEAR(textinput::SECNDS(clock, t0), 25.0f, 0.01f);
    EXPECT_FLOAT_EQ(textinput::SECNDS(clock, 0.0f), 15.0f);
}

// A reading taken late in the day is rounded to single precision; reading the
// same clock again must give no time at all, never a whole day.
TEST(Secnds, SameMomentLateInTheDayIsNoTime) {
    platform::FixedClock clock({1994, 6, 30, 23, 59, 59, 99});
    const float t0 = textinput::SECNDS(clock, 0.0f);
    EXPECT_GE(t0, 86399.99f);  // rounded up past the reading
    EXPECT_EQ(textinput::SECNDS(clock, t0), 0.0f);
}

}  // namespace
