/*
 * Reads a listing record by record, alternating between looking for a header the caller wants and
 * passing on the run lines below it. The header hook opens a block, and the first line that is not
 * a run line closes it. An included file is read to its end before the outer one resumes after its
 * "@" line.
 */
#include "calibration/run_listing.h"

#include <string>

#include "calibration/helpers.h"
#include "platform/files.h"
#include "platform/format_reader.h"

namespace calibration {

namespace {

void open_listing(platform::TextFile& f, platform::Console& con, const std::string& name) {
    if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only))
        fail(con, "File = " + name + " does not exist");
}

[[noreturn]] void bad_run_line(platform::Console& con, const std::string& name, std::string_view line) {
    say(con, "Bad data record in " + name);
    fail(con, trim_right(line));
}

}  // namespace

bool is_run_line(std::string_view line) {
    return column(line, 1) == ' ' && column(line, 2) == ' ' && column(line, 3) != ' ';
}

void read_run_listing(platform::Console& con, std::string_view name, const ListingHooks& hooks) {
    // The day is read from columns 28-31 and the old factor from columns 32-40.
    static const platform::Layout kRun("(2X,A8,17X,I4,E9.3)");
    const std::string outer(name);
    say(con, "Reading listing file = " + outer);
    platform::TextFile files[2];
    std::string names[2] = {outer, {}};
    open_listing(files[0], con, outer);
    int level = 0;
    bool in_block = false;
    std::string_view raw;
    while (true) {
        if (!files[level].next_record(raw)) {
            files[level].close();
            if (level == 0) break;
            // The outer file was left open at its position. Clearing in_block means a block
            // running to the end of the included file does not carry over into the outer one.
            level = 0;
            in_block = false;
            continue;
        }
        const std::string_view line = bounded(raw);
        if (in_block) {
            if (is_run_line(line)) {
                ListedRun r;
                if (platform::read_string(line, kRun, r.id, r.day, r.fold) != platform::ReadStatus::ok)
                    bad_run_line(con, names[level], line);
                if (!hooks.run(r)) {
                    say(con, "INCREASE MAXRUN");
                    bad_run_line(con, names[level], line);
                }
                continue;
            }
            in_block = false;
        }
        if (column(line, 1) == '@') {
            const std::string inc(trim_right(columns(line, 2, 41)));
            say(con, "Reading included listing file = " + inc);
            // There is one slot for an included file, and at level 1 it is the file being read.
            if (level == 1) fail(con, "Too many included file levels.");
            open_listing(files[1], con, inc);
            names[1] = inc;
            level = 1;
            continue;
        }
        in_block = hooks.header(line);
    }
}

}  // namespace calibration
