#pragma once
// Rate constants from A, E and B: k(T) = F(T) * A * (T/300)**B * exp(-E/(R*T)),
// where F(T) converts A into ppm and minute units (4.40373E17/T) or is 1.
#include <string_view>

#include "FENDRIL/lump_program.h"

namespace lumping {

constexpr float kGasConstant = 0.0019872F;  // kcal mol-1 K-1
constexpr float kPerMolecule = 4.40373E17F;  // cm3 molecule-1 s-1 to ppm-1 min-1, times T
constexpr float kMinTemperature = 1.0F;     // K; lower temperatures are refused
constexpr float kPpmA = 6.8125E-16F;         // ppm-1 min-1 at 300 K to cm3 molecule-1 s-1

// The value at temperature T with the factor F. A value outside the real
// range ends the program with a message naming `what` (no arithmetic abort).
float rate_at(LumpProgram& prog, float F, float A, float E, float B, float T, std::string_view what);

// F times a tabulated rate constant k, ended with the same message as
// rate_at when the product leaves the real range.
float scaled_rate(LumpProgram& prog, float F, float k, std::string_view what);

// exp(-x) for x >= 0 in a weight: 0 once it underflows.
float exp_minus(double x);

}  // namespace lumping
