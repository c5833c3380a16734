#pragma once
// The calculation index file as the summary program reads it (the input is
// the file): header, directives, entries, and the run ids looked up again.
#include <memory>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/string_records.h"
#include "results/talwix_index.h"

namespace fuzz {

inline void fuzz_calc_index(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("MODEL.EXT", data);
    ends_normally([&] {
        platform::TextFile f;
        if (!f.try_open(ctx.dir.path("MODEL.EXT"), platform::FileStatus::existing, platform::FileAccess::read_only))
            return;
        auto t = std::make_unique<results::IndexTable>();
        platform::StringSink console;
        results::read_calc_index(f, *t, console, "MODEL.EXT");
        if (t->count < 0 || t->count > results::MAXLIS || t->libraries < 0 || t->libraries > results::MAXCDL)
            fault("index table counts out of range");
        for (int i = 1; i <= t->count; ++i) {
            const results::IndexEntry& e = t->entry(i);
            if (e.in_library && (e.number < 0 || e.number > t->libraries)) fault("entry names an unknown library");
            if (results::find_entry(*t, e.run) < i) fault("an earlier entry found for a later run id");
        }
    });
}

}  // namespace fuzz
