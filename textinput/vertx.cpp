/*
 * Inverts the matrix within its own storage: each pivot is set to 1 before its row is scaled, and
 * each eliminated entry to 0 before the subtraction, so the inverse grows in the freed places.
 */
#include "textinput/vertx.h"

namespace textinput {

bool VERTX(int16_t N, platform::Span1<float> A) {
    const int n = N;
    auto a = [&](int i, int j) -> float& { return A(i + (j - 1) * n); };
    for (int p = n; p >= 1; --p) {
        if (a(p, p) == 0.0f) return false;
        const float piv = 1.0f / a(p, p);
        a(p, p) = 1.0f;
        for (int j = 1; j <= n; ++j) a(p, j) *= piv;
        for (int l = 1; l <= n; ++l) {
            if (l == p) continue;
            const float f = a(l, p);
            a(l, p) = 0.0f;
            for (int j = 1; j <= n; ++j) a(l, j) -= f * a(p, j);
        }
    }
    return true;
}

}  // namespace textinput
