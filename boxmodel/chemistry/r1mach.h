#pragma once

namespace boxmodel {

// Unit roundoff of single precision: the smallest power of two u for which
// 1 + u, rounded to single precision, still differs from 1 (2**-23 in IEEE).
float R1MACH();

}  // namespace boxmodel
