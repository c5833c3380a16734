#pragma once
// Parameter fitting: the fit set-up from the model input (OPTINI), the
// recorder the integration calls during a fitting pass (OPTSAV, OPTSV1), one
// Levenberg-Marquardt step per pass by reverse communication with the run
// driver (INTOPT), the plot-description file of the result (PLOT) and the
// result lines of the status file (OPTEND).
#include "boxmodel/chemistry/box_state.h"
#include "platform/records.h"

namespace boxmodel {

// Reads the fit definition and the data to fit from the current input;
// writes OPTDAT0.TMP and INTOPT.TMP in the TMP= directory. Sets LABORT when
// the definition is bad.
void OPTINI(BoxState& s);

// The fit's lines of the status file: "OPT OK", the parameter count and the
// chi-square, then each parameter's name with its value.
void OPTEND(BoxState& s, platform::RecordSink& status);

// After each pass over the fitted runs: the next pass's parameters and input,
// or the end of the fit (INDOPT = -3).
void INTOPT(BoxState& s);

// Start of one run's integration in a fitting pass.
void OPTSAV(BoxState& s);

// An output time of that integration (TPRN, values in C): the model values
// of the data points due now; TPRN becomes the next data time.
void OPTSV1(BoxState& s);

// The plot-description file <input name>.SPL of measured against fitted values.
void PLOT(BoxState& s);

}  // namespace boxmodel
