#pragma once
// One mixture lumped by assignments into model species.
#include <cstdint>

#include "FENDRIL/lump_program.h"
#include "VASKEL/assignment_tables.h"

namespace vaskel {

// Reads the mixture's lines up to a "." line or the end of the input and
// writes the amounts of the model species and the unrecognised species on IOUT.
void ILMPSB(lumping::LumpProgram& prog, const AssignmentTables& t, AssignmentMixture& m, int16_t IOUT);

}  // namespace vaskel
