#pragma once
// Integrals of the reaction rates over the calculation, accumulated by the
// per-step hook by the trapezoid rule.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

struct IntegratedRateBlock {
    platform::Array1<float, MAXRXN> RINT{};     // integral of each reaction's rate to the last accepted step, ppm
    platform::Array1<float, MAXRXN> RINTOUT{};  // the same integral at the latest output time
    platform::Array1<float, MAXRXN> RLAST{};    // each reaction's rate at the last accepted step
};

}  // namespace boxmodel
