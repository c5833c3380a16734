#pragma once
// The channel subset of the CSV export: the names of the CSVSAVE= key, or
// of the file it names after "@".
#include <string>
#include <string_view>

#include "platform/array1.h"
#include "platform/records.h"
#include "results/calc_files.h"

namespace results {

inline constexpr int MAXSUB = 500;  // names of a subset

struct ChannelSubset {
    int count = 0;  // 0: every channel
    platform::Array1<ChannelName, MAXSUB> name;
};

enum class SubsetResult {
    all,           // the key is blank
    listed,        // names taken
    missing_file,  // "@<file>" cannot be opened
    empty_file,    // the file lists no names
    empty_value,   // the key holds no names
};

// The subset of the key's value (its columns 9-80). `file` is set to the
// subset file's name when the value names one.
SubsetResult read_subset(std::string_view value, ChannelSubset& subset, std::string& file);

// The names of a subset file: columns 1-16 of each line, lines with a blank
// or "!" in column 1 skipped, at most MAXSUB names.
void read_subset_file(platform::RecordSource& lines, ChannelSubset& subset);

}  // namespace results
