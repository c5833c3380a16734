#pragma once
// What the fitting routines share: the names of their files, the data records
// of the optimisation data files, and the listing and console.
#include <string>
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "platform/console.h"
#include "platform/records.h"
#include "textinput/records.h"

namespace boxmodel::fit_detail {

// A scratch file of the fit in the TMP= directory.
std::string tmp_file(const BoxState& s, std::string_view name);
// OPT.CMD in the LOG= directory, where the user writes it during the fit.
std::string command_file(const BoxState& s);

platform::RecordSink& listing(BoxState& s);
platform::Console& console(BoxState& s);

// A data record with its first m model values.
void write_record(textinput::RecordFile& f, const FitDataRecord& r, int m);
// Reads one; a missing or short record ends the program (the files are the fit's own).
void read_record(textinput::RecordFile& f, FitDataRecord& r, int m);

// Records of all fitted runs together.
int total_records(const BoxState& s);

// Ends the running integration at the current output time: TEND = TPRN and
// TPRN beyond it.
void end_integration(BoxState& s);

// The log file named by OPTLOGF, opened for appending as an existing file.
bool open_log(const BoxState& s, platform::TextFile& log);

}  // namespace boxmodel::fit_detail
