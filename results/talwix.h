#pragma once
// TALWIX: the summary table of stored calculations, one row per run id of a
// run list, one column per requested summary value.
#include <string_view>

#include "platform/clock.h"
#include "platform/records.h"
#include "results/talwix_calc.h"

namespace results {

// The whole program on its command tail. Ends without an exit status of its
// own (0); a file service that fails ends the program with 4.
int TALWIX(SummaryState& s, platform::RecordSink& console, platform::Clock& clock, std::string_view command_tail);

}  // namespace results
