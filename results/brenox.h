#pragma once
// BRENOX: stored calculations copied into comma-separated files, one per
// calculation or a range into one named file.
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/files.h"
#include "platform/records.h"
#include "results/brenox_subset.h"
#include "results/calc_files.h"

namespace results {

// The CSV export program's blocks.
struct ExportState {
    CalcHeader header;
    platform::Array1<float, MAXCHN> record{};
    ChannelSubset subset;
    int columns = 0;
    platform::Array1<int, MAXCHN> column{};  // channel of each column
    platform::Array1<ChannelName, MAXCHN> heading;
    platform::Array1<float, MAXCHN> row{};
    std::string caldir;  // CAL=
    std::string csvdir;  // CDTCSV=
    // The named output file, open from the first calculation copied into it.
    std::string csvname;  // without ".CSV"; empty: one file per calculation
    bool append = false;
    platform::TextFile named;
    int copied = 0;
    std::string line_buffer;  // reused for the data lines
};

// The whole program on its command tail; the exit status.
int BRENOX(ExportState& s, platform::RecordSink& console, std::string_view command_tail);

// Copies calculation `number` (1-9999); false when it was skipped after its messages.
// Ends the program (status 2) when a per-calculation file cannot be created.
bool copy_calc(ExportState& s, platform::RecordSink& console, int number);

}  // namespace results
