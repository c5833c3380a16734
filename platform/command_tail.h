#pragma once
// The command tail: the program's arguments joined by single blanks, as one
// string, which each program splits into words itself.
//
//   std::string tail = platform::command_tail(argc, argv);   // "RUN5 TMP"
#include <string>

namespace platform {

std::string command_tail(int argc, const char* const* argv);

}  // namespace platform
