#pragma once
// GDORVAN: calibration assignments of a gas-chromatograph instrument that
// measures many species.  The phases, in the order GDORVAN runs them.
#include <string_view>

#include "calibration/gc_state.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace calibration {

// The whole program on a command tail; the exit status.
int GDORVAN(platform::Console& con, platform::Clock& clock, std::string_view tail);

// Command line, MODELING.PRM and the chamber species list.  False when the
// help text was written (exit status 2).
bool gc_startup(GcState& s, platform::Console& con, platform::Clock& clock, std::string_view tail);
void read_chamber_species(GcState& s, platform::Console& con, std::string_view path);

// The calibration file <calname>.CAL: header, CHANGES, species records,
// calibrations and assignments.
void RDGCAL(GcState& s, platform::Console& con);

// Widened factor ranges and the fit of every assignment.
void fit_assignments(GcState& s, platform::Console& con);

// The recognized species file .SPE.
void write_species_file(GcState& s, platform::Console& con);

// GC run-id list, run factor listing with type inference, the sort by day.
void read_runs(GcState& s, platform::Console& con);
void sort_runs(GcState& s);

// The chronological walk over calibrations and runs (.OUT and .CPO when
// runs exist, the plot scratch sequence always).
void walk_records(GcState& s);

// The calibration table .TAB, the plot-description file .SPL and GDORVAN.LOG.
// With the runs-only option and no run entry the plot file is deleted.
void write_table_and_plot(GcState& s);
// False when no record had an assignment tabulated.
bool append_log(GcState& s, platform::Console& con);

// File names of the outputs: the output base name and the extension.
std::string output_name(const GcState& s, std::string_view ext);

}  // namespace calibration
