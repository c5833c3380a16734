#pragma once
// The current spectral distribution as straight-line pieces: point k has
// wavelength SWL(k); for k below the point count (the run-control block's
// NSWL) the piece to point k+1 has value SA(k) + SB(k) * wavelength. The last
// point keeps its value in SA.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"

namespace boxmodel {

struct SpectrumBlock {
    platform::Array1<float, MAXSWL> SWL{};  // wavelengths, micrometres, increasing
    platform::Array1<float, MAXSWL> SA{};   // intercept of each piece
    platform::Array1<float, MAXSWL> SB{};   // slope of each piece, per micrometre
};

}  // namespace boxmodel
