#pragma once
// Stored calculations: the name of a calculation's result file and the start
// of a calculation from the state stored at one of its output times.
#include <string>
#include <string_view>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// Channels a stored calculation may have for the readers of this program.
inline constexpr int MAXCHAN = MAXNS;

// "<CAL dir>CALCnnnn<ext>": nnnn the number in four digits with leading zeros.
std::string calculation_file_name(const BoxState& s, int number, std::string_view extension);

// Loads the output record of stored calculation NGET at time TIME (minutes;
// 0 asks for the last record): T0 = its time, and every build-up, unclassed
// and active species with a channel of its name takes the stored value.
// Result in s.run.IERR: 0 found, 2 bad calculation number, 3 file not opened,
// 4 read failure, 5 no data record, 6 no record at that time. On failure
// T0 and the species keep their values. More than MAXCHAN channels stop the
// program with "INCREASE MAXNS (GETCAL)".
void GETCAL(BoxState& s, int NGET, float TIME);

}  // namespace boxmodel
