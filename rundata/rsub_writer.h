#pragma once
// The parts of RSUB: one Writer per file being written.
#include <string>
#include <string_view>

#include "rundata/rsub.h"

namespace rundata {

// An error of the run: its message; the file is deleted and the run ends.
struct RsubError {
    std::string message;
};

struct Writer {
    RsubContext& ctx;
    platform::TextFile out;
    std::string path;
    int32_t last_time = 0;  // T of the timed changes

    krovsubs::RUNSET& rs() { return ctx.rs; }
    RsubState& st() { return ctx.st; }

    void line(std::string_view text) { out.put_record(text); }
    // A line to the console and the same text to the listing.
    void report(std::string_view text);
    // An input that is not defined: reported, and a "?" line in the file.
    void undefined(std::string_view what, std::string_view file_line);
    [[noreturn]] static void error(std::string message) { throw RsubError{std::move(message)}; }

    void open_lump();
    void close_lump();
    // The value line of an initial concentration (the base-case test compound gets its removed level).
    void value_line(const FixedString<8>& name, float value);
    int16_t minutes(int32_t clock) const { return static_cast<int16_t>(MCLK(clock) - MCLK(ctx.rs.TZERO)); }

    void scan_channels();
    void header();
    void spectrum();
    void chamber();
    void temperature();
    void light();
    void water();
    void initial_concentrations();
    void directives();
    void finish_times();
};

// The values of a channel's time set that are not missing: times and values.
int present_values(const krovsubs::RUNSET& rs, int c, int32_t* times, float* values);

}  // namespace rundata
