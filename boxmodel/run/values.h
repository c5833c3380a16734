#pragma once
// Value lines of a calculation block ("NO2 0.05", "K(R3) 1.5E-3", ".TEND 360",
// "#DILUT 0.001", ...), the restore list that undoes a calculation's rate
// changes at the next block, the ".SETDEF" defaults and the temperature
// refreshes that follow them.
//
//   CalculationBlock blk;                        // per RDCKC call
//   if (!value_line(s, blk)) bad_line_error(s);  // s.io.input.LINE holds the line
//   blk.restored = restore_rates(s);             // next block start
//
// A value line reports its own extra messages and errors ("**INCREASE MAXNKP**",
// " ** COEFFICIENT OR SPECIES NAME NOT FOUND.", ...); when it returns false the
// caller adds the bad-line error, so the line counts exactly as the input
// language says.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// State of one calculation block, set at the block's start, never kept to the next.
struct CalculationBlock {
    bool first_line = true;      // no command line of the block has been dispatched yet
    bool fresh_piece = false;    // the block reloaded the first piece of the time-varying coefficients
    bool table_changed = false;  // a temperature-table coefficient was changed by a value line
    bool restored = false;       // the restore list put back at least one rate parameter
};

// Applies the value line in s.io.input.LINE (columns 1-80). False: the line
// is bad and the caller reports it.
bool value_line(BoxState& s, CalculationBlock& blk);

// True when a value line with this word and a number would be taken without
// an input error (the fitting set-up checks its parameter names with it).
bool value_name_known(const BoxState& s, std::string_view name);

// Puts back every listed value, last entry first, and empties the list.
// True when a rate parameter was put back.
bool restore_rates(BoxState& s);

// ".SETDEF": the current values become the defaults; rate changes stay in force.
void set_defaults(BoxState& s, CalculationBlock& blk);

// Block start, after COEF was reset to its defaults.
void refresh_temperature_at_start(BoxState& s, const CalculationBlock& blk);

// Block end and ".SETDEF".
void refresh_temperature_at_end(BoxState& s, CalculationBlock& blk);

}  // namespace boxmodel
