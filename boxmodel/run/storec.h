#pragma once
// Stored calculations: numbering (the counter CALC.PRM, the log CALC.LOG, the
// index entry), the data file CALCnnnn.CDT or its text twin .CDA, the rate
// data file .RDT and the model's comma-separated file <input name>.CSV.
//
//   STOREC(s);               // before the legend: numbers the calculation, opens its files
//   ... PRNTC(s) at every output time writes store_output_record(s) ...
//   close_calc_files(s);     // after the integration
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/run/getcal.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace boxmodel {

// Channels of a calculation being stored: saved species, integrated rates,
// STEPS, COSZ (the file names are calculation_file_name's of getcal.h).
inline constexpr int MAXSTORECHAN = MAXNS + MAXRXN + 2;
using ChannelNames = platform::Array1<platform::FixedString<16>, MAXSTORECHAN>;

// Gives the calculation its number (a new one, or the stored one that a
// .INTAPND block continues), logs a new one, sets LCSAVE and opens the
// calculation's files; with CSV only the model's comma-separated file.
// Stops (status 0) after a message when a file cannot be opened or the
// number is outside 1-9999.
void STOREC(BoxState& s);

// The model's comma-separated file: opened with its Date and Model lines at
// the run's first call, then one Label/Species/heading block per calculation.
void CSVFILE(BoxState& s);

// The data half of PRNTC: one record of the stored calculation at time T
// (nothing when LSTORE is off).
void store_output_record(BoxState& s);

// Closes the calculation's data and rate files (not the model's CSV file).
void close_calc_files(BoxState& s);

// Rewrites CALC.PRM (a scratch file renamed over it) with the highest number
// given in the run, unless nothing was numbered or the counter is not to be
// written (LWRCNT off). STOREC calls it for every new number.
void write_calc_counter(BoxState& s);

// Steady-state species saved with a calculation: NSAVSS (5 when not given),
// at most all of them.
int saved_steady_state(const BoxState& s);
// Species saved in the data file, C(IFBU) to C(NCONST + this count).
int saved_species_count(const BoxState& s);
// The channel names of the data file in order; returns their count.
int calc_channels(const BoxState& s, ChannelNames& names);

}  // namespace boxmodel
