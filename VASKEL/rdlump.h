#pragma once
// The assignment control file (<name>.LCC) read into the assignment tables.
#include "FENDRIL/lump_program.h"
#include "VASKEL/assignment_tables.h"

namespace vaskel {

// Reads the control file open in `control` and closes it.
void RDLUMP(lumping::LumpProgram& prog, AssignmentTables& t, platform::TextFile& control);

// A REPLACE entry added so that one pass over the table in its order applies
// every chain of substitutions, with the factors of a chain multiplied.
// FACTOR is not 0.
void add_substitution(AssignmentTables& t, const Name8& from, const Name8& to, float factor);

}  // namespace vaskel
