#pragma once
// Free-format lines: typed values one after the other, without separators of their own.
//
//   platform::FreeFormat ff(sink, /*console=*/false);
//   ff << int16_t(5) << "AB" << 1.5f;   // "      5AB    1.50000    "
//   ff.end();                           // writes the line
//
// Texts at their own length, 16-bit integers in 7 columns, 32-bit integers in 12, floats as
// G15.6 and doubles as G25.15E3.  A value that would pass column 80 starts a new line.  A
// console line gets a leading blank as its spacing character (also its continuation lines).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fixed_string.h"
#include "platform/records.h"

namespace platform {

class FreeFormat {
public:
    static constexpr int kLineColumns = 80;

    FreeFormat(RecordSink& sink, bool console);

    FreeFormat& operator<<(std::string_view text);
    FreeFormat& operator<<(const char* text) { return *this << std::string_view(text); }
    FreeFormat& operator<<(const std::string& text) { return *this << std::string_view(text); }
    template <int N>
    FreeFormat& operator<<(const FixedString<N>& text) {
        return *this << text.view();
    }
    FreeFormat& operator<<(int16_t v);
    FreeFormat& operator<<(int32_t v);
    FreeFormat& operator<<(float v);
    FreeFormat& operator<<(double v);

    // Writes the line (an empty line when nothing was added) and starts a new one.
    void end();

private:
    void add(const char* chars, int n);
    void start_line();

    RecordSink& sink_;
    bool console_;
    std::string line_;
};

}  // namespace platform
