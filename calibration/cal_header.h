#pragma once
// Reading the first lines of a calibration file: record 1 and the skip to the
// line with "." in column 1.  Both programs end with the same message when
// the header is bad.
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/files.h"

namespace calibration {

// Opens <base>.CAL after "Reading calibration file = " (status 2 when missing).
void open_calibration_file(platform::TextFile& f, platform::Console& con, std::string_view base);

// Record 1 into `line` (kept to the reader's width); false at the end of the file.
bool first_record(platform::TextFile& f, std::string& line);
// Skips lines up to and including the first with "." in column 1; false at the end of the file.
bool skip_to_dot(platform::TextFile& f);

// A header error: the message, "Blank or bad header data in " and the base
// name, the file closed, exit status 2.
[[noreturn]] void header_error(platform::TextFile& f, platform::Console& con, std::string_view message,
                               std::string_view base);

}  // namespace calibration
