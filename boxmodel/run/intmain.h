#pragma once
// The box-model run driver, entered from a build's generated main with the
// build's program name and its mechanism routines; returns the exit status.
#include "boxmodel/chemistry/mechanism.h"
#include "platform/fixed_string.h"

namespace boxmodel {

int INTMAIN(const platform::FixedString<16>& program, const MechanismRoutines& routines, int argc, char** argv);

}  // namespace boxmodel
