#pragma once
// Writing the run data set as a binary run file <run>.KRV.
#include "KROVSUBS/runset.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/files.h"
#include "textinput/records.h"

namespace krovsubs {

// Writes `rs` into the new file open in `f` and closes it. Compacts the
// auxiliary entries, sets FMTTYP 2 and NAUX, stamps UPDATED when LCHNGD is
// set; the comments are copied from `cmt` (rewound) when CMTFIL is not
// blank. A channel whose time set or instrument is not one of the run's is
// written without values or with instrument 0, after a warning.
void SAVKRV(RUNSET& rs, textinput::RecordFile& f, platform::TextFile& cmt, platform::Console& con,
            platform::Clock& clock);

}  // namespace krovsubs
