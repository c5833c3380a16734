#pragma once
// Mechanism parameter data sets: each reader appends the set's species to the
// parameter species, registers the parameter names it has not seen, and
// closes the file. Every failure ends the program.
#include "FENDRIL/lump_program.h"
#include "FENDRIL/lump_tables.h"

namespace lumping {

void RDGENP(LumpProgram& prog, LumpTables& t, platform::TextFile& file);  // general form, two-letter name list
void RDGN2P(LumpProgram& prog, LumpTables& t, platform::TextFile& file);  // general form, one name a line
void RDALKP(LumpProgram& prog, LumpTables& t, platform::TextFile& file);  // alkane form
void RDOLEP(LumpProgram& prog, LumpTables& t, platform::TextFile& file);  // olefin form

}  // namespace lumping
