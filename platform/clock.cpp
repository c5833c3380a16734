/*
 * Reads the system's local time into a DateTime, and moves a settable clock by a signed number of
 * hundredths. The move is worked out within one day first; whole days left over are then walked
 * one at a time through months and years, with leap years counted.
 */
#include "platform/clock.h"

#include <time.h>

namespace platform {

namespace {

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

}  // namespace

double seconds_of_day(const DateTime& t) {
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredth / 100.0;
}

DateTime SystemClock::now() {
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    ::localtime_r(&ts.tv_sec, &local);
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second shows as :59
    t.hundredth = static_cast<int>(ts.tv_nsec / 10000000);
    return t;
}

void FixedClock::advance(long hundredths) {
    constexpr long per_day = 8640000;
    long in_day = ((time.hour * 60L + time.minute) * 60L + time.second) * 100L + time.hundredth + hundredths;
    long days = in_day / per_day;
    in_day %= per_day;
    // Division truncates toward zero, so a negative remainder is lifted into the day and one more
    // day taken off. From midnight, -1 gives in_day -1 and days 0, which become 8639999 and -1:
    // 23:59:59.99 the day before.
    if (in_day < 0) {
        in_day += per_day;
        --days;
    }
    time.hundredth = static_cast<int>(in_day % 100);
    time.second = static_cast<int>(in_day / 100 % 60);
    time.minute = static_cast<int>(in_day / 6000 % 60);
    time.hour = static_cast<int>(in_day / 360000);
    for (; days > 0; --days) {
        if (++time.day > days_in_month(time.year, time.month)) {
            time.day = 1;
            if (++time.month > 12) {
                time.month = 1;
                ++time.year;
            }
        }
    }
    for (; days < 0; ++days) {
        if (--time.day < 1) {
            if (--time.month < 1) {
                time.month = 12;
                --time.year;
            }
            // Month and year have already stepped back, so this is the length of the month
            // entered.
            time.day = days_in_month(time.year, time.month);
        }
    }
}

}  // namespace platform
