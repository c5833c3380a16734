#include "boxmodel/chemistry/linpack.h"

#include <cblas.h>

namespace boxmodel {

namespace {

// Offset of element (i, j) in a column-major matrix with leading dimension lda.
inline int at(int i, int j, int lda) { return (i - 1) + (j - 1) * lda + 1; }

}  // namespace

void SGEFA(platform::Span1<float> A, int LDA, int N, platform::Span1<std::int16_t> IPVT, int& INFO) {
    INFO = 0;
    for (int k = 1; k <= N - 1; ++k) {
        float* colk = &A(at(k, k, LDA));
        // Largest element of column k on and below the diagonal (CBLAS counts from 0).
        const int l = static_cast<int>(cblas_isamax(N - k + 1, colk, 1)) + k;
        IPVT(k) = static_cast<std::int16_t>(l);
        float& pivot = A(at(l, k, LDA));
        if (pivot == 0.0f) {
            INFO = k;  // column already eliminated: nothing to do at this step
            continue;
        }
        if (l != k) {
            const float t = pivot;
            pivot = A(at(k, k, LDA));
            A(at(k, k, LDA)) = t;
        }
        // Multipliers, stored negated below the diagonal.
        cblas_sscal(N - k, -1.0f / A(at(k, k, LDA)), &A(at(k + 1, k, LDA)), 1);
        for (int j = k + 1; j <= N; ++j) {
            float t = A(at(l, j, LDA));
            if (l != k) {
                A(at(l, j, LDA)) = A(at(k, j, LDA));
                A(at(k, j, LDA)) = t;
            }
            cblas_saxpy(N - k, t, &A(at(k + 1, k, LDA)), 1, &A(at(k + 1, j, LDA)), 1);
        }
    }
    if (N >= 1) {
        IPVT(N) = static_cast<std::int16_t>(N);
        if (A(at(N, N, LDA)) == 0.0f) INFO = N;
    }
}

void SGESL(platform::Span1<const float> A, int LDA, int N, platform::Span1<const std::int16_t> IPVT,
           platform::Span1<float> B) {
    // Forward elimination with the row exchanges in the order they were made: L y = P b.
    for (int k = 1; k <= N - 1; ++k) {
        const int l = IPVT(k);
        const float t = B(l);
        if (l != k) {
            B(l) = B(k);
            B(k) = t;
        }
        cblas_saxpy(N - k, t, &A(at(k + 1, k, LDA)), 1, &B(k + 1), 1);
    }
    // Back substitution by columns: U x = y.
    for (int k = N; k >= 1; --k) {
        B(k) = B(k) / A(at(k, k, LDA));
        cblas_saxpy(k - 1, -B(k), &A(at(1, k, LDA)), 1, &B(1), 1);
    }
}

}  // namespace boxmodel
