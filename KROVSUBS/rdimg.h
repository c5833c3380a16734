#pragma once
// Reading a run image file <run>.IMG (the fixed-column image of a binary run
// file) into the run data set.
#include <cstdint>

#include "KROVSUBS/runset.h"
#include "platform/console.h"
#include "platform/records.h"

namespace krovsubs {

// IERR 0 read; -1 not read (a line that does not read, an early end, an
// unknown format type, a channel number or a count outside its table).
// Comments go to `cmt` as lines flag, blank, text.
void RDIMG(RUNSET& rs, platform::RecordSource& in, platform::RecordSink& cmt, platform::Console& con, int16_t& IERR);

}  // namespace krovsubs
