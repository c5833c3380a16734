/*
 * Turns the derivative passes into a new parameter estimate. normal_equations builds ALPHA and
 * BETA once per iteration; marquardt_step solves them with the current lambda and may run again on
 * the same arrays after a rejected trial. larger_lambda is the shared way back from a bad
 * estimate, and start_iteration sets the baseline and the first moved parameter. Sums and scale
 * factors are formed in double, while the stored arrays are float.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "boxmodel/fitting/intopt_parts.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/vertx.h"

namespace boxmodel::fit_detail {

namespace {

// Converting a double beyond the float range is undefined, so the value is limited first.
float clamped(double x) { return static_cast<float>(std::clamp(x, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX))); }

void list_arrays(BoxState& s) {
    static const platform::Layout names("(/,' OPTIMIZATION ARRAYS:',/,/,' ALPHA:',9X,10(A10,2X),:,/,(16X,(A10,2X)))");
    static const platform::Layout row("(' ',A10,2X,1P,10G12.3,:,/,(13X,10G12.3))");
    static const platform::Layout beta("(/,' BETA:',7X,1P,10G12.3,:,/,(13X,10G12.3))");
    static const platform::Layout ssqd("(/,' SSQDERIV',3X,1P,10G12.3,:,/,(13X,10G12.3))");
    const int n = s.fit.NPAR;
    FitWorkBlock& w = s.fitwork;
    platform::write(listing(s), names, platform::values(w.NAME.data(), n));
    // Only the lower triangle of ALPHA is filled, so row j is copied out to its diagonal as one
    // contiguous run.
    platform::Array1<float, MAXFPAR> lower{};
    for (int j = 1; j <= n; ++j) {
        for (int l = 1; l <= j; ++l) lower(l) = w.ALPHA(j, l);
        platform::write(listing(s), row, w.NAME(j), platform::values(lower.data(), j));
    }
    platform::write(listing(s), beta, platform::values(w.BETA.data(), n));
    platform::write(listing(s), ssqd, platform::values(w.SSQD.data(), n));
}

}  // namespace

// Each record holds the base value in model(1) and the value with parameter j moved in model(j +
// 1). For DP = 0.5, model values 10 and 11, a measured 12 and weight 1, the derivative and the
// residual are both 2, which adds 4 to ALPHA and 4 to BETA.
void normal_equations(BoxState& s) {
    static const platform::Layout head("(/,' ITERATION',I4,' DERIVATIVES:',/,/,1X,8X,10(A10,2X))");
    static const platform::Layout point("(' ',I5,1P,10G12.3,:,/,(6X,10G12.3))");
    const int n = s.fit.NPAR;
    FitWorkBlock& w = s.fitwork;
    const bool table = s.fit.LOPTPR;
    if (table) platform::write(listing(s), head, s.fit.ITER, platform::values(w.NAME.data(), n));
    platform::Array2<double, MAXFPAR, MAXFPAR> alpha{};
    platform::Array1<double, MAXFPAR> beta{};
    platform::Array1<float, MAXFPAR> d{};
    FitDataRecord r;
    const int records = total_records(s);
    for (int i = 1; i <= records; ++i) {
        read_record(s.io.opt_out, r, n + 1);
        for (int j = 1; j <= n; ++j) d(j) = clamped((static_cast<double>(r.model(j + 1)) - r.model(1)) / w.DP(j));
        if (table) platform::write(listing(s), point, r.channel, platform::values(d.data(), n));
        if (r.weight == 0.0f) continue;
        const double residual = static_cast<double>(r.value) - r.model(1);
        for (int j = 1; j <= n; ++j) {
            beta(j) += r.weight * residual * d(j);
            for (int l = 1; l <= j; ++l) alpha(j, l) += static_cast<double>(r.weight) * d(j) * d(l);
        }
    }
    for (int j = 1; j <= n; ++j) {
        w.BETA(j) = clamped(beta(j));
        for (int l = 1; l <= j; ++l) w.ALPHA(j, l) = clamped(alpha(j, l));
        // The derivative's size relative to the data: ALPHA(j, j) = 4 with SUMWY2 = 144 gives
        // about 0.167. With no weighted sum to compare with, it is set to 0.
        w.SSQD(j) = w.SUMWY2 > 0.0f ? static_cast<float>(std::sqrt(static_cast<double>(w.ALPHA(j, j)) / w.SUMWY2)) : 0.0f;
    }
    list_arrays(s);
    // Checked after the listing, so the arrays can still be seen when the program stops.
    // marquardt_step divides by the square root of these diagonals.
    for (int j = 1; j <= n; ++j) {
        // The step is scaled by the derivative's size: a parameter the data do not see cannot be fitted.
        if (w.ALPHA(j, j) == 0.0f) platform::stop("OPT FAILED.  ZERO DERIVATIVE FOR PARAMETER " + std::string(w.NAME(j).trimmed()));
    }
}

// Scales ALPHA to a unit diagonal, adds lambda to it, inverts, and undoes the scaling in the step.
// With one parameter, ALPHA = BETA = 4 and a tiny lambda, the step is about 4 / sqrt(4 * 4) = 1.
// The loop is left with a trial pass, with the end of the fit, or by the stop in larger_lambda.
Next marquardt_step(BoxState& s) {
    static const platform::Layout small(
        "(/,' OPTIMIZATION TERMINATED BECAUSE CHANGE IN ALL',/,' PARMS LESS THAN CHANGE USED TO CALCULATE DERIVATIVES.')");
    static const platform::Layout range_head(
        "(/,' ESTIMATED PARMS, GIVEN BELOW, OUT OF RANGE.',/,/,1X,16X,'EST. VALUE    MINIMUM     MAXIMUM    ')");
    static const platform::Layout range_row("(' ',1P,A16,3G12.3)");
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    const int n = f.NPAR;
    for (;;) {
        // Saved before P is overwritten, as larger_lambda restores P from here.
        for (int j = 1; j <= n; ++j) w.PLAST(j) = w.P(j);
        // A is packed as n by n, not by its full capacity; trial_pass_done finds the diagonal with
        // the same index rule.
        const auto a = [&w, n](int j, int l) -> float& { return w.A(j + (l - 1) * n); };
        for (int j = 1; j <= n; ++j) {
            a(j, j) = 1.0f + f.FLAMDA;
            for (int l = 1; l < j; ++l) {
                const double scale = std::sqrt(static_cast<double>(w.ALPHA(j, j)) * w.ALPHA(l, l));
                a(j, l) = a(l, j) = static_cast<float>(w.ALPHA(j, l) / scale);
            }
        }
        // A matrix that rounding has made singular gets a larger lambda like a bad estimate.
        if (!textinput::VERTX(static_cast<int16_t>(n), platform::Span1<float>(w.A.data(), n * n))) {
            larger_lambda(s);
            continue;
        }
        bool small_change = true;
        for (int j = 1; j <= n; ++j) {
            double delta = 0.0;
            for (int l = 1; l <= n; ++l)
                delta += a(j, l) * static_cast<double>(w.BETA(l)) / std::sqrt(static_cast<double>(w.ALPHA(j, j)) * w.ALPHA(l, l));
            w.P(j) = clamped(w.PLAST(j) + delta);
            // Written as a negated comparison so that a NaN step does not count as small. DP may
            // be negative, hence the absolute values.
            if (!(std::fabs(delta) < std::fabs(w.DP(j)))) small_change = false;
        }
        if (small_change) {
            platform::write(listing(s), small);
            w.outcome = "completed.";
            return Next::end;
        }
        bool out_of_range = false;
        for (int j = 1; j <= n; ++j) {
            // The flags stay set through later tries, so the log line of the accepted iteration
            // shows which limit was met on the way.
            if (w.P(j) < w.PMIN(j)) w.FLAG(j) = '-';
            if (w.P(j) > w.PMAX(j)) w.FLAG(j) = '+';
            if (w.P(j) < w.PMIN(j) || w.P(j) > w.PMAX(j)) out_of_range = true;
        }
        if (!out_of_range) {
            f.INDOPT = OPT_TRIAL_PASS;
            return Next::pass;
        }
        platform::write(listing(s), range_head);
        for (int j = 1; j <= n; ++j) platform::write(listing(s), range_row, w.NAME(j), w.P(j), w.PMIN(j), w.PMAX(j));
        larger_lambda(s);
    }
}

void larger_lambda(BoxState& s) {
    static const platform::Layout again("(/,' TRY AGAIN WITH FLAMDA =',1P,G12.3)");
    FitControlBlock& f = s.fit;
    f.FLAMDA *= 10.0f;
    ++f.TRIES;
    platform::write(listing(s), again, f.FLAMDA);
    // Once adding 0.1 no longer changes the float, at about 2.1e6, the loop gives up. From 0.001,
    // ten raises in a row reach 1e7 and stop.
    const float bigger = f.FLAMDA + 0.1f;
    if (bigger == f.FLAMDA) platform::stop("OPT FAILED.  FLAMDA TOO LARGE.");
    for (int j = 1; j <= f.NPAR; ++j) s.fitwork.P(j) = s.fitwork.PLAST(j);
}

// CHISQ1 becomes the value a trial has to match or beat. P(1) is saved before it is moved, and
// derivative_pass_done carries on from there with the other parameters.
void start_iteration(BoxState& s) {
    static const platform::Layout head(
        "(/,1X,/,/,1X,27('-'),' I T E R A T I O N',I5,' ',27('-'),/,/,' INITIAL CHISQR =',1P,G12.4,/,/,1X)");
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    ++f.ITER;
    f.TRIES = 1;
    f.CHISQ1 = f.CHISQR;
    platform::write(listing(s), head, f.ITER, f.CHISQR);
    f.INDOPT = 1;
    f.PSAVE = w.P(1);
    w.P(1) = w.P(1) + w.DP(1);
}

}  // namespace boxmodel::fit_detail
