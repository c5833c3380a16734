#pragma once
// One stored calculation summarised into the columns of the summary table,
// read from its calculation data file or from a calculation library.
#include <cstdint>
#include <string>

#include "platform/array1.h"
#include "platform/records.h"
#include "results/calc_files.h"
#include "results/talwix_columns.h"
#include "results/talwix_index.h"

namespace results {

inline constexpr int MAXCCH = 300;  // channels of a calculation the summary takes

// The column values of one calculation; negative means "no value".
struct ColumnValues {
    platform::Array1<float, MAXOUT> value{};
    platform::Array1<float, MAXOUT> previous{};  // dose: the value of the record before
    platform::Array1<int, MAXOUT> channel{};     // 0: the calculation has no such channel
    platform::Array1<bool, MAXOUT> finished{};
};

// The summary program's blocks.
struct SummaryState {
    ColumnTable columns;
    IndexTable index;
    CalcHeader header;
    platform::Array1<float, MAXCCH> record{};
    ColumnValues result;
    std::string caldir;  // CAL=, with its backslash
    std::string extdir;  // EXT=
    platform::FixedString<8> model;
};

enum class CalcRead {
    summarised,
    missing,            // the file cannot be opened (file: its name)
    bad,                // a header record could not be read (its messages are shown)
    too_many_channels,  // more than MAXCCH channels (its messages are shown)
};

// Reads the calculation of index entry `e` and fills s.result. `file` is the
// name of the file it was to be read from.
CalcRead summarise_calc(SummaryState& s, const IndexEntry& e, platform::RecordSink& console, std::string& file);

// Channel-by-channel accumulation of the column values over the records;
// `records` is the count read so far (the first record is 1).
void start_columns(SummaryState& s);
void add_record(SummaryState& s, std::int32_t records, float time, float& previous_time);
void finish_columns(SummaryState& s, std::int32_t records);

}  // namespace results
