#pragma once
// Date-and-time stamp and elapsed seconds, read from the program's clock.
#include "platform/clock.h"
#include "platform/fixed_string.h"

namespace textinput {

// S = "MM/DD/YY (HH:MM)", the clock's date and time of day.
void TMARK(platform::Clock& clock, platform::FixedString<16>& S);

// Seconds since midnight (to hundredths) minus T; a difference that would be
// negative has crossed midnight and gets 86400 added.  SECNDS(clock, 0) is
// the clock reading, SECNDS(clock, T0) the seconds elapsed since reading T0.
float SECNDS(platform::Clock& clock, float T);

}  // namespace textinput
