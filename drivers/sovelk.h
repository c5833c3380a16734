#pragma once
// SOVELK runid [prmfil] [mdcfile|CHECK|NOLOG] [INTFILE]: one complete
// simulation of one chamber run. Merges the parameter files into TMP.PRM,
// writes MODDOC.IN, lumps <runid>.INP, runs the box-model build the lumping
// program names (once more with the default model when that fails), adds the
// O3-NO channels to the new calculation and logs its number in the index
// file; failures go to SOVELK.ERR. Returns the exit status.
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"

namespace drivers {

int SOVELK(platform::Console& console, platform::Clock& clock, std::string_view command_tail);

}  // namespace drivers
