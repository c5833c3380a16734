#pragma once
// RKROV [list file | CON] [output file[/A]] [ERROK]: the model-input builder.
// For each run named in the list (or on the keyboard, or the one run named on
// the command line) it reads the binary run file and writes the run input
// file(s), keeping a listing with one line per file. Returns the exit status.
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"

namespace rundata {

int RKROV(platform::Console& console, platform::Clock& clock, std::string_view command_tail);

}  // namespace rundata
