#pragma once
// What the result utilities share about stored calculations: the name of a
// calculation's file, the calculation counter, and records 1-3 of a
// calculation data file.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "textinput/records.h"

namespace results {

// Highest calculation number a file name can carry.
inline constexpr int MAXCALCNO = 9999;
// Channels the CSV export and the O3-NO program take from one calculation.
inline constexpr int MAXCHN = 500;

using ChannelName = platform::FixedString<16>;

// "<dir>CALCnnnn<ext>", nnnn the number in four digits with leading zeros.
std::string calc_file_name(std::string_view dir, int number, std::string_view extension);

enum class CounterStatus { read, missing };

// The last stored calculation number from "<dir>CALC.PRM" (one free-form
// integer; an empty file holds 0). A counter that holds no number ends the
// program as a failed file service.
CounterStatus read_last_calc(std::string_view dir, std::int32_t& last);

// A calculation number as asked for: 0 or less counts back from `last`
// (0 = the last). A counter far out of range gives a number at the end of
// the 32-bit range, which every caller refuses.
std::int32_t counted_back(std::int32_t number, std::int32_t last);

// Records 1-3 of a calculation data file.
struct CalcHeader {
    std::int16_t format = 0;
    std::int16_t number = 0;
    platform::FixedString<80> label;
    platform::FixedString<16> model;
    std::int16_t count = 0;
    platform::Array1<ChannelName, MAXCHN> names;
};

enum class HeaderStep {
    ok,
    identity,  // record 1 (format code and number) could not be read
    label,     // record 2
    names,     // record 3
    too_many,  // record 3 holds more channels than the reader takes (count is set)
};

// Record 1, from an open file positioned at its start; then records 2 and 3,
// of which at most `max_channels` (<= MAXCHN) names are taken. The callers
// check record 1 before they go on.
HeaderStep read_identity(textinput::RecordFile& f, CalcHeader& h);
HeaderStep read_label_and_names(textinput::RecordFile& f, CalcHeader& h, int max_channels);

}  // namespace results
