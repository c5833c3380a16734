#pragma once
// Photolysis rates under light that follows the time of day.
//
//   set_solar_geometry(s.run);   // at ".INT": SINSIN, COSCOS, SUNRISE from LAT and DEC
//   NEWPHK(s, T, out);           // rates for model time T (minutes)
//
// NEWPHK folds the time of day at noon (afternoons mirror mornings), takes the
// zenith cosine from the geometry, floored at COSZMIN and capped at 1, and
// takes the rates from the solar model (LSUN) or the zenith-angle fits. Night
// rates are computed once per calculation (LNGT) and then copied. The same time
// of day twice in a row changes nothing (TODLAST).
//
// The integration calls the three-argument form: every T is a model time there,
// negative start times included. The four-argument form keeps the command
// reader's convention that a negative T means ".SOLPARM" (NEWSOL), which is
// read before anything else, so the tables are consumed even with chemistry off.
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "textinput/linereader.h"

namespace boxmodel {

inline constexpr float RADIANS_PER_MINUTE = 0.004363323f;  // hour angle, 2 pi / 1440
inline constexpr float RADIANS_PER_DEGREE = 0.01745329f;
inline constexpr float MINUTES_PER_RADIAN = 229.18312f;

// Time of day for model time T: T + TSTART folded into one day, then mirrored
// about noon. Times before midnight of day 0 fold into the day as well.
float folded_time_of_day(float T, float TSTART);

// Zenith cosine at folded time of day t (before sunrise: the floor), at most 1.
float zenith_cosine(const RunControlBlock& run, float t);

// SINSIN, COSCOS and SUNRISE of the run-control block from its LAT and DEC.
void set_solar_geometry(RunControlBlock& run);

// Rates for model time T; with chemistry off every photolysis rate is 0.
void NEWPHK(BoxState& s, float T, PhotolysisOutput& out);

// T < 0: read ".SOLPARM" tables (NEWSOL); otherwise as above.
void NEWPHK(BoxState& s, float T, PhotolysisOutput& out, textinput::InputLine& in);

}  // namespace boxmodel
