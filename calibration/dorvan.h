#pragma once
// DORVAN: calibration assignments of a NOx instrument (one species).  The
// phases, in the order DORVAN runs them.
#include <string_view>

#include "calibration/nox_state.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace calibration {

int DORVAN(platform::Console& con, platform::Clock& clock, std::string_view tail);

// Command line; false when the help text was written (exit status 2).
bool nox_startup(NoxState& s, platform::Console& con, platform::Clock& clock, std::string_view tail);

// The calibration file: header, species class, calibrations, assignments.
void RDNCAL(NoxState& s, platform::Console& con);

// The fit of every assignment.
void fit_nox_assignments(NoxState& s, platform::Console& con);

// The run factor listing of the species and instrument, sorted by day.
void read_nox_runs(NoxState& s, platform::Console& con);

// The walk over calibrations and runs (.OUT and .CPO when runs exist).
void walk_nox(NoxState& s, platform::Console& con);

// The calibration table .TAB and the plot-description file .SPL.
void write_nox_reports(NoxState& s, platform::Console& con);

std::string nox_output_name(const NoxState& s, std::string_view ext);

}  // namespace calibration
