/*
 * Opens a calibration file, reads its first record and skips to the dot line, ending the program
 * through the helpers when the file is missing or its header is bad.
 */
#include "calibration/cal_header.h"

#include "calibration/helpers.h"

namespace calibration {

void open_calibration_file(platform::TextFile& f, platform::Console& con, std::string_view base) {
    const std::string name = std::string(base) + ".CAL";
    say(con, "Reading calibration file = " + name);
    if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only))
        fail(con, "File = " + name + " does not exist");
}

bool first_record(platform::TextFile& f, std::string& line) {
    std::string_view r;
    if (!f.next_record(r)) return false;
    line = bounded(r);
    return true;
}

// The dot line itself is consumed, so the next read gives the line after it.
bool skip_to_dot(platform::TextFile& f) {
    std::string_view r;
    while (f.next_record(r))
        if (column(r, 1) == '.') return true;
    return false;
}

void header_error(platform::TextFile& f, platform::Console& con, std::string_view message, std::string_view base) {
    if (!message.empty()) say(con, message);
    say(con, "Blank or bad header data in " + std::string(base));
    // Closed first, because fail_quietly does not return.
    f.close();
    fail_quietly();
}

}  // namespace calibration
