#pragma once
// Photolysis rates from fitted functions of the zenith cosine, one fit per
// photolysis type, read from a ".FZS" file when the model section is loaded.
//
//   SETPZ(s, file, out, fields);   // the fits of <file>, blank: none
//   PZCALC(s, out);                // COEF(IPHK(j)) for the current run.COSZ
//
// The fit of type j has A, B, E, F, Z0 in rates.PHKPAR(1..5, j) and its method
// in model.PZMETH(j).
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "textinput/fields.h"

namespace boxmodel {

inline constexpr int PZ_AB = 2;    // A exp(-B/c)
inline constexpr int PZ_ABE = 3;   // A exp(-B sqrt((1+E)/(c^2+E)))
inline constexpr int PZ_ABEF = 4;  // ABE above Z0, below it ABE(Z0) (c/Z0)^F

// Rate of one fit at zenith cosine c > 0 for the methods 2-4 (other methods: 0).
// Where the air-mass term is not defined (c^2 + E <= 0) the rate is 0.
float zenith_fit_rate(int method, float A, float B, float E, float F, float Z0, float c);

// Reads the fit file (60 characters, blank: nothing); input errors go to run.NERR.
void SETPZ(BoxState& s, std::string_view FILE, PhotolysisOutput& out, textinput::FieldTable& fields);

// Rates of every photolysis type for run.COSZ. The run's first bad zenith
// cosine or undefined method writes one warning; an error it counts goes to the
// run's total as well as to NERR, since PZCALC runs inside the integration.
void PZCALC(BoxState& s, PhotolysisOutput& out);

}  // namespace boxmodel
