#pragma once
// The values each calculation starts from; ".SETDEF" replaces them with the
// current ones.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

struct DefaultsBlock {
    platform::Array1<float, MAXCO> COEFDEF{};  // default of each named coefficient
    platform::Array1<float, MAXNS> C0DEF{};    // default value of each species, ppm
    platform::Array1<float, MAXPHK> PHKDEF{};  // default photolysis rate of each type
};

}  // namespace boxmodel
