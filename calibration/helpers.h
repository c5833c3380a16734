#pragma once
// Fit and date helpers of both calibration programs: the average of an
// average assignment, the six-character percentage field of the reports and
// the date of a day number; and the small text and message helpers the two
// programs share.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/console.h"
#include "platform/fixed_string.h"
#include "platform/names.h"
#include "textinput/fields.h"

namespace calibration {

// Average AVG and sample standard deviation SD of Y(1..N); N <= 0 gives
// AVG = 0, SD = -1; N = 1 gives SD = 0.  The sums are kept in single precision.
void AVGFIT(int16_t N, platform::Span1<const float> Y, float& AVG, float& SD);

// STR = 100*U/X rounded, with "%" in position 6; blanks when X = 0;
// asterisks when the value does not fit.
void PCTFMT(platform::FixedString<6>& STR, float U, float X);
platform::FixedString<6> pct(float U, float X);

// DATE = "MM/DD/YY" of day IDAY (day 1 = 1 January 1970); blanks for IDAY <= 0.
void DY2DAT(int16_t IDAY, platform::FixedString<8>& DATE);

// Columns I to J of a line, blank-padded where the line is shorter.
std::string columns(std::string_view line, int i, int j);
// Character in column I (a blank past the end).
inline char column(std::string_view line, int i) {
    return i >= 1 && static_cast<std::size_t>(i) <= line.size() ? line[static_cast<std::size_t>(i) - 1] : ' ';
}
using platform::trim_right;

// Input lines are kept to this width; the rest of a longer line is dropped.
constexpr std::size_t kLineWidth = 160;
inline std::string_view bounded(std::string_view line) { return line.substr(0, std::min(line.size(), kLineWidth)); }

// A console message line (the carriage-control blank added).
void say(platform::Console& con, std::string_view text);
// A message, then the end of the program with exit status 2.
[[noreturn]] void fail(platform::Console& con, std::string_view text);
[[noreturn]] void fail_quietly();

// Word K of a split command tail into OUT; a word longer than OUT is
// refused (status 2), never cut to another name.
template <int N>
void command_word(const textinput::FieldTable& fields, platform::Console& con, int16_t k, platform::FixedString<N>& out,
                  std::string_view tail) {
    const std::string_view w = textinput::field_text(fields, k, tail);
    if (static_cast<int>(w.size()) > N)
        fail(con, "Command word too long (at most " + std::to_string(N) + " characters): " + std::string(w));
    int16_t l = 0;
    textinput::PARSE1(fields, k, out, l, N, tail);
}

// The help text of a calibration program: its first two lines, then what
// both programs share.
void help_text(platform::Console& con, std::string_view what, std::string_view use);

// a / b without overflow or division by zero: b = 0 gives a, a quotient beyond
// the single-precision range the largest value of its sign.
float ratio(float a, float b);

}  // namespace calibration
