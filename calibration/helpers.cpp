/*
 * Supplies the arithmetic and text forms that the calibration reports rest on, with nothing kept
 * between calls. PCTFMT and ratio() both divide in double precision but differ on a zero
 * denominator: the first gives blanks, the second the numerator. Messages go out through say();
 * fail() adds the program's end, so its callers need no path for a return.
 */
#include "calibration/helpers.h"

#include <cfloat>
#include <cmath>

#include "platform/format_writer.h"
#include "platform/stop.h"

namespace calibration {

void AVGFIT(int16_t N, platform::Span1<const float> Y, float& AVG, float& SD) {
    if (N <= 0) {
        AVG = 0.0F;
        SD = -1.0F;
        return;
    }
    if (N == 1) {
        AVG = Y(1);
        SD = 0.0F;
        return;
    }
    float S = 0.0F, Q = 0.0F;
    for (int i = 1; i <= N; ++i) {
        S += Y(i);
        Q += Y(i) * Y(i);
    }
    const float n = static_cast<float>(N);
    AVG = S / n;
    // For 1, 2, 3 the sums are 6 and 14, the average 2, and V = (14 - 12) / 2 = 1.
    const float V = (Q - n * AVG * AVG) / (n - 1.0F);
    // Rounding can leave V slightly negative for nearly equal values; the deviation is then 0 and
    // not a NaN.
    SD = V > 0.0F ? std::sqrt(V) : 0.0F;
}

void PCTFMT(platform::FixedString<6>& STR, float U, float X) {
    static const platform::Layout kPct("(2P,F6.0)");
    if (X == 0.0F) {
        STR.clear();
        return;
    }
    // The quotient in double cannot overflow; one beyond the single-precision
    // range cannot fit the field either.
    const double q = static_cast<double>(U) / static_cast<double>(X);
    if (std::fabs(q) > 1.0E5) {
        STR = "*****%";
        return;
    }
    platform::write_fixed(STR, kPct, static_cast<float>(q));
    // F6.0 ends in a decimal point, which the sign replaces: 0.5 over 2 is written as 25. and
    // becomes 25%.
    STR(6) = '%';
}

platform::FixedString<6> pct(float U, float X) {
    platform::FixedString<6> s;
    PCTFMT(s, U, X);
    return s;
}

void DY2DAT(int16_t IDAY, platform::FixedString<8>& DATE) {
    if (IDAY <= 0) {
        DATE.clear();
        return;
    }
    int year = 70;
    int d = IDAY;
    // Years count from 1900. The plain four-year rule holds because the largest int16_t day falls
    // in 2059 and 2000 was a leap year. Day 790 less 365 for 1970 and 365 for 1971 leaves 60,
    // hence 02/29/72.
    auto leap = [](int y) { return y % 4 == 0; };
    while (d > (leap(year) ? 366 : 365)) {
        d -= leap(year) ? 366 : 365;
        ++year;
    }
    static const int kMonth[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int month = 1;
    while (true) {
        const int len = kMonth[month - 1] + (month == 2 && leap(year) ? 1 : 0);
        if (d <= len) break;
        d -= len;
        ++month;
    }
    auto two = [](int v) {
        // Year 100, which is 2000, becomes 00.
        v %= 100;
        return std::string{static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
    };
    DATE = two(month) + "/" + two(d) + "/" + two(year);
}

std::string columns(std::string_view line, int i, int j) {
    std::string s;
    for (int k = i; k <= j; ++k) s.push_back(column(line, k));
    return s;
}

void say(platform::Console& con, std::string_view text) { con.put_record(" " + std::string(text)); }

void fail(platform::Console& con, std::string_view text) {
    say(con, text);
    fail_quietly();
}

void fail_quietly() { platform::stop("", 2); }

void help_text(platform::Console& con, std::string_view what, std::string_view use) {
    static const char* const kShared[] = {
        "Where:",
        " - calfile.CAL has calibration data.",
        " - insfile is optional RKROV2 output file that can be used to see what runs",
        "   are affected by these calibrations.",
        "Output files:",
        " - outname.SPL gives plot file with calibration fits",
        "If relevant runs are found in insfile, then run factors are shown on .SPL",
        "file, and following are also output:",
        " - outname.OUT gives chronological summary of calibration data and runs",
        " - outname.CPO gives EDKROV commands to apply new factors",
    };
    say(con, what);
    say(con, use);
    for (const char* line : kShared) say(con, line);
}

float ratio(float a, float b) {
    if (b == 0.0F) return a;
    const double q = static_cast<double>(a) / static_cast<double>(b);
    // Limited before the cast, since converting a double beyond the float range is undefined.
    if (q > FLT_MAX) return FLT_MAX;
    if (q < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(q);
}

}  // namespace calibration
