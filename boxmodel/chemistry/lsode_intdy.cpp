#include <cmath>

#include "boxmodel/chemistry/lsode.h"

namespace boxmodel {

// The history holds z_j = h**j y^(j) / j! for j = 0..NQ, so the interpolant at
// s = (T - TN)/h is sum_j z_j s**j, and its K-th derivative is
// h**-K sum_{j>=K} j!/(j-K)! z_j s**(j-K), evaluated by Horner's rule.
void INTDY(const SolverState& S, float T, int K, platform::Span1<const float> YH, int NYH,
           platform::Span1<float> DKY, int& IFLAG) {
    IFLAG = 0;
    if (K < 0 || K > S.NQ) {
        IFLAG = -1;
        return;
    }
    const float tp = S.TN - S.HU - 100.0f * S.UROUND * (S.TN + S.HU);
    if ((T - tp) * (T - S.TN) > 0.0f) {
        IFLAG = -2;
        return;
    }
    const float s = (T - S.TN) / S.H;
    const int n = S.N;
    // Falling factorial j (j-1) ... (j-K+1).
    auto falling = [K](int j) {
        int c = 1;
        for (int m = j - K + 1; m <= j; ++m) c *= m;
        return static_cast<float>(c);
    };
    const auto col = [&](int j, int i) { return YH(i + (j - 1) * NYH); };
    const int top = S.NQ + 1;  // column of z_NQ
    float c = falling(S.NQ);
    for (int i = 1; i <= n; ++i) DKY(i) = c * col(top, i);
    for (int j = S.NQ - 1; j >= K; --j) {
        c = falling(j);
        for (int i = 1; i <= n; ++i) DKY(i) = c * col(j + 1, i) + s * DKY(i);
    }
    if (K == 0) return;
    const float r = std::pow(S.H, static_cast<float>(-K));
    for (int i = 1; i <= n; ++i) DKY(i) = r * DKY(i);
}

}  // namespace boxmodel
