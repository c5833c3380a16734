#pragma once
// The column table of the summary program: what each column of the summary
// file holds, parsed from the column words of the command line ("O3/1", "RCT6").
#include <cstdint>
#include <string_view>

#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace results {

inline constexpr int MAXOUT = 16;  // columns of one summary

enum class ColumnKind {
    maximum,         // over all records
    maximum_to_day,  // over the records with time below 1440*n
    initial,
    final,
    average,
    dose,     // trapezoid integral over time
    at_hour,  // first record with time above 60*n - 5
};

struct Column {
    platform::FixedString<8> channel;
    ColumnKind kind = ColumnKind::maximum;
    int n = 0;          // days or hours
    bool rate = false;  // at_hour with a "D/DT" heading: value * 1000 / time
    platform::FixedString<10> heading;
};

struct ColumnTable {
    int count = 0;
    platform::Array1<Column, MAXOUT> col;
};

enum class ColumnWordResult {
    added,
    too_many,      // RCT or UNCRCT would pass MAXOUT
    unrecognized,  // a "/x" or "-x" suffix whose x is not a hexadecimal digit
};

// Adds the column(s) of one column word (at most 10 characters, not blank).
ColumnWordResult add_column_word(ColumnTable& t, std::string_view word);

}  // namespace results
