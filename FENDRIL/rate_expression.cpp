#include "FENDRIL/rate_expression.h"

#include <cfloat>
#include <cmath>

namespace lumping {

float rate_at(LumpProgram& prog, float F, float A, float E, float B, float T, std::string_view what) {
    const double k = static_cast<double>(F) * A * std::pow(static_cast<double>(T) / 300.0, static_cast<double>(B)) *
                     std::exp(-static_cast<double>(E) / (static_cast<double>(kGasConstant) * T));
    if (!std::isfinite(k) || std::fabs(k) > FLT_MAX) {
        console_texts(prog, {"Rate constant out of range in ", what, "."});
        fatal_stop();
    }
    return static_cast<float>(k);
}

float exp_minus(double x) {
    const double e = std::exp(-x);
    if (e < static_cast<double>(FLT_MIN)) return 0.0F;
    return e > static_cast<double>(FLT_MAX) ? FLT_MAX : static_cast<float>(e);
}

}  // namespace lumping
