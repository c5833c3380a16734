#pragma once
// The lumping control file (<name>.LPC) read into the lumping tables.
#include <cstdint>

#include "FENDRIL/lump_program.h"
#include "FENDRIL/lump_tables.h"

namespace lumping {

// Reads the control file open in `control` and closes it. MODE 3 (mixtures)
// switches the product-species mode on for format-0 data sets.
void RDLUMP(LumpProgram& prog, LumpTables& t, platform::TextFile& control, int16_t MODE);

}  // namespace lumping
