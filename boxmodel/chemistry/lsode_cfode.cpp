#include "boxmodel/chemistry/lsode.h"

namespace boxmodel {

namespace {

constexpr int MAXL = SolverState::MAXL;

// Coefficients c(0..n) of a polynomial; times(a) multiplies it by (x + a).
struct Poly {
    double c[MAXL + 1]{};
    int n = 0;  // degree
    void times(double a) {
        c[n + 1] = 0.0;
        for (int k = n + 1; k >= 1; --k) c[k] = c[k - 1] + a * c[k];
        c[0] *= a;
        ++n;
    }
    // Integral over [-1, 0] of x**m times the polynomial.
    double moment(int m) const {
        double s = 0.0;
        for (int k = 0; k <= n; ++k) {
            const int e = k + m;  // integral of x**e over [-1,0] is (-1)**e / (e+1)
            s += ((e % 2 == 0) ? c[k] : -c[k]) / (e + 1);
        }
        return s;
    }
};

// Adams-Moulton of order q: l(x) has derivative p(x) = prod_{i=1}^{q-1} (x+i)
// scaled so that l1 = 1, and l0 is its integral over the last step.
void adams(platform::Array2<float, MAXL, SolverState::MAXORDS>& ELCO,
           platform::Array2<float, 3, SolverState::MAXORDS>& TESCO) {
    Poly p;
    p.c[0] = 1.0;
    double fact = 1.0;  // (q-1)!
    for (int q = 1; q <= 12; ++q) {
        if (q > 1) {
            p.times(q - 1);
            fact *= q - 1;
        }
        ELCO(1, q) = static_cast<float>(p.moment(0) / fact);
        ELCO(2, q) = 1.0f;
        for (int k = 1; k <= q - 1; ++k) ELCO(k + 2, q) = static_cast<float>(p.c[k] / ((k + 1) * fact));
        // Error constant of order q: integral of -x p(x) over the step, over q!.
        const double qfact = fact * q;
        const double rgamma = qfact / -p.moment(1);
        TESCO(2, q) = static_cast<float>(rgamma);
        if (q < 12) TESCO(1, q + 1) = static_cast<float>(rgamma / (qfact * (q + 1)));
        if (q > 1) TESCO(3, q - 1) = static_cast<float>(rgamma);
    }
    TESCO(1, 1) = 0.0f;
    TESCO(3, 12) = 0.0f;
}

// Backward differentiation of order q: l(x) proportional to prod_{i=1}^{q} (x+i)
// with l1 = 1.
void bdf(platform::Array2<float, MAXL, SolverState::MAXORDS>& ELCO,
         platform::Array2<float, 3, SolverState::MAXORDS>& TESCO) {
    Poly p;
    p.c[0] = 1.0;
    double fact = 1.0;  // (q-1)!
    for (int q = 1; q <= 5; ++q) {
        p.times(q);
        for (int i = 0; i <= q; ++i) ELCO(i + 1, q) = static_cast<float>(p.c[i] / p.c[1]);
        ELCO(2, q) = 1.0f;
        const double l0 = p.c[0] / p.c[1];
        TESCO(1, q) = static_cast<float>(1.0 / fact);
        TESCO(2, q) = static_cast<float>((q + 1) / l0);
        TESCO(3, q) = static_cast<float>((q + 2) / l0);
        fact *= q;
    }
}

}  // namespace

void CFODE(int METH, platform::Array2<float, MAXL, SolverState::MAXORDS>& ELCO,
           platform::Array2<float, 3, SolverState::MAXORDS>& TESCO) {
    if (METH == 1)
        adams(ELCO, TESCO);
    else
        bdf(ELCO, TESCO);
}

}  // namespace boxmodel
