#pragma once
// Calculations read for the summary (the input is the file): as a
// calculation library at byte positions taken from its first bytes, and the
// same bytes as a calculation data file, each summarised into every kind of
// column.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/string_records.h"
#include "results/talwix_calc.h"

namespace fuzz {

namespace calc_library_entry {

inline void columns(results::SummaryState& s) {
    for (const char* word : {"O3", "O3/1", "O3/I", "O3/F", "NO/A", "NO/D", "NO-2", "D/DTO3-1", "RCT2"})
        results::add_column_word(s.columns, word);
}

inline void summarise(results::SummaryState& s, const results::IndexEntry& e) {
    platform::StringSink console;
    std::string file;
    if (results::summarise_calc(s, e, console, file) != results::CalcRead::summarised) return;
    if (s.header.count < 0 || s.header.count > results::MAXCCH) fault("channel count out of range");
    for (int j = 1; j <= s.columns.count; ++j)
        if (s.result.channel(j) < 0 || s.result.channel(j) > s.header.count) fault("column channel out of range");
}

}  // namespace calc_library_entry

inline void fuzz_calc_library(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("TEST.CDL", data);
    ctx.dir.write("CALC0001.CDT", data);
    ends_normally([&] {
        auto s = std::make_unique<results::SummaryState>();
        s->caldir = ctx.dir.prefix();
        s->model = "TEST";
        calc_library_entry::columns(*s);
        results::IndexEntry e;
        e.run = "RUN1";
        e.number = 1;
        calc_library_entry::summarise(*s, e);
        e.in_library = true;
        e.number = 0;
        std::int32_t second = 0;
        if (data.size() >= 4) std::memcpy(&second, data.data(), 4);
        for (const std::int32_t position : {1, 2, second, second % 4096}) {
            e.position = position;
            calc_library_entry::summarise(*s, e);
        }
    });
}

}  // namespace fuzz
