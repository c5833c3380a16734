#pragma once
// MURDA [d:][path]: the directory bookmark. A program cannot change the
// directory of the shell that starts it, so the shell function of murda.sh
// runs MURDA with MURDA_CD_FILE naming a file of its own; MURDA checks the
// path and writes the absolute directory there, and the function changes to
// it. With no path MURDA writes NOWDIR.BAT, "SET NOWDIR=<current directory>",
// which the companion function NOWDIR of murda.sh reads as data.
#include <optional>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace drivers {

inline constexpr const char* kHandBackVariable = "MURDA_CD_FILE";

// `hand_back`: the file named by MURDA_CD_FILE, none when it is not set.
// Returns the exit status: 0, or 2 when no change of directory can be made.
int MURDA(platform::Console& console, std::string_view command_tail, const std::optional<std::string>& hand_back);

}  // namespace drivers
