/*
 * Carries an initial-value problem from T towards TOUT with a multistep integrator whose history
 * array holds the solution and its scaled derivatives. LSODE bundles its arguments into a Call;
 * run rejects a bad ISTATE or ITASK, checks changed inputs, then starts or resumes the problem.
 * Both paths lead to advance, the stepping loop, unless the present history already answers the
 * call or an input is illegal. Offsets, order, step size and counters live in the solver block
 * between calls, so it and RWORK must stay together, beginning with ISTATE 1. Each phase hands
 * back a Result, which LSODE turns into ISTATE and the optional outputs.
 */
#include "boxmodel/chemistry/lsode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "boxmodel/chemistry/r1mach.h"
#include "platform/stop.h"

namespace boxmodel {

namespace {

constexpr int MAXORD_ADAMS = 12;
constexpr int MAXORD_BDF = 5;
constexpr int DEFAULT_MXSTEP = 500;
constexpr int DEFAULT_MXHNIL = 10;
// ILLIN is compared before it is raised, so five in a row return to the caller and the sixth stops
// the program.
constexpr int ILLEGAL_LIMIT = 5;  // successive illegal-input returns tolerated
// NTREP is raised before it is compared, so the fifth such call already stops the program.
constexpr int TRIVIAL_LIMIT = 5;  // successive calls with TOUT = T at a start
constexpr float ZERO_BELOW = 1.0E-25f;
constexpr int ZEROED_COLUMNS = 5;

// Return of a phase: a final ISTATE, or an illegal-input code k (ISTATE -(600+k)).
struct Result {
    // Zero comes only from check_inputs and means that the call may go on.
    int istate;
    static Result illegal(int k) { return {-(600 + k)}; }
};

// Counters are int but IWORK holds 16 bits: 40000 steps are reported as 32767 instead of wrapping
// to a negative count.
std::int16_t saturate16(int v) {
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

float sign_of(float magnitude, float s) { return s >= 0.0f ? std::fabs(magnitude) : -std::fabs(magnitude); }

// Everything one call works with.
struct Call {
    SolverClient& client;
    SolverBlock& blk;
    SolverState& S;
    platform::Span1<float> Y;
    float& T;
    float TOUT;
    int ITOL;
    platform::Span1<const float> RTOL;
    platform::Span1<const float> ATOL;
    int ITASK;
    int ISTATE;
    int IOPT;
    platform::Span1<float> RWORK;
    int LRW;
    platform::Span1<std::int16_t> IWORK;
    int LIW;
    int MF;
    platform::Span1<float> PW;
    bool IHIT = false;
    SolverArrays a{};

    // Views of the work arrays at the current offsets.
    void bind() {
        // The offsets in S must be set before this. The views point into the arrays of the present
        // call, so a resumed call binds again. With MITER 0 there is no matrix, and WM, PW and
        // IPVT are empty.
        const int n = S.N;
        a.Y = slice(Y, 1, n);
        a.YH = slice(RWORK, S.LYH, (S.MAXORD + 1) * S.NYH);
        a.WM = slice(RWORK, S.LWM, S.MITER == 0 ? 0 : 2);
        a.EWT = slice(RWORK, S.LEWT, n);
        a.SAVF = slice(RWORK, S.LSAVF, n);
        a.ACOR = slice(RWORK, S.LACOR, n);
        a.PW = slice(PW, 1, S.MITER == 0 ? 0 : n * n);
        a.IPVT = slice(IWORK, 21, S.MITER == 0 ? 0 : n);
    }
    platform::Span1<float> yh_column(int j) const { return slice(a.YH, (j - 1) * S.NYH + 1, S.N); }

    // New error weights from the current history; false when one is not positive.
    bool weights() {
        // The weights are replaced by their reciprocals, so norms and error sizes multiply by EWT.
        // After a false return the array is only partly inverted, and the callers give up at once.
        EWSET(S.N, ITOL, RTOL, ATOL, const_view(yh_column(1)), a.EWT);
        for (int i = 1; i <= S.N; ++i) {
            if (a.EWT(i) <= 0.0f) return false;
            a.EWT(i) = 1.0f / a.EWT(i);
        }
        return true;
    }
    bool near_tcrit() const {
        const float hmx = std::fabs(S.TN) + std::fabs(S.H);
        return std::fabs(S.TN - S.TCRIT) <= 100.0f * S.UROUND * hmx;
    }
    // Shortens the next step so that it ends just short of the critical time;
    // returns whether it had to.
    bool stop_short_of_tcrit() {
        // Multiplying by S.H makes the test hold for both directions of integration. With TN = 8,
        // H = 3 and TCRIT = 10 the step would reach 11, so H becomes 2 less a few roundoffs; with
        // H = 1 it is left alone.
        const float tnext = S.TN + S.H * (1.0f + 4.0f * S.UROUND);
        if ((tnext - S.TCRIT) * S.H <= 0.0f) return false;
        S.H = (S.TCRIT - S.TN) * (1.0f - 4.0f * S.UROUND);
        return true;
    }
    void interpolate_to_tout() {
        int iflag = 0;
        // Derivative order 0 asks for the solution itself. TN stays at the end of the step, beyond
        // TOUT, and the next call continues from there.
        INTDY(S, TOUT, 0, const_view(a.YH), S.NYH, a.Y, iflag);
        T = TOUT;
    }

    Result check_inputs();
    Result start_problem();
    void resume_changed();
    Result resume();
    Result advance(bool first_step);
    Result step_return();
    Result failure(int istate);
};

// Input checks for a start (ISTATE 1) or changed inputs (ISTATE 3); the new
// controls are kept only when every check passes.
Result Call::check_inputs() {
    const int neq = blk.NEQ;
    if (neq < 1 || neq > Y.size()) return Result::illegal(4);
    // Equations may be dropped on a continuation but not added, because the history has no rows
    // for new ones.
    if (ISTATE == 3 && neq > S.N) return Result::illegal(5);
    const int n = neq;
    if (ITOL < 1 || ITOL > 4) return Result::illegal(6);
    if (IOPT < 0 || IOPT > 1) return Result::illegal(7);
    // MF is two decimal digits: 22 gives meth 2 and miter 2, while 10 gives meth 1 without a
    // matrix.
    const int meth = MF / 10;
    const int miter = MF - 10 * meth;
    if (meth < 1 || meth > 2 || miter < 0 || miter > 2) return Result::illegal(8);
    const int mord = meth == 1 ? MAXORD_ADAMS : MAXORD_BDF;

    const int lrw = std::min(LRW, RWORK.size());
    const int liw = std::min(LIW, IWORK.size());
    // The controls are gathered in locals first, so a rejected call leaves the stored ones as they
    // were.
    int maxord = mord;
    int mxstep = DEFAULT_MXSTEP;
    int mxhnil = DEFAULT_MXHNIL;
    float h0 = ISTATE == 1 ? 0.0f : S.H0;
    float hmxi = 0.0f;
    float hmin = 0.0f;
    if (IOPT == 1) {
        if (liw < 7) return Result::illegal(18);
        if (lrw < 7) return Result::illegal(17);
        maxord = IWORK(5);
        if (maxord < 0) return Result::illegal(11);
        // Zero asks for the default: 100 is cut by the next line to the method's own limit, 12 or
        // 5.
        if (maxord == 0) maxord = 100;
        maxord = std::min(maxord, mord);
        mxstep = IWORK(6);
        if (mxstep < 0) return Result::illegal(12);
        if (mxstep == 0) mxstep = DEFAULT_MXSTEP;
        mxhnil = IWORK(7);
        if (mxhnil < 0) return Result::illegal(13);
        if (mxhnil == 0) mxhnil = DEFAULT_MXHNIL;
        if (ISTATE == 1) {
            h0 = RWORK(5);
            if ((TOUT - T) * h0 < 0.0f) return Result::illegal(14);
        }
        const float hmax = RWORK(6);
        if (hmax < 0.0f) return Result::illegal(15);
        if (hmax > 0.0f) hmxi = 1.0f / hmax;
        hmin = RWORK(7);
        if (hmin < 0.0f) return Result::illegal(16);
    }

    // Work-array layout: history, matrix scalars, weights, derivative, correction.
    const int nyh = ISTATE == 1 ? n : S.NYH;
    const int lyh = 21;
    // For 64 equations, order 5 and a matrix, LWM = 21 + 6 * 64 = 405, LEWT = 407, LSAVF = 471 and
    // LACOR = 535. That needs 598 reals and 84 integers, exactly LRWMAX and LIWMAX.
    const int lwm = lyh + (maxord + 1) * nyh;
    const int lenwm = miter == 0 ? 0 : 2;
    const int lewt = lwm + lenwm;
    const int lsavf = lewt + n;
    const int lacor = lsavf + n;
    const int lenrw = lacor + n - 1;
    const int leniw = miter == 0 ? 20 : 20 + n;
    // The required lengths are stored before the size tests, so the caller can read them after a
    // return with code 17 or 18.
    if (IWORK.size() >= 18) {
        IWORK(17) = saturate16(lenrw);
        IWORK(18) = saturate16(leniw);
    }
    if (lenrw > lrw || (miter != 0 && n * n > PW.size())) return Result::illegal(17);
    if (leniw > liw) return Result::illegal(18);

    // ITOL 1 takes both tolerances as scalars, 2 makes ATOL an array, 3 makes RTOL one and 4 both.
    // A scalar has length 1, and std::min(i, 1) below then picks its single element each time.
    const int nrtol = ITOL >= 3 ? n : 1;
    const int natol = (ITOL == 2 || ITOL == 4) ? n : 1;
    if (RTOL.size() < nrtol) return Result::illegal(19);
    if (ATOL.size() < natol) return Result::illegal(20);
    for (int i = 1; i <= n; ++i) {
        if (RTOL(std::min(i, nrtol)) < 0.0f) return Result::illegal(19);
        if (ATOL(std::min(i, natol)) < 0.0f) return Result::illegal(20);
    }

    S.N = n;
    S.METH = meth;
    S.MITER = miter;
    S.MAXORD = maxord;
    S.MXSTEP = mxstep;
    S.MXHNIL = mxhnil;
    S.H0 = h0;
    S.HMXI = hmxi;
    S.HMIN = hmin;
    S.NYH = nyh;
    S.LYH = lyh;
    S.LWM = lwm;
    S.LEWT = lewt;
    S.LSAVF = lsavf;
    S.LACOR = lacor;
    return {0};
}

// ISTATE 1: counters reset, history loaded from Y and f(T, Y), first step size.
Result Call::start_problem() {
    S.UROUND = R1MACH();
    S.TN = T;
    if (ITASK == 4 || ITASK == 5) {
        S.TCRIT = RWORK(1);
        // The critical time must not lie before TOUT in the direction of integration. A given
        // first step that would pass it is cut to end on it.
        if ((S.TCRIT - TOUT) * (TOUT - T) < 0.0f) return Result::illegal(25);
        if (S.H0 != 0.0f && (T + S.H0 - S.TCRIT) * S.H0 > 0.0f) S.H0 = S.TCRIT - T;
    }
    S.JSTART = 0;
    bind();
    if (S.MITER > 0) a.WM(1) = std::sqrt(S.UROUND);
    S.NHNIL = 0;
    blk.NST = 0;
    blk.NJE = 0;
    S.NSLAST = 0;
    S.HU = 0.0f;
    S.NQU = 0;
    S.CCMAX = 0.3f;
    S.MAXCOR = 3;
    S.MSBP = 20;
    S.MXNCF = 10;

    const platform::Span1<float> f0 = yh_column(2);
    // The derivatives go straight into history column 2, still unscaled. The callback takes the
    // state from Y, which therefore has to hold the start values here.
    client.DIFFUN(T, f0);
    blk.NFE = 1;
    const platform::Span1<float> y0 = yh_column(1);
    for (int i = 1; i <= S.N; ++i) y0(i) = Y(i);
    S.NQ = 1;
    S.H = 1.0f;
    // A component that is zero under a purely relative tolerance has weight zero and ends the
    // start here.
    if (!weights()) return Result::illegal(21);

    if (S.H0 == 0.0f) {
        // First step from the tolerance and the size of f: h0 balances
        // the second-derivative error against the scale of the interval.
        const float tdist = std::fabs(TOUT - T);
        const float w0 = std::max(std::fabs(T), std::fabs(TOUT));
        // The interval is too short to tell from roundoff, so no first step can be computed. A
        // step size given by the caller skips this test.
        if (tdist < 2.0f * S.UROUND * w0) return Result::illegal(22);
        float tol = RTOL(1);
        if (ITOL > 2)
            for (int i = 1; i <= S.N; ++i) tol = std::max(tol, RTOL(i));
        // With no relative tolerance, one is derived from ATOL / |Y|; zero components are left out
        // to avoid dividing by zero.
        if (tol <= 0.0f) {
            for (int i = 1; i <= S.N; ++i) {
                const float atoli = (ITOL == 2 || ITOL == 4) ? ATOL(i) : ATOL(1);
                const float ayi = std::fabs(Y(i));
                if (ayi != 0.0f) tol = std::max(tol, atoli / ayi);
            }
        }
        tol = std::max(tol, 100.0f * S.UROUND);
        tol = std::min(tol, 0.001f);
        float sum = VNORM(S.N, const_view(f0), const_view(a.EWT));
        // With T = 0, TOUT = 10, tol = 0.001 and a norm of 100, the terms are 10 and 10, so H0 = 1
        // / sqrt(20), about 0.22. The next lines limit it to the interval and give it the
        // direction of TOUT.
        sum = 1.0f / (tol * w0 * w0) + tol * sum * sum;
        S.H0 = 1.0f / std::sqrt(sum);
        S.H0 = std::min(S.H0, tdist);
        S.H0 = sign_of(S.H0, TOUT - T);
    }
    // A largest step of 5 gives HMXI = 0.2; H0 = 10 then has rh = 2 and is halved to 5. HMXI = 0
    // makes rh zero, so no limit applies.
    const float rh = std::fabs(S.H0) * S.HMXI;
    if (rh > 1.0f) S.H0 /= rh;
    S.H = S.H0;
    // The history keeps step size times derivative in column 2, so this has to follow the last
    // change of H0.
    for (int i = 1; i <= S.N; ++i) f0(i) *= S.H0;
    return advance(true);
}

// ISTATE 3: continue the same history under changed controls.
void Call::resume_changed() {
    S.JSTART = -1;
    bind();
    if (S.NQ > S.MAXORD) {
        // The column that the lower order's step ratio needs lies where the
        // matrix scalars now start: keep it in SAVF before they overwrite it.
        for (int i = 1; i <= S.N; ++i) a.SAVF(i) = RWORK(S.LWM + i - 1);
    }
    if (S.MITER > 0) a.WM(1) = std::sqrt(S.UROUND);
    if (S.N != S.NYH) {
        // Fewer equations: clear the rows no longer used in the unused columns.
        const int i1 = S.LYH + S.L * S.NYH;
        const int i2 = S.LYH + (S.MAXORD + 1) * S.NYH - 1;
        for (int i = i1; i <= i2; ++i) RWORK(i) = 0.0f;
    }
}

// ISTATE 2 or 3: the call may be answered from the present history.
Result Call::resume() {
    // The step limit counts from here, so each continued call gets a full MXSTEP.
    S.NSLAST = blk.NST;
    switch (ITASK) {
        case 1:
            // A negative product means TN has not reached TOUT. Otherwise an earlier step already
            // covers it and interpolation answers without a new step.
            if ((S.TN - TOUT) * S.H < 0.0f) return advance(false);
            {
                int iflag = 0;
                INTDY(S, TOUT, 0, const_view(a.YH), S.NYH, a.Y, iflag);
                if (iflag != 0) return Result::illegal(27);
            }
            T = TOUT;
            return {2};
        case 2:
            return advance(false);
        case 3: {
            // TOUT may not lie before the start of the last step, apart from a small roundoff
            // margin.
            const float tp = S.TN - S.HU * (1.0f + 100.0f * S.UROUND);
            if ((tp - TOUT) * S.H > 0.0f) return Result::illegal(23);
            if ((S.TN - TOUT) * S.H < 0.0f) return advance(false);
            return step_return();
        }
        default:
            break;
    }
    // Tasks 4 and 5 read the critical time afresh on each call, so the caller can move it between
    // calls, as INT does after a breakpoint.
    S.TCRIT = RWORK(1);
    if ((S.TN - S.TCRIT) * S.H > 0.0f) return Result::illegal(24);
    if (ITASK == 4) {
        if ((S.TCRIT - TOUT) * S.H < 0.0f) return Result::illegal(25);
        if ((S.TN - TOUT) * S.H >= 0.0f) {
            int iflag = 0;
            INTDY(S, TOUT, 0, const_view(a.YH), S.NYH, a.Y, iflag);
            if (iflag != 0) return Result::illegal(27);
            T = TOUT;
            return {2};
        }
    }
    IHIT = near_tcrit();
    if (IHIT) return step_return();
    // With ISTATE 3, JSTART is already -1 for new parameters and must not be replaced by the
    // weaker signal of a new step size.
    if (stop_short_of_tcrit() && ISTATE == 2) S.JSTART = -2;
    return advance(false);
}

// Steps until the task is done or a step fails.
Result Call::advance(bool first_step) {
    for (;;) {
        // start_problem has just computed the weights, and no step has been taken yet, so the
        // first pass skips both tests.
        if (!first_step) {
            if (blk.NST - S.NSLAST >= S.MXSTEP) return failure(-1);
            if (!weights()) return failure(-6);
        }
        // Above 1, the tolerances ask for more accuracy than the arithmetic has. RWORK(14) then
        // receives twice the ratio, a factor by which the caller can loosen them.
        float tolsf = S.UROUND * VNORM(S.N, const_view(yh_column(1)), const_view(a.EWT));
        if (tolsf > 1.0f) {
            tolsf *= 2.0f;
            RWORK(14) = tolsf;
            if (blk.NST == 0) return Result::illegal(26);
            return failure(-2);
        }
        first_step = false;
        // A step too small to change t is counted; the step routine copes.
        if (S.TN + S.H == S.TN) ++S.NHNIL;

        STODE(client, blk, a);
        if (S.KFLAG == -1) return failure(-4);
        if (S.KFLAG < 0) return failure(-5);
        // Only a completed step makes the history usable, and run refuses ISTATE 2 or 3 until
        // then.
        S.INIT = 1;

        // Values that have fallen below the floor (negative ones included)
        // restart from zero with zero derivatives; the hook sees the result.
        for (int i = 1; i <= S.N; ++i) {
            if (yh_column(1)(i) < ZERO_BELOW) {
                // The limit keeps the loop inside the history: with MAXORD = 2 there are just 3
                // columns.
                const int ncol = std::min(ZEROED_COLUMNS, S.MAXORD + 1);
                for (int j = 1; j <= ncol; ++j) yh_column(j)(i) = 0.0f;
            }
        }
        // The hook runs before the task is examined, so it also sees a last step that ends beyond
        // TOUT.
        client.NEWSTP(S.TN, const_view(yh_column(1)));

        switch (ITASK) {
            case 1:
                if ((S.TN - TOUT) * S.H < 0.0f) continue;
                interpolate_to_tout();
                return {2};
            case 2:
                return step_return();
            case 3:
                if ((S.TN - TOUT) * S.H >= 0.0f) return step_return();
                continue;
            case 4:
                if ((S.TN - TOUT) * S.H >= 0.0f) {
                    interpolate_to_tout();
                    return {2};
                }
                IHIT = near_tcrit();
                if (IHIT) return step_return();
                // The step routine has to be told that H changed, since the history columns are
                // scaled by the old step size.
                if (stop_short_of_tcrit()) S.JSTART = -2;
                continue;
            default:
                IHIT = near_tcrit();
                return step_return();
        }
    }
}

// Success at the end of a step: Y and T from the history (T = TCRIT when hit).
Result Call::step_return() {
    const platform::Span1<float> y = yh_column(1);
    for (int i = 1; i <= S.N; ++i) Y(i) = y(i);
    T = S.TN;
    // The step was aimed slightly short of TCRIT, so TN may differ from it by roundoff. Returning
    // TCRIT itself lets INT's comparison of T with TEND succeed.
    if ((ITASK == 4 || ITASK == 5) && IHIT) T = S.TCRIT;
    return {2};
}

// Failure: Y and T at the last successful step.
Result Call::failure(int istate) {
    if (istate == -4 || istate == -5) {
        // Component with the largest weighted local error.
        float big = 0.0f;
        int imxer = 1;
        for (int i = 1; i <= S.N; ++i) {
            // EWT already holds reciprocals, so the product is the correction relative to its
            // weight.
            const float size = std::fabs(a.ACOR(i) * a.EWT(i));
            if (big < size) {
                big = size;
                imxer = i;
            }
        }
        IWORK(16) = saturate16(imxer);
    }
    const platform::Span1<float> y = yh_column(1);
    for (int i = 1; i <= S.N; ++i) Y(i) = y(i);
    T = S.TN;
    return {istate};
}

Result run(Call& c) {
    SolverState& S = c.S;
    if (c.ISTATE < 1 || c.ISTATE > 3) return Result::illegal(1);
    if (c.ITASK < 1 || c.ITASK > 5) return Result::illegal(2);
    if (c.ISTATE == 1) {
        // A new start invalidates the old history at once, even if the checks below reject the
        // call.
        S.INIT = 0;
        if (c.TOUT == c.T) {
            // Nothing to do; repeated, it means the caller is not advancing.
            if (++c.blk.NTREP >= TRIVIAL_LIMIT) platform::stop("APPARENT INFINITE LOOP IN LSODE", 0);
            return {1};
        }
    } else if (S.INIT == 0) {
        return Result::illegal(3);
    }
    if (c.ISTATE != 2) {
        // This sets the offsets that bind uses in both branches that follow.
        const Result r = c.check_inputs();
        if (r.istate != 0) return r;
        if (c.ISTATE == 1) return c.start_problem();
        c.resume_changed();
    } else {
        c.bind();
    }
    return c.resume();
}

}  // namespace

void LSODE(SolverClient& client, SolverBlock& blk, platform::Span1<float> Y, float& T, float TOUT, int ITOL,
           platform::Span1<const float> RTOL, platform::Span1<const float> ATOL, int ITASK, std::int16_t& ISTATE,
           int IOPT, platform::Span1<float> RWORK, int LRW, platform::Span1<std::int16_t> IWORK, int LIW, int MF,
           platform::Span1<float> PW) {
    SolverState& S = blk.state;
    Call c{client, blk, S, Y, T, TOUT, ITOL, RTOL, ATOL, ITASK, ISTATE, IOPT, RWORK, LRW, IWORK, LIW, MF, PW};
    // Any call other than a start with TOUT = T breaks the run of trivial calls.
    if (ISTATE != 1 || TOUT != T) blk.NTREP = 0;
    const Result r = run(c);
    // Codes start at 1, so -601 is the mildest illegal-input result, well apart from the
    // integration failures -1 to -6.
    if (r.istate <= -601) {
        if (blk.ILLIN == ILLEGAL_LIMIT) platform::stop("REPEATED OCCURRENCES OF ILLEGAL INPUT TO LSODE", 0);
        ++blk.ILLIN;
    } else {
        blk.ILLIN = 0;
    }
    ISTATE = static_cast<std::int16_t>(r.istate);
    // A trivial start (1) and illegal input are left out, so they do not overwrite the step data
    // of an earlier return.
    const bool integrated = r.istate == 2 || (r.istate < 0 && r.istate > -600);
    if (integrated) {
        RWORK(11) = S.HU;
        RWORK(12) = S.H;
        RWORK(13) = S.TN;
        IWORK(14) = saturate16(S.NQU);
        IWORK(15) = saturate16(S.NQ);
    }
    // The counters are reported after illegal input too; INT reads elements 11 and 13 for its
    // closing line.
    if (IWORK.size() >= 13) {
        IWORK(11) = saturate16(blk.NST);
        IWORK(12) = saturate16(blk.NFE);
        IWORK(13) = saturate16(blk.NJE);
    }
}

}  // namespace boxmodel
