#include <algorithm>
#include <cmath>

#include "boxmodel/chemistry/linpack.h"
#include "boxmodel/chemistry/lsode.h"

namespace boxmodel {

// Column j of J is (f(y + r e_j) - f(y)) / r with an increment r large enough
// to stay clear of roundoff in y(j) and of the noise level of f; the matrix
// stored is I - h*l0*J.
void form_iteration_matrix(SolverClient& client, SolverBlock& blk, SolverArrays const& a) {
    SolverState& S = blk.state;
    const int n = S.N;
    ++blk.NJE;
    S.IERPJ = 0;
    S.JCUR = 1;
    const float hl0 = S.H * S.EL0;
    const float fnorm = VNORM(n, const_view(a.SAVF), const_view(a.EWT));
    float r0 = 1000.0f * std::fabs(S.H) * S.UROUND * static_cast<float>(n) * fnorm;
    if (r0 == 0.0f) r0 = 1.0f;
    const float srur = a.WM(1);
    for (int j = 1; j <= n; ++j) {
        const float yj = a.Y(j);
        const float r = std::max(srur * std::fabs(yj), r0 / a.EWT(j));
        a.Y(j) = yj + r;
        const float fac = -hl0 / r;
        client.DIFFUN(S.TN, a.ACOR);
        const int col = (j - 1) * n;
        for (int i = 1; i <= n; ++i) a.PW(col + i) = (a.ACOR(i) - a.SAVF(i)) * fac;
        a.Y(j) = yj;
    }
    blk.NFE += n;
    for (int i = 1; i <= n; ++i) a.PW((i - 1) * n + i) += 1.0f;
    int info = 0;
    SGEFA(a.PW, n, n, a.IPVT, info);
    if (info != 0) S.IERPJ = 1;
}

}  // namespace boxmodel
