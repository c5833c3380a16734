#pragma once
// The contract between the common box-model code and one mechanism's generated
// routines. Every routine takes the same nine arguments; a caller passes scratch
// for those a routine does not use.
//   C     species values, all classes in class order
//   RK    rate constant of each reaction
//   RATE  rate of each reaction (written by DIFUN, read by BLDUP)
//   COEF  coefficients (named, generated constants, photolysis rates)
//   OUT   results: derivatives (DIFUN), build-up formation rates (BLDUP)
//   Y     the active species (C from IFACT on)
//   SS    the steady-state species (C from IFSS on)
//   T     model time, minutes
//   TEMP  temperature, kelvin
#include "platform/array1.h"

namespace boxmodel {

using MechanismRoutine = void (*)(platform::Span1<float> C, platform::Span1<float> RK, platform::Span1<float> RATE,
                                  platform::Span1<float> COEF, platform::Span1<float> OUT, platform::Span1<float> Y,
                                  platform::Span1<float> SS, float& T, float& TEMP);

struct MechanismRoutines {
    MechanismRoutine CONSTR;  // derived coefficients, once per integration at its start
    MechanismRoutine DIFUN;   // reaction rates, steady-state species, derivatives
    MechanismRoutine BLDUP;   // formation rates of the build-up species
    MechanismRoutine SXTRA;   // hook for extra derivative terms
};

}  // namespace boxmodel
