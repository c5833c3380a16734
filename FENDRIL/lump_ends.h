#pragma once
// How the lumping program ends on an error: the error end of the main routine
// (output removed unless it is to be kept) and the fatal stops of the routines
// it calls (output kept). Every one of them removes STATUS.TMP and exits 2.
#include <string>

#include "platform/stop.h"

namespace lumping {

constexpr const char* kStatusFile = "STATUS.TMP";

struct ErrorEnd : platform::ProgramStop {
    ErrorEnd(bool keep, std::string msg) : ProgramStop(2, std::move(msg)), keep_output(keep) {}
    bool keep_output;
};

[[noreturn]] inline void error_end(bool keep_output = false, std::string stderr_message = {}) {
    throw ErrorEnd(keep_output, std::move(stderr_message));
}

}  // namespace lumping
