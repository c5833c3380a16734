// The fixed wrappers between the common code and the generated routines.

#include "boxmodel/chemistry/int.h"
#include "boxmodel/chemistry/coef_rates.h"
#include "boxmodel/chemistry/newphk.h"
#include "boxmodel/chemistry/newrk.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace boxmodel {
namespace {

using platform::Span1;

// Coefficient i of the current piece at time T, into its target: a COEF
// index up to NCO, above it the constant species IVC(i) - NCO.
void set_varying_coefficients(BoxState& s, float T) {
    ModelBlock& m = s.model;
    const SolverBlock& sv = s.solver;
    for (int i = 1; i <= m.NVC; ++i) {
        const float value = sv.VCA(i) + sv.VCB(i) * T;
        const int target = m.IVC(i);
        if (target <= m.NCO)
            m.COEF(target) = value;
        else
            m.C(target - m.NCO) = value;
    }
}

// A rising volume becomes a dilution rate; a falling or constant one gives
// none, and so does a volume that is not above zero (no rate can be formed).
void set_dilution_from_volume(BoxState& s) {
    ModelBlock& m = s.model;
    const float slope = s.solver.VCB(s.run.IVCDIL);
    const float volume = m.COEF(m.IVOL);
    m.COEF(m.IDILV) = (slope > 0.0f && volume > 0.0f) ? slope / volume : 0.0f;
}

// The temperature coefficient into TEMP; true when it changed. Rate constants
// at a temperature of 0 K or below do not exist: the run stops with a message
// naming the model time rather than going on at a temperature never asked for.
bool take_temperature(BoxState& s, float T) {
    const float t = s.model.COEF(s.model.ITEMP);
    if (t == s.run.TEMP) return false;
    if (!(t > 0.0f)) {
        static const platform::Layout kBad(
            "(' TEMPERATURE FROM TIME-VARYING COEFFICIENTS =',1P,G12.4,' K AT T =',G12.4,"
            "' MIN.  IT MUST BE ABOVE 0 K.')");
        platform::write(*s.io.listing, kBad, t, T);
        platform::stop("BAD TEMPERATURE FROM VAR COEF");
    }
    s.run.TEMP = t;
    return true;
}

}  // namespace

void KCONST(BoxState& s) {
    ModelBlock& m = s.model;
    float t0 = s.run.T0;
    set_varying_coefficients(s, t0);
    s.io.mech->CONSTR(m.C.all(), Span1<float>(), Span1<float>(), m.COEF.all(), Span1<float>(), Span1<float>(),
                      Span1<float>(), t0, s.run.TEMP);
    set_coefficient_rates(s);
}

void DIFFUN(BoxState& s, float T, Span1<float> YDOT) {
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    if (T != run.TLASTD) {
        run.TLASTD = T;
        bool temperature_changed = false;
        if (m.NVC > 0) {
            set_varying_coefficients(s, T);
            if (run.IVCDIL != 0) set_dilution_from_volume(s);
            if (run.IVCTEMP != 0) temperature_changed = take_temperature(s, T);
        }
        if (run.VARYHV) {
            PhotolysisOutput out{*s.io.listing, *s.io.console};
            NEWPHK(s, T, out);
        }
        if (temperature_changed) NEWRK(s, 0);
        set_coefficient_rates(s);
    }
    if (run.NOCHEM)
        for (int i = 1; i <= m.NRXN; ++i) m.RK(i) = 0.0f;
    float t = T;
    s.io.mech->DIFUN(m.C.all(), m.RK.all(), s.solver.RATE.all(), m.COEF.all(), YDOT, m.C.from(m.IFACT),
                     m.C.from(m.IFSS), t, run.TEMP);
}

void KBLDUP(BoxState& s, float T, Span1<float> OUT) {
    ModelBlock& m = s.model;
    float t = T;
    s.io.mech->BLDUP(m.C.all(), Span1<float>(), s.solver.RATE.all(), m.COEF.all(), OUT, Span1<float>(),
                     Span1<float>(), t, s.run.TEMP);
}

void KSXTRA(BoxState& s, float T) {
    ModelBlock& m = s.model;
    float t = T;
    s.io.mech->SXTRA(m.C.all(), m.RK.all(), s.solver.RATE.all(), m.COEF.all(), s.solver.D.all(), Span1<float>(),
                     Span1<float>(), t, s.run.TEMP);
}

}  // namespace boxmodel
