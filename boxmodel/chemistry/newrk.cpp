#include "boxmodel/chemistry/newrk.h"

#include <cmath>
#include <string>

#include "platform/stop.h"

namespace boxmodel {
namespace {

// (TEMP/T300)^B; a zero exponent needs no reference temperature.
float power_term(const RunControlBlock& run, float B) {
    if (B == 0.0f) return 1.0f;
    if (!(run.T300 > 0.0f))
        platform::stop("NEWRK: REFERENCE TEMPERATURE T300 OF THE MODEL IS NOT ABOVE 0 K, T300 = " +
                       std::to_string(run.T300));
    return std::pow(run.TEMP / run.T300, B);
}

float arrhenius(const RunControlBlock& run, float A, float E, float B) {
    return A * power_term(run, B) * std::exp(-E / (RGAS * run.TEMP));
}

// Fall-off between the low-pressure limit k0 (times the third body when the
// model has one) and the high-pressure limit kinf, broadened by F^x.
float falloff(const BoxState& s, int p) {
    const auto& PAR = s.rates.PAR;
    float k0 = arrhenius(s.run, PAR(p), PAR(p + 1), PAR(p + 2));
    if (s.model.ISPM != 0) k0 *= s.model.C(s.model.ISPM);
    // A vanishing limit means no reaction: the ratio's logarithm is not defined.
    if (k0 == 0.0f) return 0.0f;
    const float kinf = arrhenius(s.run, PAR(p + 3), PAR(p + 4), PAR(p + 5));
    if (kinf == 0.0f) return 0.0f;
    const float F = PAR(p + 6);
    const float N = PAR(p + 7);
    const float r = k0 / kinf;
    const float lg = std::log(r) * 0.43429f / N;
    const float x = 1.0f / (1.0f + lg * lg);
    return k0 / (1.0f + r) * std::pow(F, x);
}

// Straight-line interpolation in a table of other reactions' rate constants,
// held at the table's first and last values outside its temperatures.
void table_reaction(BoxState& s, int i) {
    const auto& LTEMP = s.rates.LTEMP;
    const int m = s.rates.IPAR(i);
    const int p0 = LTEMP(m);
    const int n = LTEMP(m + 1);
    if (n < 1) return;  // an empty table leaves the rate constant as it is
    const float TEMP = s.run.TEMP;
    for (int k = 1; k <= n; ++k) {
        const float Tk = s.rates.PAR(p0 + k - 1);
        const float Kk = s.model.RK(LTEMP(m + 1 + k));
        if (Tk == TEMP) {
            s.model.RK(i) = Kk;
            return;
        }
        if (Tk > TEMP) {
            if (k == 1) {
                s.model.RK(i) = Kk;
            } else {
                const float Tp = s.rates.PAR(p0 + k - 2);
                const float Kp = s.model.RK(LTEMP(m + k));
                s.model.RK(i) = Kp + (Kk - Kp) * (TEMP - Tp) / (Tk - Tp);
            }
            return;
        }
    }
    s.model.RK(i) = s.model.RK(LTEMP(m + 1 + n));
}

void one_reaction(BoxState& s, int i) {
    const int p = s.rates.IPAR(i);
    switch (s.rates.KTYPE(i)) {
    case KT_ARRHENIUS:
        s.model.RK(i) = arrhenius(s.run, s.rates.PAR(p), s.rates.PAR(p + 1), s.rates.PAR(p + 2));
        break;
    case KT_FALLOFF:
        s.model.RK(i) = falloff(s, p);
        break;
    case KT_TABLE:
        table_reaction(s, i);
        break;
    default:
        break;
    }
}

// Coefficients tabulated at up to four temperatures, interpolated at TEMP
// held within the table's range.
void coefficient_table(BoxState& s) {
    ModelBlock& m = s.model;
    if (m.NVTCO <= 0 || m.NVTPTS <= 0) return;
    float Tt = s.run.TEMP;
    if (Tt < m.VTT(1)) {
        Tt = m.VTT(1);
    } else if (Tt > m.VTT(m.NVTPTS)) {
        Tt = m.VTT(m.NVTPTS);
    }
    int j = 0;
    bool exact = false;
    float f = 0.0f;
    for (int jj = 1; jj <= m.NVTPTS; ++jj) {
        if (Tt == m.VTT(jj)) {
            j = jj;
            exact = true;
            break;
        }
        if (jj < m.NVTPTS && m.VTT(jj) < Tt && Tt < m.VTT(jj + 1)) {
            j = jj;
            f = (Tt - m.VTT(jj)) / (m.VTT(jj + 1) - m.VTT(jj));
            break;
        }
    }
    if (j == 0) return;  // only a table out of order has no point or interval for Tt
    for (int k = 1; k <= m.NVTCO; ++k) {
        m.COEF(m.IVTCO(k)) = exact ? m.VTCO(k, j) : m.VTCO(k, j) + (m.VTCO(k, j + 1) - m.VTCO(k, j)) * f;
    }
}

}  // namespace

void NEWRK(BoxState& s, int16_t IRX) {
    if (!(s.run.TEMP > 0.0f))
        platform::stop("NEWRK: TEMPERATURE IS NOT ABOVE 0 K, TEMP = " + std::to_string(s.run.TEMP));
    if (IRX == 0) {
        for (int i = 1; i <= s.model.NRXN; ++i) one_reaction(s, i);
        coefficient_table(s);
    } else if (IRX > 0) {
        if (IRX <= s.model.NRXN) one_reaction(s, IRX);
    } else if (IRX == -1) {
        coefficient_table(s);
    }
}

}  // namespace boxmodel
