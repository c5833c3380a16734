#pragma once
// The run factor listing: header lines that name a species and an
// instrument, each followed by a block of run lines (run id, day, old
// factor); "@" lines include one further listing, one level deep.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/console.h"
#include "platform/fixed_string.h"

namespace calibration {

struct ListedRun {
    platform::FixedString<8> id;
    int16_t day = 0;
    float fold = 0;
};

struct ListingHooks {
    // True when the line is a header whose run block is wanted.
    std::function<bool(std::string_view line)> header;
    // Takes one run of the current block; false when the run table is full.
    std::function<bool(const ListedRun& run)> run;
};

// Reads the listing `name` (status 2 with the listing messages on a missing
// file, a second include level, a bad run line or a full table).  The line
// that ends a run block is examined again as a header or include line.
void read_run_listing(platform::Console& con, std::string_view name, const ListingHooks& hooks);

// A run line: two blanks and a non-blank column 3.
bool is_run_line(std::string_view line);

}  // namespace calibration
