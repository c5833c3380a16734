#include "boxmodel/chemistry/newstp.h"

#include <algorithm>

#include "boxmodel/chemistry/int.h"
#include "platform/format_writer.h"
#include "textinput/helpers_time.h"

namespace boxmodel {
namespace {

using platform::Span1;

enum class Entry { step, output };

void progress_line(BoxState& s, float TN, Span1<const float> YH) {
    static const platform::Layout kProgress("('+',A8,' (#',I4,'):',F7.2,F11.4,I5,I4,1P,3G11.3)");
    const float minutes = textinput::SECNDS(*s.io.clock, s.run.TCALC) / 60.0f;
    // Small models have fewer than three active species to show.
    const int shown = std::min(3, s.solver.NEQ);
    platform::write_buffered(s.integ.record, *s.io.console, kProgress, s.names.TITLE.sub(1, 8), s.run.CALCNO, minutes,
                             TN, s.solver.NST, s.solver.NJE, platform::values(YH.data(), shown));
}

void track_maxima(BoxState& s, float TN, Span1<const float> YH) {
    ModelBlock& m = s.model;
    for (int j = 1; j <= m.NMAXSP; ++j) {
        const float y = YH(m.IMAX(j));
        if (y > m.CMAXV(j)) {
            m.CMAXV(j) = y;
            m.TMAXV(j) = TN;
        }
    }
}

void debug_line(BoxState& s, float TN) {
    static const platform::Layout kStep("(' STEP',I5,':  T =',1P,G15.6,I12,' EVALUATIONS, AND',I12,' INVERSIONS')");
    platform::write_buffered(s.integ.record, *s.io.listing, kStep, s.solver.NST, TN, s.solver.NFE, s.solver.NJE);
}

Span1<float> formation_rates(BoxState& s) { return s.solver.D.from(s.solver.NEQ + 1); }

// The accumulators at the start of the calculation.
void start_integrals(BoxState& s, float t) {
    SolverBlock& sv = s.solver;
    ModelBlock& m = s.model;
    IntegratedRateBlock& ir = s.irates;
    KBLDUP(s, t, formation_rates(s));
    s.run.TOLD = s.run.T0;
    for (int i = 1; i <= m.NBUILD; ++i) {
        sv.BU(i) = m.C(m.IOFBU + i);
        sv.DBU(i) = sv.D(sv.NEQ + i);
    }
    KSXTRA(s, t);
    if (s.run.INTRATE) {
        for (int r = 1; r <= m.NRXN; ++r) {
            ir.RLAST(r) = sv.RATE(r);
            if (!s.run.LCONT) ir.RINT(r) = 0.0f;
            // The start time's listing shows this calculation's integrals.
            ir.RINTOUT(r) = ir.RINT(r);
        }
    }
}

// One trapezoid from the last accepted step to t > TOLD.
void advance_integrals(BoxState& s, float t) {
    SolverBlock& sv = s.solver;
    ModelBlock& m = s.model;
    IntegratedRateBlock& ir = s.irates;
    KBLDUP(s, t, formation_rates(s));
    const float h = (t - s.run.TOLD) * 0.5f;
    for (int i = 1; i <= m.NBUILD; ++i) {
        sv.BU(i) = sv.BU(i) + (sv.D(sv.NEQ + i) + sv.DBU(i)) * h;
        sv.DBU(i) = sv.D(sv.NEQ + i);
    }
    if (s.run.INTRATE) {
        for (int r = 1; r <= m.NRXN; ++r) {
            ir.RINT(r) = ir.RINT(r) + (sv.RATE(r) + ir.RLAST(r)) * h;
            ir.RLAST(r) = sv.RATE(r);
        }
    }
    s.run.TOLD = t;
}

// The values at the last accepted step become those of the output time.
void publish_integrals(BoxState& s, float t) {
    SolverBlock& sv = s.solver;
    ModelBlock& m = s.model;
    for (int i = 1; i <= m.NBUILD; ++i) m.C(m.IOFBU + i) = sv.BU(i);
    if (s.run.INTRATE)
        for (int r = 1; r <= m.NRXN; ++r) s.irates.RINTOUT(r) = s.irates.RINT(r);
    KSXTRA(s, t);
}

// An output time behind the last accepted step: the integrals corrected back
// to it with the current rates; the accumulators stay at the accepted step.
void publish_corrected_integrals(BoxState& s, float t) {
    SolverBlock& sv = s.solver;
    ModelBlock& m = s.model;
    IntegratedRateBlock& ir = s.irates;
    KBLDUP(s, t, formation_rates(s));
    const float h = (t - s.run.TOLD) * 0.5f;
    for (int i = 1; i <= m.NBUILD; ++i) m.C(m.IOFBU + i) = sv.BU(i) + (sv.D(sv.NEQ + i) + sv.DBU(i)) * h;
    if (s.run.INTRATE)
        for (int r = 1; r <= m.NRXN; ++r) ir.RINTOUT(r) = ir.RINT(r) + (sv.RATE(r) + ir.RLAST(r)) * h;
    KSXTRA(s, t);
}

void step_behind_message(BoxState& s, float t) {
    static const platform::Layout kBehind(
        "(' PGM ERR.  LSODE CALLED NEWSTP WITH',' T =',1P,G13.5,', WHICH IS LESS THAN',G13.5,'USED BEFORE.')");
    platform::write_buffered(s.integ.record, *s.io.listing, kBehind, t, s.run.TOLD);
}

void integrate(BoxState& s, float t, Entry entry) {
    DIFFUN(s, t, s.solver.D.all());
    // Without build-up species there is still something to integrate when the
    // reaction rates are asked for.
    if (s.model.NBUILD == 0 && !s.run.INTRATE) return;
    if (s.run.LFIRST && entry == Entry::output) {
        start_integrals(s, t);
        return;
    }
    const float TOLD = s.run.TOLD;
    if (t > TOLD) {
        advance_integrals(s, t);
        if (entry == Entry::output) publish_integrals(s, t);
    } else if (t == TOLD) {
        if (entry == Entry::step)
            KBLDUP(s, t, s.solver.DBU.all());
        else
            publish_integrals(s, t);
    } else if (entry == Entry::step) {
        step_behind_message(s, t);
    } else {
        publish_corrected_integrals(s, t);
    }
}

}  // namespace

void NEWSTP(BoxState& s, float TN, Span1<const float> YH) {
    if (s.run.SHOWT) progress_line(s, TN, YH);
    if (s.model.NMAXSP > 0) track_maxima(s, TN, YH);
    if (s.run.LMAXONLY) return;
    if (s.run.DEBUG) debug_line(s, TN);
    integrate(s, TN, Entry::step);
}

// Y is the species array from IFACT on, which DIFFUN reads by itself.
void NEWST(BoxState& s, float T, [[maybe_unused]] Span1<const float> Y) {
    integrate(s, T, Entry::output);
}

}  // namespace boxmodel
