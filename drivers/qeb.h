#pragma once
// QEB modelname [options]: makes a box-model build for a mechanism. Starts the
// generator (ZELP <model>) and the compile-and-link command
// (VURLIC <MOD dir><model> <options>), judging each step only by the files it
// leaves. Returns the exit status.
#include <string_view>

#include "platform/console.h"

namespace drivers {

int QEB(platform::Console& console, std::string_view command_tail);

}  // namespace drivers
