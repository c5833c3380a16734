/*
 * Drives the fit as a state machine that is entered again after each pass over the runs, with
 * INDOPT telling which kind of pass has just ended. INTOPT completes the pass output, hands it to
 * the step for that kind of pass, then either prepares another pass or closes the fit. One base
 * pass comes first; an iteration is then NPAR derivative passes, each with one parameter moved,
 * followed by trial passes until an estimate is accepted. State is carried between calls in s.fit,
 * s.fitwork and the OPTDAT files.
 */
#include <cmath>

#include "boxmodel/fitting/intopt_parts.h"
#include "boxmodel/fitting/opt.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/linereader.h"

namespace boxmodel {

using namespace fit_detail;

namespace {

// The log is written before start_iteration, which adds DP(1) to P(1); in the other order the
// start line would show a moved value.
Next base_pass_done(BoxState& s) {
    s.run.LECHO = false;
    s.fit.CHISQR = chi_square(s);
    if (s.fit.CHISQR <= 0.0f) platform::stop("PGM ERR OR PERFICT INITIAL PARMS.");
    log_start(s);
    start_iteration(s);
    return Next::pass;
}

// With NPAR = 3, the end of pass 1 restores P(1), moves P(2) and asks for pass 2. The end of pass
// 3 restores P(3) and solves for a new estimate, as the output records then hold the base value
// and three moved ones.
Next derivative_pass_done(BoxState& s, int k) {
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    // Restored from the saved copy, since subtracting DP(k) again could leave a rounding error.
    w.P(k) = f.PSAVE;
    if (k < f.NPAR) {
        f.INDOPT = k + 1;
        f.PSAVE = w.P(k + 1);
        w.P(k + 1) = w.P(k + 1) + w.DP(k + 1);
        return Next::pass;
    }
    normal_equations(s);
    return marquardt_step(s);
}

// The stop tests of an accepted iteration, in their order. True: the fit ends.
bool fit_finished(BoxState& s) {
    static const platform::Layout maximum("(/,' MAXIMUM NUMBER OF ITERATIONS EXCEEDED.')");
    static const platform::Layout perfect("(/,' PERFECT FIT (CHISQR=0) OBTAINED.')");
    static const platform::Layout minimum("(/,' CHISQR LESS THAN MINIMUM SPECIFIED.')");
    static const platform::Layout factor("(/,' CHISQR CHANGED BY LESS THAN A FACTOR OF',F8.5)");
    const FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    // Reached after an accepted trial, so rejected estimates within an iteration do not count
    // towards MAXITR.
    if (f.ITER >= f.MAXITR) {
        platform::write(listing(s), maximum);
        w.outcome = "not completed.";
        return true;
    }
    w.outcome = "completed.";
    // Tested before the ratio below, which divides by CHISQR.
    if (f.CHISQR == 0.0f) {
        platform::write(listing(s), perfect);
        return true;
    }
    if (f.CHISQR <= f.MINCHI) {
        platform::write(listing(s), minimum);
        return true;
    }
    // With MINFAC = 1.0001, a fall from 2.0 to 1.9999 is a ratio of about 1.00005 and ends the
    // fit.
    if (f.CHISQ1 / f.CHISQR <= f.MINFAC) {
        platform::write(listing(s), factor, f.MINFAC);
        return true;
    }
    return false;
}

Next trial_pass_done(BoxState& s) {
    static const platform::Layout head(
        "(/,' ITERATION:',I4,', CHISQR =',1P,G13.4,', FLAMDA =',G12.3,/,/,'  PARM:   ',10(A10,2X))");
    static const platform::Layout values("(' VALUE: ',1P,10G12.3)");
    static const platform::Layout higher("(/,' EST NEW PARMS HAS HIGHER CHISQR.')");
    static const platform::Layout sigma("(' SIGMA: ',1P,10G12.3)");
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    const int n = f.NPAR;
    f.CHISQR = chi_square(s);
    platform::write(listing(s), head, f.ITER, f.CHISQR, f.FLAMDA, platform::values(w.NAME.data(), n));
    platform::write(listing(s), values, platform::values(w.P.data(), n));
    // An equal chi-square is accepted. On a rejection CHISQR returns to the base value, because
    // larger_lambda puts P back too, and ALPHA and BETA are used again without new derivative
    // passes.
    if (f.CHISQR > f.CHISQ1) {
        platform::write(listing(s), higher);
        f.CHISQR = f.CHISQ1;
        larger_lambda(s);
        return marquardt_step(s);
    }
    // A lambda that reached zero could never grow again on a rejected step.
    f.FLAMDA = std::fmax(f.FLAMDA / 10.0f, 1.0e-30f);
    for (int j = 1; j <= n; ++j) {
        // A still holds the inverse of the scaled matrix from marquardt_step, lambda included;
        // dividing by ALPHA(j, j) undoes the scaling. PLAST can hold the sigmas here because
        // marquardt_step refills it from P before the next estimate.
        const double inverse = w.A(j + (j - 1) * n);
        w.PLAST(j) = static_cast<float>(std::sqrt(std::fmax(inverse, 0.0) / w.ALPHA(j, j)));
    }
    platform::write(listing(s), sigma, platform::values(w.PLAST.data(), n));
    log_iteration(s);
    // Cleared after log_iteration has printed the flags. PPREV becomes the point an abort returns
    // to.
    for (int j = 1; j <= n; ++j) {
        w.FLAG(j) = ' ';
        w.PPREV(j) = w.P(j);
    }
    // The accepted trial's output is the next iteration's base (and the plot's).
    s.io.opt_out.close(platform::Disposition::keep);
    platform::rename_file(tmp_file(s, "OPTDAT2.TMP"), tmp_file(s, "OPTDAT1.TMP"));
    if (fit_finished(s)) return Next::end;
    start_iteration(s);
    return Next::pass;
}

void close_pass_files(BoxState& s) {
    s.io.opt_in.close(platform::Disposition::keep);
    s.io.opt_out.close(platform::Disposition::keep);
}

void end_fit(BoxState& s) {
    close_pass_files(s);
    s.fit.INDOPT = OPT_FINISHED;
    log_end(s);
}

// The parameter values every run block of the next pass includes, at full precision.
void write_parameter_file(BoxState& s) {
    // Nine significant digits are enough to bring a 32-bit float back unchanged.
    static const platform::Layout line("(A16,1P,E16.8)");
    platform::TextFile values;
    values.open(tmp_file(s, "INTOP2.TMP"), platform::FileStatus::scratch);
    for (int j = 1; j <= s.fit.NPAR; ++j) platform::write(values, line, s.fitwork.NAME(j), s.fitwork.P(j));
    values.close(platform::Disposition::keep);
}

void next_pass(BoxState& s) {
    static const platform::Layout aborted("(/,\" OPTIMIZATION ABORTED BY COMMAND FROM 'OPT.CMD'.\",/,' INDOPT =',I3)");
    static const platform::Layout parms("(' PARMS:',1P,5G12.4,:,/,(7X,5G12.4))");
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    // The abort is acted on here, after the finished pass has been evaluated, so a trial accepted
    // in the same call still counts.
    if (w.abort) {
        platform::write(listing(s), aborted, f.INDOPT);
        w.outcome = "aborted.";
        // No parameter stays moved by its step or at an untried estimate.
        for (int j = 1; j <= f.NPAR; ++j) w.P(j) = w.PPREV(j);
        end_fit(s);
        return;
    }
    f.IRUN = 0;
    const char* input = "OPTDAT0.TMP";
    const char* output = "OPTDAT1.TMP";
    if (f.INDOPT == OPT_TRIAL_PASS) {
        // The base values in OPTDAT1.TMP stay until the trial is accepted.
        output = "OPTDAT2.TMP";
    } else if (f.INDOPT > 0) {
        // Derivative passes swap the two files: pass 1 reads OPTDAT1 and writes OPTDAT2, pass 2
        // the reverse. Each pass can so add its model value to the records of the one before.
        input = f.INDOPT % 2 == 1 ? "OPTDAT1.TMP" : "OPTDAT2.TMP";
        output = f.INDOPT % 2 == 1 ? "OPTDAT2.TMP" : "OPTDAT1.TMP";
    }
    close_pass_files(s);
    s.io.opt_in.open(tmp_file(s, input), platform::FileStatus::existing, platform::FileAccess::read_only);
    s.io.opt_out.open(tmp_file(s, output), platform::FileStatus::scratch);
    // The recorder must not carry a record or a count over from the previous pass.
    w.have_record = false;
    w.remaining = 0;
    write_parameter_file(s);
    platform::write(console(s), parms, platform::values(w.P.data(), f.NPAR));
    s.io.input.LINE = tmp_file(s, "INTOPT.TMP");
    textinput::FILEIN(s.io.input, console(s));
    if (s.io.input.INSTAT != 0) platform::file_failure("open", tmp_file(s, "INTOPT.TMP"));
}

}  // namespace

void INTOPT(BoxState& s) {
    FitControlBlock& f = s.fit;
    // No pass has run yet, so there is no output to evaluate.
    if (f.INDOPT == OPT_BEFORE_FIRST) {
        f.INDOPT = OPT_BASE_PASS;
        next_pass(s);
        return;
    }
    // Must come before opt_in is closed and opt_out rewound: the evaluation reads total_records
    // records and ends the program if some are missing.
    pass_remaining_records(s);
    s.io.opt_in.close(platform::Disposition::keep);
    // Read before the evaluation, so that new limits already hold for the stop tests of this call.
    read_command_file(s);
    if (f.INDOPT <= OPT_FINISHED) platform::stop("ILLEGAL INDOPT ON CALL TO INTOPT");
    s.io.opt_out.rewind();
    Next next = Next::pass;
    if (f.INDOPT == OPT_BASE_PASS)
        next = base_pass_done(s);
    else if (f.INDOPT == OPT_TRIAL_PASS)
        next = trial_pass_done(s);
    else
        next = derivative_pass_done(s, f.INDOPT);
    if (next == Next::pass)
        next_pass(s);
    else
        end_fit(s);
}

}  // namespace boxmodel
