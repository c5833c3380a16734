#pragma once
// The calculation index file as the summary program reads it: run ids with
// a calculation number, or with a byte position in a calculation library.
#include <cstdint>
#include <string_view>

#include "platform/array1.h"
#include "platform/fixed_string.h"
#include "platform/records.h"

namespace results {

inline constexpr int MAXLIS = 3000;  // entries of one index file
inline constexpr int MAXCDL = 10;    // libraries named by "CDL=" lines

struct IndexEntry {
    platform::FixedString<8> run;
    std::int32_t number = 0;    // calculation number, or library number (0: the model's library)
    std::int32_t position = 0;  // 1-based byte position in the library
    bool in_library = false;
};

struct IndexTable {
    int count = 0;
    platform::Array1<IndexEntry, MAXLIS> entry;
    int libraries = 0;                                            // libraries named by "CDL=" lines
    platform::Array1<platform::FixedString<80>, MAXCDL> library;  // "<name>.CDL"
};

enum class IndexResult { read, too_many_calcs };

// Reads the lines after the first "." line: entries and the CDL=, CDL and
// NOCDL directives. Messages go to `console`; `index_name` names the file in
// them. too_many_calcs: entry MAXLIS+1 was met (its message is shown).
IndexResult read_calc_index(platform::RecordSource& lines, IndexTable& t, platform::RecordSink& console,
                            std::string_view index_name);

// The last entry of the run id, or 0.
int find_entry(const IndexTable& t, const platform::FixedString<8>& run);

}  // namespace results
