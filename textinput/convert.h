#pragma once
// Conversion of a short text (up to 16 characters) into a number, as a
// fixed-column read of one 16-column field does it: blanks are ignored and a
// blank text is 0.
#include <cstdint>
#include <string_view>

namespace textinput {

// S(1:N) as a 16-bit integer.  ERR when N is not 1 to 16, the text is not an
// integer or its value lies outside the 16-bit range; the result is then 0.
int16_t INTV(std::string_view S, int16_t N, bool& ERR);

// S(1:N) as a 32-bit integer into IVAL4, which an error leaves unchanged.
void INTV4(int32_t& IVAL4, std::string_view S, int16_t N, bool& ERR);

// S(1:N) as a real: with a decimal point its decimals are kept, without one
// it is read in whole units; an exponent may follow.  "." alone is 0.0.
// ERR (result 0.0) when N is not 1 to 16, the text is not a number or its
// magnitude exceeds the real range.
float REALV(std::string_view S, int16_t N, bool& ERR);

}  // namespace textinput
