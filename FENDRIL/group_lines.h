#pragma once
// Lines that the mixture and the emissions lumping both write for a group:
// rate-constant lines, with Arrhenius parameters in range mode.
#include <string_view>

#include "FENDRIL/lump_program.h"
#include "platform/records.h"

namespace lumping {

// ('K(',2A2,') ',1P,2E12.4,0P,2F8.3) with the value alone.
void rate_line(platform::RecordSink& out, std::string_view short_name, std::string_view reactant, float k);
// The value with the group's own A, E and B.
void rate_line(platform::RecordSink& out, std::string_view short_name, std::string_view reactant, float k, float A,
               float E, float B);
// The value with A and E fitted through (TLOW, k_low), (TEMP, k), (THIGH, k_high). A fit
// that has no logarithm (a rate constant not positive) is reported and the value written alone.
void fitted_rate_line(LumpProgram& prog, platform::RecordSink& out, std::string_view short_name,
                      std::string_view reactant, float k_low, float k, float k_high);

}  // namespace lumping
