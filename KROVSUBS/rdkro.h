#pragma once
// Reading a run text file <run>.KRO (possibly edited by hand) into the run
// data set: lines are recognised by keyword in any order, missing header
// values get defaults, and lines not recognised are kept as comments.
#include <cstdint>
#include <string_view>

#include "KROVSUBS/runset.h"
#include "platform/console.h"
#include "platform/records.h"

namespace krovsubs {

// IERR 0 read; -1 a bad line or an early end of the file; -2 a capacity
// exceeded (message on the console first). Comments go to `cmt` as lines
// flag, blank, text. `run_name` is the run the file should hold.
void RDKRO(RUNSET& rs, platform::RecordSource& in, platform::RecordSink& cmt, platform::Console& con,
           std::string_view run_name, int16_t& IERR);

// The defaults of a new channel c named NAME.
void CHNINIT(RUNSET& rs, int C, std::string_view NAME);

// The index of instrument NUMBER, added when new; IERR -2 when the table is full.
void NBRINS(RUNSET& rs, platform::Console& con, int16_t& INDEX, int16_t NUMBER, int16_t& IERR);

// The first N cells of a row: flags from column 10 + 13(k-1), values from
// columns 12-20 + 13(k-1) (blank: DEFAULT). IERR -1 when a value does not read.
void REALINE(std::string_view LINE, float* VALUES, int N, int16_t& IERR, char* FLAGS, float DEFAULT);

}  // namespace krovsubs
