#pragma once
// The 8-character number form of the summary tables.
#include "platform/fixed_string.h"

namespace results {

// TEXT = X in 8 characters: fixed form with as many decimals as suit its
// size, exponent form (one exponent digit where it fits) for values below
// 0.01 in magnitude, above 999.99 or below -99.99.
void FMTOU4(float X, platform::FixedString<8>& TEXT);

}  // namespace results
