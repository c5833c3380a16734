#pragma once
// Writing the run data set as a run text file <run>.KRO.
#include <string_view>

#include "KROVSUBS/runset.h"
#include "platform/console.h"
#include "platform/files.h"

namespace krovsubs {

// Writes `rs` into `out` and closes it; the comments and notes come from the
// comment scratch file `cmt` (rewound). Channels whose time set is none of
// the run's are listed as not output, the run is reported on the console and
// in BADRUNS.LIS, `out` is left open and the result is false.
bool SAVKRO(RUNSET& rs, platform::TextFile& out, platform::TextFile& cmt, platform::Console& con,
            std::string_view run_name);

}  // namespace krovsubs
