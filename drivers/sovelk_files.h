#pragma once
// The files of the single-run driver: the merged parameter file TMP.PRM, the
// model documentation include file MODDOC.IN, the calculation index file, the
// run error log, the calculation counter and the status file.
#include <cstdint>
#include <optional>
#include <string>

#include "drivers/sovelk_state.h"

namespace drivers {

inline constexpr const char* kMergedParameters = "TMP.PRM";
inline constexpr const char* kModelDocumentation = "MODDOC.IN";
inline constexpr const char* kStatusFile = "STATUS.TMP";
inline constexpr const char* kErrorLog = "SOVELK.ERR";

// Writes TMP.PRM from MODELING.PRM and <prmfil>.PRM, taking the keys. False
// when a named parameter file other than MODEL.PRM does not exist (reported).
bool merge_parameters(SovelkState& s);

// Writes MODDOC.IN; false when the documentation file does not exist (reported, MODDOC.IN removed).
bool write_model_documentation(SovelkState& s);

std::string index_file_name(const SovelkState& s);
// CHECK: the run id stands in an entry of the index file.
bool run_in_index(const SovelkState& s);
// Appends the entry, creating the file with its header when it is new.
void log_calculation(SovelkState& s, std::int32_t calcno);

void append_error_log(SovelkState& s);

// The last calculation number in <CAL dir>CALC.PRM; none when the file is missing or holds no number.
std::optional<std::int32_t> calculation_counter(const SovelkState& s);

// The status file is gone before a child starts, so an old line is never taken for its verdict.
void remove_status_file();
// The first line of the status file (80 columns), or none when there is no file or no line.
std::optional<std::string> status_line();

}  // namespace drivers
