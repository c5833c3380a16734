#include "boxmodel/chemistry/int.h"

#include <algorithm>
#include <cmath>

#include "boxmodel/chemistry/box_solver_client.h"
#include "boxmodel/chemistry/lsode.h"
#include "boxmodel/chemistry/newstp.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"

namespace boxmodel {
namespace {

using platform::Span1;

constexpr int ITASK_STOP_AT_TOUT = 4;  // to TOUT, never past the critical time RWORK(1)
constexpr float SNAP = 1.0e-6f;        // output times this close (relative) to a breakpoint or TEND move onto it

void check_times(BoxState& s) {
    const RunControlBlock& run = s.run;
    if (run.T0 < 0.0f || run.DPRN <= 0.0f) {
        platform::FreeFormat ff(*s.io.listing, false);
        ff << "ILLEGAL T0 =" << run.T0 << ", OR DPRN =" << run.DPRN << " IN INT.";
        ff.end();
        platform::stop("BAD T0 OR DPRN IN INT");
    }
}

// A new problem for the solver, with its defaults and the run's step limit.
void reset_solver(BoxState& s) {
    RunControlBlock& run = s.run;
    SolverBlock& sv = s.solver;
    run.LABORT = false;
    run.T = run.T0;
    s.model.TPRN = run.T0;
    run.TLASTD = run.TEND + run.DPRN;  // a time no evaluation will have
    sv.ATOL(1) = run.EPS * run.CMIN;
    run.ISTATE = 1;
    s.integ.IOPT = 1;
    for (int i = 5; i <= 10; ++i) sv.RWORK(i) = 0.0f;
    sv.IWORK(5) = 0;
    sv.IWORK(6) = static_cast<std::int16_t>(std::clamp(run.MAXSTP, -32768, 32767));
    for (int i = 7; i <= 10; ++i) sv.IWORK(i) = 0;
    sv.IWORK(11) = 0;
    sv.IWORK(13) = 0;
    // The start-time output prints and stores the step counts: they are this
    // integration's (none yet), not the previous calculation's.
    sv.NST = 0;
    sv.NJE = 0;
    if (s.model.NVC == 0) s.model.TVC = run.TEND + run.DPRN;  // no breakpoint
}

Span1<const float> active_species(BoxState& s) { return const_view(s.model.C.from(s.model.IFACT)); }

// The next straight-line piece of the time-varying coefficients: its end
// time, then intercept and slope of each coefficient.
void load_next_piece(BoxState& s) {
    ModelBlock& m = s.model;
    float pairs[2 * SolverBlock::MAXNVC];
    const int n = std::clamp(m.NVC, 0, SolverBlock::MAXNVC);
    const textinput::ReadStatus st = s.io.vco.read(m.TVC, Span1<float>(pairs, 2 * n));
    if (st != textinput::ReadStatus::ok)
        platform::file_failure("read", s.io.vco.name(),
                               st == textinput::ReadStatus::end ? "no piece after the breakpoint" : s.io.vco.error_text());
    for (int i = 1; i <= n; ++i) {
        s.solver.VCA(i) = pairs[2 * i - 2];
        s.solver.VCB(i) = pairs[2 * i - 1];
    }
    s.run.TLASTD = s.run.TEND + s.run.DPRN;  // the next evaluation applies the new piece
}

void failure_line(BoxState& s) {
    static const platform::Layout kFailed("(/,' INTEGRATION FAILED AT T =',1P,E11.3,',  KFLAG =',I5)");
    platform::write(*s.io.listing, kFailed, s.run.T, s.run.ISTATE);
    platform::write(*s.io.console, kFailed, s.run.T, s.run.ISTATE);
}

void closing_line(BoxState& s) {
    static const platform::Layout kComplete("(/,' INTEGRATION COMPLETE:',I7,' INVERSIONS, AND',I7,' STEPS')");
    static const platform::Layout kShort("(' ',10X,I5,' INVERSIONS AND',I7,' STEPS.')");
    platform::write(*s.io.listing, s.run.LECHO ? kComplete : kShort, s.solver.IWORK(13), s.solver.IWORK(11));
}

// The output time after TPRN, cut to TEND and moved onto a breakpoint that
// lies within a relative SNAP of it.
void next_output_time(BoxState& s) {
    ModelBlock& m = s.model;
    m.TPRN = std::min(m.TPRN + s.run.DPRN, s.run.TEND);
    if (m.NVC != 0 && std::fabs(m.TPRN - m.TVC) / m.TPRN <= SNAP) m.TPRN = m.TVC;
}

// Output time: the hook, then the listing or the fit's recorder, and the next
// output time. False when a fitting run has no data time left.
bool output_time(BoxState& s) {
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    NEWST(s, run.T, active_species(s));
    if (run.LOPT) {
        s.io.hooks->OPTSV1(s);
        if (m.TPRN > run.TEND) return false;
        s.solver.RWORK(1) = std::min(m.TPRN, m.TVC);
    } else {
        if (!run.LMAXONLY) s.io.hooks->PRNTC(s);
        next_output_time(s);
        s.solver.RWORK(1) = std::min(run.TEND, m.TVC);
    }
    if (std::fabs(m.TPRN - run.TEND) / run.TEND <= SNAP) m.TPRN = run.TEND;
    return true;
}

void integrate_to_end(BoxState& s) {
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    SolverBlock& sv = s.solver;
    IntegrationDriverState& ig = s.integ;
    BoxSolverClient client(s);
    for (;;) {
        ig.TOUT = std::min(m.TPRN, m.TVC);
        LSODE(client, sv, m.C.from(m.IFACT), run.T, ig.TOUT, ig.ITOL, Span1<const float>(&run.EPS, 1),
              const_view(sv.ATOL.all()), ITASK_STOP_AT_TOUT, run.ISTATE, ig.IOPT, sv.RWORK.all(), SolverBlock::LRWMAX,
              sv.IWORK.all(), SolverBlock::LIWMAX, run.MF, ig.PW.all());
        run.LABORT = run.ISTATE < 2;
        ig.IOPT = 0;
        if (ig.TOUT == m.TVC && !run.LABORT) {
            load_next_piece(s);
            if (ig.TOUT < m.TPRN) {
                sv.RWORK(1) = run.LOPT ? std::min(m.TPRN, m.TVC) : std::min(run.TEND, m.TVC);
                continue;
            }
        }
        if (!output_time(s)) return;
        if (!run.LABORT) {
            if (run.T >= run.TEND) return;
            continue;
        }
        failure_line(s);
        run.TEND = run.T;
        return;
    }
}

}  // namespace

void INT(BoxState& s) {
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    check_times(s);
    KCONST(s);
    if (run.LOPT) s.io.hooks->OPTSAV(s);
    reset_solver(s);

    run.LFIRST = true;
    NEWST(s, run.T, active_species(s));
    if (run.LOPT) {
        s.io.hooks->OPTSV1(s);
        s.solver.RWORK(1) = std::min(m.TPRN, m.TVC);
    } else {
        if (!run.LMAXONLY) s.io.hooks->PRNTC(s);
        // The first output time is not moved onto a breakpoint: only those after an output are.
        m.TPRN = std::min(run.T0 + run.DPRN, run.TEND);
        s.solver.RWORK(1) = std::min(run.TEND, m.TVC);
    }
    run.LFIRST = false;
    if (run.T0 >= run.TEND) return;

    // Each integration's progress lines start on a line of their own.
    if (run.SHOWT && s.integ.integrated_before) {
        static const platform::Layout kNewLine("(1X)");
        platform::write(*s.io.console, kNewLine);
    }
    s.integ.integrated_before = true;

    integrate_to_end(s);
    closing_line(s);
}

}  // namespace boxmodel
