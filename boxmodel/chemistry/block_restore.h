#pragma once
// The values that a calculation's rate changes replaced, put back at the
// start of the next calculation (last entry first). The count is the model
// block's NSAVE.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

struct RestoreList {
    platform::Array1<float, MAXNKP> SAVEV{};  // the value before the change
    // > 0: a reaction number (the value is its RK); < 0: minus a PAR index.
    platform::Array1<int, MAXNKP> SAVEI{};
    platform::Array1<int, MAXNKP> SAVET{};    // a reaction entry's KTYPE before the change; 0 for parameters
};

}  // namespace boxmodel
