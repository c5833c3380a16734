#pragma once
// Reading a binary run file <run>.KRV into the run data set.
#include <cstdint>

#include "KROVSUBS/runset.h"
#include "platform/console.h"
#include "platform/records.h"
#include "textinput/records.h"

namespace krovsubs {

// Reads the file open in `f` into `rs`, starting from an empty data set.
// IERR 0: read (the file is closed); -1: a capacity was exceeded (message on
// the console, the data set is incomplete, the file is left open). Each
// comment goes to `cmt` as a line flag, blank, text. A record that does not
// read stops the program with "KROVPRO ABORTED" (status 2); a header that
// does not read is a file failure (status 4).
void RDKRV(RUNSET& rs, textinput::RecordFile& f, platform::RecordSink& cmt, platform::Console& con, int16_t& IERR);

}  // namespace krovsubs
