/*
 * Builds per-component error tolerances and measures vectors against them; VNORM multiplies by W,
 * so it needs the reciprocals of what EWSET stores.
 */
#include <cmath>

#include "boxmodel/chemistry/lsode.h"

namespace boxmodel {

void EWSET(int N, int ITOL, platform::Span1<const float> RTOL, platform::Span1<const float> ATOL,
           platform::Span1<const float> YCUR, platform::Span1<float> EWT) {
    const bool vector_rtol = ITOL == 3 || ITOL == 4;
    const bool vector_atol = ITOL == 2 || ITOL == 4;
    for (int i = 1; i <= N; ++i) {
        const float rtol = vector_rtol ? RTOL(i) : RTOL(1);
        const float atol = vector_atol ? ATOL(i) : ATOL(1);
        // With a zero atol, a component that is exactly zero gets weight 0, which has no usable
        // reciprocal.
        EWT(i) = rtol * std::fabs(YCUR(i)) + atol;
    }
}

float VNORM(int N, platform::Span1<const float> V, platform::Span1<const float> W) {
    float sum = 0.0f;
    for (int i = 1; i <= N; ++i) {
        const float x = V(i) * W(i);
        sum += x * x;
    }
    // Products 3 and 4 with N = 2 give sqrt(25/2), about 3.54.
    return std::sqrt(sum / static_cast<float>(N));
}

}  // namespace boxmodel
