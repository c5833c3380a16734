#include "FENDRIL/rate_expression.h"

#include <cfloat>
#include <cmath>

namespace lumping {

float rate_at(LumpProgram& prog, float F, float A, float E, float B, float T, std::string_view what) {
    if (A == 0) return 0;
    // In logarithms, so that a value out of range is reported before any power or exponential overflows.
    const double lg = std::log(static_cast<double>(F)) + std::log(std::fabs(static_cast<double>(A))) +
                      static_cast<double>(B) * std::log(static_cast<double>(T) / 300.0) -
                      static_cast<double>(E) / (static_cast<double>(kGasConstant) * T);
    if (!(lg <= std::log(static_cast<double>(FLT_MAX)))) {
        console_texts(prog, {"Rate constant out of range in ", what, "."});
        fatal_stop();
    }
    const double k = std::exp(lg);
    return static_cast<float>(A < 0 ? -k : k);
}

float scaled_rate(LumpProgram& prog, float F, float k, std::string_view what) {
    // The product of two reals is exact in double, so the rounded value is the real product's.
    const double v = static_cast<double>(F) * static_cast<double>(k);
    if (!(std::fabs(v) <= static_cast<double>(FLT_MAX))) {
        console_texts(prog, {"Rate constant out of range in ", what, "."});
        fatal_stop();
    }
    return static_cast<float>(v);
}

float exp_minus(double x) {
    const double e = std::exp(-x);
    if (e < static_cast<double>(FLT_MIN)) return 0.0F;
    return e > static_cast<double>(FLT_MAX) ? FLT_MAX : static_cast<float>(e);
}

}  // namespace lumping
