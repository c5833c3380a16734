#include "KROVSUBS/kro_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "KROVSUBS/runset.h"
#include "platform/format_writer.h"

namespace krovsubs {

namespace {

constexpr std::string_view kEntry[NLABEL] = {
    "INIT  ", "AVG   ", "MAX   ", "LAST  ", "Kd005 ", "Kd006 ", "Kd007 ", "Kd008 ", "Kd009 ", "Kd010 ",
    "Kd011 ", "Kd012 ", "T1/2  ", "Kd014 ", "Kd015 ", "Kd016 ", "Kd017 ", "Kd018 ", "Kd019 ", "CAL.F ",
    "CH-C0 ", "NO2-F ", "ZERO  ", "Kd024 ", "Kd025 ", "Kd026 ", "Kd027 ", "Kd028 ", "Kd029 ", "CAL?1 ",
    "CAL?2 ", "CAL?T ", "Kd033 ", "RAW.F ", "Kd035 ", "Kd036 ", "KD037 ", "KD0398", "KD039 ", "ERROR "};

constexpr std::string_view kSource[NLABEL + 1] = {
    "      ", "DATA  ", "ADJDAT", "COMPUT", "FACZER", "Kd005 ", "Kd006 ", "Kd007 ", "Kd008 ", "Kd009 ", "ORIG  ",
    "Kd011 ", "Kd012 ", "KD013 ", "Kd014 ", "Kd015 ", "Kd016 ", "Kd017 ", "Kd018 ", "Kd019 ", "CALFIL",
    "CHART ", "LASTDT", "INITDT", "ADJ2  ", "Kd025 ", "Kd026 ", "EQVAL ", "Kd028 ", "DIFF  ", "CALINJ",
    "Kd031 ", "Kd032 ", "Kd033 ", "Kd034 ", "Kd035 ", "Kd036 ", "EST.1 ", "EST.2 ", "EST.G ", "Kd040 "};

// The reader's keywords with the widths it compares.
constexpr std::string_view kKeywords[] = {
    "FILE ",     "FORMAT  ", "UPDATED ", "RUNDATE ", "TITLE   ",      "DATE    ", "TZERO   ", "TEND    ",
    "SIDES   ",  "BAGNO   ", "CHARSET ", "PSTPDT  ", "STD_TIME ",     "DAYLIGHT_TIME", "IRUNID  ", "ICOMP   ",
    "K1      ",  "SRATE   ", "PR      ", "TEMP    ", "H2O     ",      "SDFAC   ", "SDSTUS  ", "ITSPRT  ",
    "SDIST   ",  "INST    ", "CHAN    ", "AUX_DATA", "COMMENT",       "NOTES"};

const platform::Layout kE92("(1P,E9.2)");
const platform::Layout kE93("(1P,E9.3)");
const platform::Layout kE103("(1P,E10.3)");

// The fixed forms by magnitude.
struct Fixed {
    float below;
    int decimals;
    platform::Layout layout;
};
const Fixed kFixed[] = {{0.01f, 6, platform::Layout("(F9.6)")}, {0.1f, 5, platform::Layout("(F8.5)")},
                        {1.0f, 4, platform::Layout("(F7.4)")},  {10.0f, 3, platform::Layout("(F6.3)")},
                        {100.0f, 2, platform::Layout("(F6.2)")}, {1000.0f, 1, platform::Layout("(F6.1)")},
                        {10000.0f, 0, platform::Layout("(F6.0)")}};
constexpr int kForms = 7;

// The cell rounds an exact tie away from zero (12345 gives 1.235E+4), where the
// layout writer rounds ties to even: a tie is moved off it by one step of a
// double, outward.  `decimals` are those after the point, of the fixed form or
// of the mantissa with one digit before the point.
double ties_away(float x, int decimals, bool fixed) {
    char buf[160];
    // 112 decimals write every float exactly.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(static_cast<double>(x)),
                                 std::chars_format::scientific, 112);
    const char* e = std::find(buf, r.ptr, 'e');
    int exponent = 0;
    std::from_chars(e + 1 + (e[1] == '+' ? 1 : 0), r.ptr, exponent);
    std::string digits;
    for (const char* p = buf; p < e; ++p)
        if (*p != '.') digits += *p;
    const long drop = (fixed ? exponent : 0) + decimals + 1;  // the first digit not written
    if (drop < 0 || drop >= static_cast<long>(digits.size()) || digits[static_cast<std::size_t>(drop)] != '5' ||
        digits.find_first_not_of('0', static_cast<std::size_t>(drop) + 1) != std::string::npos)
        return x;
    return std::nextafter(static_cast<double>(x), x > 0.0f ? HUGE_VAL : -HUGE_VAL);
}

// An exponent field with the leading zero of its two-digit exponent removed.
std::string short_exponent(float x) {
    std::string s = platform::write_string(kE103, ties_away(x, 3, false));
    const std::size_t e = s.find('E');
    if (e != std::string::npos && e + 2 < s.size() && s[e + 2] == '0') s.erase(e + 2, 1);
    return s;
}

}  // namespace

std::string_view entry_label(int J) { return J >= 1 && J <= NLABEL ? kEntry[J - 1] : std::string_view("      "); }
std::string_view source_label(int S) { return S >= 0 && S <= NLABEL ? kSource[S] : std::string_view("      "); }

bool reads_as_keyword(std::string_view line) {
    for (std::string_view k : kKeywords)
        if (line.substr(0, k.size()) == k) return true;
    return false;
}

void OUTFOR(platform::FixedString<9>& CELL, float X) {
    const float a = std::fabs(X);
    std::string s;
    if (X == MISSING) {
        s = "         ";
    } else if (X == 0.0f) {
        s = " 0.0     ";
    } else if (a < 1E-9f) {
        s = platform::write_string(kE92, ties_away(X, 2, false));
    } else if (a < 1E-4f) {
        s = short_exponent(X);
    } else if (a < 10000.0f) {
        // A value that rounds up past its columns takes the form with one decimal fewer.
        int k = 0;
        while (a >= kFixed[k].below) ++k;
        for (; k < kForms; ++k) {
            s = platform::write_string(kFixed[k].layout, ties_away(X, kFixed[k].decimals, true));
            if (s.find('*') == std::string::npos) break;
        }
        if (s.find('*') != std::string::npos) s = short_exponent(X);
        s.resize(9, ' ');
    } else if (a < 9.99E9f) {
        s = short_exponent(X);
    } else if (X > 0.0f) {
        s = platform::write_string(kE93, ties_away(X, 3, false));
    } else {
        s = platform::write_string(kE92, ties_away(X, 2, false));
    }
    CELL = s;
}

}  // namespace krovsubs
