#pragma once
// Capacities of the box model's shared data blocks. A model file beyond these
// limits is refused by the model loader; every table below is sized by them.

namespace boxmodel {

inline constexpr int MAXNS = 140;     // species (all classes)
inline constexpr int MAXACT = 64;     // active species, the solver's equations
inline constexpr int MAXBU = 30;      // build-up species
inline constexpr int MAXRXN = 400;    // reactions
inline constexpr int MAXCO = 920;     // named coefficients
inline constexpr int MAXCOEF = 1070;  // coefficient array: named, generated constants, photolysis rates
inline constexpr int MAXPHK = 24;     // photolysis types
inline constexpr int MAXPAR = 1200;   // rate parameters
inline constexpr int MAXLTEMP = 40;   // entries of the type-6 temperature tables
inline constexpr int MAXVTCO = 50;    // temperature-varying coefficients
inline constexpr int MAXVTPTS = 4;    // temperatures of the coefficient table
inline constexpr int MAXVCO = 74;     // time-varying coefficients (with aloft values)
inline constexpr int MAXNKP = 100;    // entries of the restore list
inline constexpr int MAXMAXSP = 8;    // species whose maxima are tracked
inline constexpr int MAXRUN = 50;     // fitted chamber runs
inline constexpr int NPHBND = 27;     // solar-model bands of the photolysis parameter rows
inline constexpr int NSOLBD = 48;     // bands of the built-in solar spectrum model
inline constexpr int MAXSWL = 1200;   // points of a spectral distribution
inline constexpr int MAXNWL = 1000;   // absorption points of one photolysis type

}  // namespace boxmodel
