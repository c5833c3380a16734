// The Levenberg-Marquardt step against a harness that integrates
// X = AMP * exp(-KDEC * t) from the parameters each pass hands over.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "boxmodel/fitting/opt.h"
#include "fit_harness.h"
#include "platform/string_records.h"

namespace fit_test {
namespace {

// Builds a fit definition for one run by plain concatenation, so `controls` and `amp_line` must
// each bring their own newline. KDEC starts at 0.05 with step 0.0005 and no limits; the blank line
// after it closes the parameters. `channel` is the text from data(): a count line, the times and
// the values.
std::string definition(const std::string& controls, const std::string& amp_line, const std::string& channel) {
    return controls + amp_line + "KDEC 0.05 0.0005\n\nRUN1\nX\n" + channel + "\nX 0\n*END\n";
}

TEST_F(FitHarness, RecoversAmplitudeAndRateConstant) {
    // The numbers after AMP are start value, step, largest and smallest value. The data are the
    // model itself at 2.5 and 0.03 for t = 0 to 100, so an exact solution exists, and the
    // tolerances below are one part in a thousand of each value.
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01 10 0.1\n", data(2.5f, 0.03f, 0.0f, 11))), "");
    ASSERT_EQ(fit(), "");
    EXPECT_NEAR(s.fitwork.P(1), 2.5f, 2.5e-3f);
    EXPECT_NEAR(s.fitwork.P(2), 0.03f, 3e-5f);
    const auto log = log_lines();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.back(), std::string(79, '-'));
    // With two parameters the closing block of the log is three lines: the outcome with AMP, a
    // line for KDEC, and the rule of dashes. The outcome is therefore third from the end; another
    // parameter would move it.
    EXPECT_EQ(log[log.size() - 3].substr(0, 27), " TEST     completed.      [");
    // Base pass, then per iteration one pass per parameter and the trials.
    ASSERT_GE(passes.size(), 4u);
    EXPECT_EQ(passes[0].indopt, boxmodel::OPT_BASE_PASS);
    EXPECT_EQ(passes[1].indopt, 1);
    EXPECT_EQ(passes[2].indopt, 2);
    EXPECT_EQ(passes[3].indopt, boxmodel::OPT_TRIAL_PASS);
    // A derivative pass moves its own parameter by exactly its step.
    EXPECT_EQ(passes[1].amp, 2.0f + 0.01f);
    // Exact comparison works because the value lines carry nine significant digits, enough to
    // bring a float back unchanged. With fewer digits the step read back by the harness would
    // differ from the one the fit divides by.
    EXPECT_EQ(passes[1].kdec, 0.05f);
    EXPECT_EQ(passes[2].amp, 2.0f);
    EXPECT_EQ(passes[2].kdec, 0.05f + 0.0005f);

    platform::StringSink status;
    boxmodel::OPTEND(s, status);
    // One status record for the fit as a whole and one for each of the two parameters.
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status.records()[0].substr(0, 10), "OPT OK   2");
    EXPECT_EQ(status.records()[1].substr(0, 8), "AMP     ");
    EXPECT_EQ(status.records()[2].substr(0, 8), "KDEC    ");
}

TEST_F(FitHarness, ChiSquareIsTheMeanOverWeightedPointsAndStartsTheLog) {
    // Every point 0.5 above the start model, weight 1: chi-square 0.25.
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.0f, 0.05f, 0.5f, 11))), "");
    // The first call prepares the base pass, run_pass integrates it, and the second call evaluates
    // it and sets up the first derivative pass. Chi-square is 11 * 0.5 * 0.5 / 11 = 0.25; dividing
    // by points less parameters (9) would give about 0.306.
    boxmodel::INTOPT(s);
    run_pass();
    boxmodel::INTOPT(s);
    EXPECT_NEAR(s.fit.CHISQR, 0.25f, 1e-5f);
    EXPECT_EQ(s.fit.CHISQ1, s.fit.CHISQR);
    // The base pass is logged as iteration 0, but by the time INTOPT returns the counter already
    // stands at 1 for the iteration whose derivatives come next.
    EXPECT_EQ(s.fit.ITER, 1);
    EXPECT_EQ(s.fit.INDOPT, 1);
    EXPECT_FALSE(s.run.LECHO);
    // A blank line sets the fit's lines apart from what the log holds already.
    const std::vector<std::string> start = {
        "",
        " ITER   CHISQR     FLAMDA   TRIES  PARAMETER          VALUE      SSQDeriv",
        "",
        "    0   0.250     1.000E-03        AMP                2.000    ",
        "                                   KDEC              5.0000E-02",
    };
    EXPECT_EQ(log_lines(), start);
    const auto shown = console_lines();
    // The console shows the same text as the log without its first column, hence one blank less at
    // the start of each line.
    EXPECT_TRUE(contains(shown, "   0   0.250     1.000E-03        AMP                2.000    "));
    EXPECT_TRUE(contains(shown, "                                  KDEC              5.0000E-02"));
    // The first derivative pass gets AMP moved by its step, at full precision.
    EXPECT_EQ(read_text("scratch/INTOP2.TMP"), "AMP               2.00999999E+00\r\nKDEC              5.00000007E-02\r\n");
}

TEST_F(FitHarness, AcceptedStepDividesLambdaAndRejectedStepMultipliesIt) {
    ASSERT_EQ(optini(definition("*MAXITR 1\n", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 11))), "");
    // The first trial comes out far off: rejected; the second is integrated honestly.
    int trials = 0;
    // `trials` counts finished trial passes. It is raised in after_pass, once the whole pass has
    // been integrated, so every point of the first trial gets the 100 added and its chi-square is
    // near 10000, while later trials are left alone.
    model_value = [&trials](const Pass& p, float, float x) {
        return p.indopt == boxmodel::OPT_TRIAL_PASS && trials == 0 ? x + 100.0f : x;
    };
    after_pass = [&](int) {
        if (passes.back().indopt == boxmodel::OPT_TRIAL_PASS) ++trials;
    };
    ASSERT_EQ(fit(), "");
    // At least the forced rejection and one accepted trial. The upper limit keeps the count to one
    // digit, which the check of the log's four-character TRIES column below relies on.
    ASSERT_GE(trials, 2);
    ASSERT_LE(trials, 9);
    const auto listed = listing_lines();
    EXPECT_TRUE(contains(listed, " EST NEW PARMS HAS HIGHER CHISQR."));
    EXPECT_TRUE(contains(listed, " TRY AGAIN WITH FLAMDA =   1.000E-02"));
    EXPECT_TRUE(contains(listed, " MAXIMUM NUMBER OF ITERATIONS EXCEEDED."));
    // x 10 after each rejection, / 10 on acceptance.
    EXPECT_EQ(s.fit.TRIES, trials);
    // Of the trials, all but the last were rejected, giving trials - 1 factors of 10 and one
    // division by 10. With two trials lambda goes 0.001, 0.01, 0.001, so the exponent is 0.
    EXPECT_FLOAT_EQ(s.fit.FLAMDA, 0.001f * std::pow(10.0f, static_cast<float>(trials - 2)));
    const auto log = log_lines();
    ASSERT_GE(log.size(), 10u);
    EXPECT_EQ(log[0], "");
    EXPECT_EQ(log[5], "");
    EXPECT_EQ(log[6].substr(0, 5), "    1");
    EXPECT_EQ(log[6].substr(27, 4), "   " + std::to_string(trials));
    EXPECT_EQ(log[log.size() - 3].substr(0, 24), " TEST     not completed.");
}

// Dividing lambda on acceptance stops at a small positive floor, so the
// matrix keeps its damping and a later rejection can still grow it.
TEST_F(FitHarness, AcceptedStepNeverTakesLambdaBelowItsFloor) {
    // Started close to the data, the undamped step is taken at the first trial.
    ASSERT_EQ(optini(definition("*MAXITR 1\n*FLAMDA 1E-35\n", "AMP 2.0 0.01\n", data(2.05f, 0.049f, 0.0f, 11))), "");
    // The floor does not apply to the value given in the input: 1E-35 is kept until a step is
    // accepted. Added to 1 in float it vanishes, so the first step is in effect undamped.
    EXPECT_FLOAT_EQ(s.fit.FLAMDA, 1.0e-35f);
    ASSERT_EQ(fit(), "");
    EXPECT_TRUE(contains(listing_lines(), " MAXIMUM NUMBER OF ITERATIONS EXCEEDED."));
    // One trial means no rejection multiplied lambda. The 1E-30 below thus comes from the
    // acceptance alone, which would otherwise have left 1E-36.
    EXPECT_EQ(s.fit.TRIES, 1);
    EXPECT_EQ(s.fit.FLAMDA, 1.0e-30f);
}

TEST_F(FitHarness, EstimateOutOfRangeIsNeverIntegrated) {
    // The limits are 2.2 and 1.5, but the data were made with 2.5, so the fit is drawn beyond the
    // largest value and has to turn estimates down.
    ASSERT_EQ(optini(definition("*MAXITR 4\n", "AMP 2.0 0.01 2.2 1.5\n", data(2.5f, 0.03f, 0.0f, 11))), "");
    ASSERT_EQ(fit(), "");
    for (const Pass& p : passes) {
        // The limits are checked for estimates alone, and those are integrated in trial passes.
        // Base and derivative passes are left out, as a derivative pass sets a parameter one step
        // off its current value.
        if (p.indopt != boxmodel::OPT_TRIAL_PASS) continue;
        EXPECT_LE(p.amp, 2.2f);
        EXPECT_GE(p.amp, 1.5f);
    }
    const auto listed = listing_lines();
    // Shows that an estimate really was turned down; without this the loop above could pass with
    // no estimate ever leaving the range.
    EXPECT_TRUE(contains(listed, " ESTIMATED PARMS, GIVEN BELOW, OUT OF RANGE."));
    // The log marks the parameter that went above its largest value.
    bool flagged = false;
    for (const auto& l : log_lines())
        if (l.size() > 20 && l.find("AMP") != std::string::npos && l.back() == '+') flagged = true;
    EXPECT_TRUE(flagged);
}

// One row for the order of the stop tests. `what` becomes part of the test name, so it must be
// unique and hold just letters, digits and underscores. `listed` is a whole listing line,
// `outcome` a fixed-width piece of the log.
struct StopCase {
    const char* what;
    std::string controls;
    float offset;          // data above the true model: 0 lets the fit be exact
    bool exact_trial;      // the trial pass returns the measured values
    const char* listed;
    const char* outcome;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StopCase. Failure messages then show the row's name instead of the raw bytes of the struct.
void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class StopTest : public FitHarness, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, FirstTestThatHoldsEndsTheFit) {
    const StopCase& c = GetParam();
    ASSERT_EQ(optini(definition(c.controls, "AMP 2.0 0.01\n", data(2.5f, 0.03f, c.offset, 11))), "");
    if (c.exact_trial) {
        // `rec` is the data record in hand, the one the next OPTSV1 call will compare with C(3).
        // Returning its value makes each difference zero, so the trial's chi-square is exactly 0,
        // which rounding would not guarantee for a model near the data.
        model_value = [this](const Pass& p, float, float x) {
            return p.indopt == boxmodel::OPT_TRIAL_PASS ? s.fitwork.rec.value : x;
        };
    }
    ASSERT_EQ(fit(), "");
    EXPECT_EQ(s.fit.ITER, 1);
    EXPECT_TRUE(contains(listing_lines(), c.listed));
    const auto log = log_lines();
    ASSERT_GE(log.size(), 3u);
    // The name field takes the first 10 columns and the outcome the next 14. "not completed."
    // fills them; "completed." needs four trailing blanks in the table.
    EXPECT_EQ(log[log.size() - 3].substr(10, 14), c.outcome);
}

// The rows are set up so that more than one stop test can hold at once, and the listed message
// tells which came first. In the first row chi-square is 0 and below 1E30, yet the iteration limit
// wins. A factor of 1E30 is too wide for its print field, which is why the last message ends in
// asterisks.
INSTANTIATE_TEST_SUITE_P(
    Fit, StopTest,
    ::testing::Values(
        StopCase{"iterations_before_all", "*MAXITR 1\n*MINCHI 1E30\n*MINFAC 1E30\n", 0.0f, true,
                 " MAXIMUM NUMBER OF ITERATIONS EXCEEDED.", "not completed."},
        StopCase{"perfect_before_minimum", "*MINFAC 1E30\n", 0.0f, true, " PERFECT FIT (CHISQR=0) OBTAINED.", "completed.    "},
        StopCase{"minimum_before_factor", "*MINCHI 1E30\n*MINFAC 1E30\n", 0.0f, false,
                 " CHISQR LESS THAN MINIMUM SPECIFIED.", "completed.    "},
        StopCase{"factor", "*MINFAC 1E30\n", 0.0f, false, " CHISQR CHANGED BY LESS THAN A FACTOR OF********",
                 "completed.    "}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FitHarness, CommandFileStopEndsTheFitWithTheBestValues) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 11))), "");
    after_pass = [this](int n) {
        // Written after the base pass and AMP's derivative pass, so the next INTOPT call finds it.
        // The leading blank line must be passed over before STOP is seen.
        if (n == 2) write_text("log/OPT.CMD", "\nSTOP\n");
    };
    ASSERT_EQ(fit(), "");
    // The command file is used up when read; left in place, it would act again on a later call.
    EXPECT_FALSE(std::filesystem::exists("log/OPT.CMD"));
    EXPECT_EQ(passes.size(), 2u);  // the base pass and the first derivative pass
    // No parameter is left moved by its step.
    EXPECT_EQ(s.fitwork.P(1), 2.0f);
    EXPECT_EQ(s.fitwork.P(2), 0.05f);
    EXPECT_TRUE(contains(console_lines(), "OPTIMIZATION WILL BE ABORTED."));
    const auto listed = listing_lines();
    EXPECT_TRUE(contains(listed, " OPTIMIZATION ABORTED BY COMMAND FROM 'OPT.CMD'."));
    // KDEC's derivative pass was next when the command was read, so INDOPT is 2 although that pass
    // was never integrated.
    EXPECT_TRUE(contains(listed, " INDOPT =  2"));
    const auto log = log_lines();
    ASSERT_GE(log.size(), 4u);
    // The date and time come from the fixture's fixed clock. The ten characters from column 44 are
    // copied from the line itself, so they are not checked, but they hold the place of the columns
    // after them: 44 + 10 + 4 blanks puts AMP at column 58, right above KDEC.
    EXPECT_EQ(log[log.size() - 3],
              " TEST     aborted.        [03/05/94 (14:07)]" + log[log.size() - 3].substr(44, 10) +
                  "    AMP        2.000    ");
    EXPECT_EQ(log[log.size() - 2], std::string(58, ' ') + "KDEC      5.0000E-02");
}

TEST_F(FitHarness, CommandFileSetsControlsAsGiven) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 11))), "");
    after_pass = [this](int n) {
        // Two good lines, then a value that is no number, then an unknown word. Each bad line is
        // reported and skipped, and reading goes on: SPEED is still reported after MINCHI has
        // failed. MAXITR 1 also brings the fit to an early end.
        if (n == 1) write_text("log/OPT.CMD", "MINFAC 0.5\nMAXITR 1\nMINCHI x\nSPEED 3\n");
    };
    ASSERT_EQ(fit(), "");
    EXPECT_EQ(s.fit.MINFAC, 0.5f);  // below 1 and kept
    EXPECT_EQ(s.fit.MAXITR, 1);
    EXPECT_EQ(s.fit.ITER, 1);
    const auto shown = console_lines();
    EXPECT_TRUE(contains(shown, "NEW MINFAC =   0.500    "));
    EXPECT_TRUE(contains(shown, "NEW MAXITR =   1"));
    EXPECT_TRUE(contains(shown, "ERROR IN DECODING OPT.CMD LINE.  IGNORED"));
    EXPECT_TRUE(contains(shown, "UNRECOGNIZED INPUT IN OPT.CMD.  IGNORED"));
    EXPECT_TRUE(contains(listing_lines(), " NEW MINFAC =   0.500    "));
}

TEST_F(FitHarness, ShowFitListsThePointsAndTheDerivatives) {
    // Data 0.5 above the start model at t = 0, 10, 20.
    ASSERT_EQ(optini(definition("*SHOWFIT\n", "AMP 2.0 0.01\n", data(2.0f, 0.05f, 0.5f, 3))), "");
    // Three passes: the base pass and one derivative pass for each of the two parameters.
    for (int pass = 0; pass < 3; ++pass) {
        boxmodel::INTOPT(s);
        run_pass();
    }
    boxmodel::INTOPT(s);  // after the last derivative pass: the normal equations
    const auto listed = listing_lines();
    // Gives the index of a line, or the size of the listing when it is absent, so the ASSERT_LT
    // checks mean "found" and must come before any indexing from the result.
    const auto at = [&listed](const std::string& line) {
        return std::find(listed.begin(), listed.end(), line) - listed.begin();
    };
    const long points = at(" ITERATION   0:");
    ASSERT_LT(points, static_cast<long>(listed.size()));
    ASSERT_GE(points, 1);
    EXPECT_EQ(listed[points - 1], "");
    EXPECT_EQ(listed[points + 1], "");
    EXPECT_EQ(listed[points + 2], "          TIME        OBS         CALC        DIFF");
    // The difference is observed less calculated: 2.50 - 2.00 = 0.500.
    EXPECT_EQ(listed[points + 3], "     1    0.00        2.50        2.00       0.500    ");
    const long derivatives = at(" ITERATION   1 DERIVATIVES:");
    ASSERT_LT(derivatives, static_cast<long>(listed.size()));
    EXPECT_EQ(listed[derivatives - 1], "");
    EXPECT_EQ(listed[derivatives + 1], "");
    EXPECT_EQ(listed[derivatives + 2], "         AMP         KDEC        ");
    // d/dAMP of AMP exp(-KDEC t) at t = 0 is 1, d/dKDEC is 0.
    EXPECT_EQ(listed[derivatives + 3], "     1    1.00        0.00    ");
    // The rows for the three points stand at +3 to +5, so the listing must reach at least that
    // far.
    EXPECT_LT(derivatives + 5, static_cast<long>(listed.size()));
}

TEST_F(FitHarness, ParameterTheDataDoNotSeeStopsTheFitNamingIt) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 11))), "");
    // The decay is fixed at 0.05 whatever KDEC the pass carries. Moving KDEC by its step gives the
    // same values as the base pass, hence a zero derivative, while AMP still has an effect.
    model_value = [](const Pass& p, float t, float) { return p.amp * std::exp(-0.05f * t); };
    EXPECT_EQ(fit(), "OPT FAILED.  ZERO DERIVATIVE FOR PARAMETER KDEC");
}

TEST_F(FitHarness, SolverFailureGivesTheRemainingPointsWeightZero) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 4))), "");
    boxmodel::INTOPT(s);
    // The base pass integrates to its second data time, then the solver fails.
    s.run.T0 = 0.0f;
    // Plays integrate() by hand, as a failure has to be put in midway. OPTSAV starts the run, and
    // each OPTSV1 call takes C(3) for the time in TPRN and moves TPRN on: 0 to 10, then 10 to 20.
    boxmodel::OPTSAV(s);
    s.run.LABORT = false;
    s.model.TPRN = 0.0f;
    for (int i = 0; i < 2; ++i) {
        s.model.C(3) = 7.0f;
        boxmodel::OPTSV1(s);
    }
    EXPECT_EQ(s.model.TPRN, 20.0f);
    s.run.LABORT = true;
    // With LABORT set, this one call deals with both remaining points, t = 20 and 30, and moves
    // TPRN past TEND so that an integration loop would stop.
    boxmodel::OPTSV1(s);
    EXPECT_GT(s.model.TPRN, s.run.TEND);  // the integration ends
    EXPECT_TRUE(contains(listing_lines(), "    2 DATA VALUES GIVEN WEIGHT OF 0 FOR THIS STEP"));
    // The output file is still open for writing here; it is closed and kept so that the records
    // can be read back through a second RecordFile.
    s.io.opt_out.close(platform::Disposition::keep);
    textinput::RecordFile out;
    out.open("scratch/OPTDAT1.TMP", platform::FileStatus::existing, platform::FileAccess::read_only);
    boxmodel::FitDataRecord r;
    std::vector<std::pair<float, float>> weight_and_model;
    while (out.read_or_end(r.channel, r.species, r.time, r.value, r.weight, r.model(1)))
        weight_and_model.emplace_back(r.weight, r.model(1) - r.value);
    ASSERT_EQ(weight_and_model.size(), 4u);
    EXPECT_EQ(weight_and_model[0].first, 1.0f);
    EXPECT_EQ(weight_and_model[1].first, 1.0f);
    // A point given up has its measured value stored as the model value, so its difference is 0 as
    // well as its weight, even though C(3) still holds 7.
    EXPECT_EQ(weight_and_model[2], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(weight_and_model[3], std::make_pair(0.0f, 0.0f));
}

TEST_F(FitHarness, DataTimeBeforeTheStartStopsTheProgram) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 4))), "");
    // integrate() copies this to T0, while the data start at t = 0, a time the integration can no
    // longer reach.
    t0 = 5.0f;
    EXPECT_EQ(fit(), "PGM ER:  PRNT TOO BIG IN PRNTC");
}

enum class Arrange { exact_start, worse_trials };

// One way for a fit to stop the program. `data_amp` sets how far the data lie from the start
// model, and `arrange` chooses how the model values are replaced.
struct FatalCase {
    const char* what;
    std::string amp_line;
    float data_amp;
    Arrange arrange;
    const char* stop;
};

void PrintTo(const FatalCase& c, std::ostream* os) { *os << c.what; }

class FatalFit : public FitHarness, public ::testing::WithParamInterface<FatalCase> {};

TEST_P(FatalFit, StopsTheProgramWithItsMessage) {
    const FatalCase& c = GetParam();
    ASSERT_EQ(optini(definition("", c.amp_line, data(c.data_amp, 0.03f, 0.0f, 4))), "");
    switch (c.arrange) {
        case Arrange::exact_start:
            // Applies to every pass, the base pass included, so chi-square is 0 before any step
            // has been tried.
            model_value = [this](const Pass&, float, float) { return s.fitwork.rec.value; };
            break;
        case Arrange::worse_trials:
            // The start model misses the data by at most about 1000, while a trial shifted by
            // 10000 misses by far more, so each one is rejected. From 0.001, ten rejections bring
            // lambda to 1E7, where neighbouring floats are 1 apart and 0.1 is lost.
            model_value = [](const Pass& p, float, float x) {
                return p.indopt == boxmodel::OPT_TRIAL_PASS ? x + 1.0e4f : x;
            };
            break;
    }
    EXPECT_EQ(fit(), c.stop);
}

INSTANTIATE_TEST_SUITE_P(
    Fit, FatalFit,
    ::testing::Values(
        FatalCase{"start_values_fit_exactly", "AMP 2.0 0.01\n", 2.5f, Arrange::exact_start,
                  "PGM ERR OR PERFICT INITIAL PARMS."},
        // Every trial far worse: lambda grows until adding 0.1 no longer changes it.
        FatalCase{"every_trial_worse", "AMP 2.0 1E-6\n", 1000.0f, Arrange::worse_trials,
                  "OPT FAILED.  FLAMDA TOO LARGE."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(FitHarness, MissingLogIsReportedOnTheConsole) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 4))), "");
    // Removed after OPTINI has succeeded, so the failure arises when INTOPT goes to write the log.
    std::filesystem::remove("TEST.LOG");
    EXPECT_EQ(fit(), "OPTIMIZATION ABORTED.");
    bool shown = false;
    for (const auto& l : console_lines())
        if (l.find("PROBLEM OPENING OPT .LOG FILE.") != std::string::npos) shown = true;
    EXPECT_TRUE(shown);
}

TEST_F(FitHarness, FitWithoutAWeightedPointStops) {
    ASSERT_EQ(optini(definition("", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 4))), "");
    boxmodel::INTOPT(s);
    // The base pass fails at its first output time: every point gets weight 0.
    s.run.T0 = 0.0f;
    boxmodel::OPTSAV(s);
    s.model.TPRN = 0.0f;
    // Set before the first output, so not even the point at t = 0 is taken. With all four weights
    // 0 there is nothing to average, and the next INTOPT stops instead of dividing by zero.
    s.run.LABORT = true;
    boxmodel::OPTSV1(s);
    EXPECT_TRUE(contains(listing_lines(), "    4 DATA VALUES GIVEN WEIGHT OF 0 FOR THIS STEP"));
    EXPECT_EQ(stop_message([&] { boxmodel::INTOPT(s); }), "OPT FAILED.  NO DATA TO CALCULATE CHISQR.");
}

TEST_F(FitHarness, IntoptAfterTheEndOfTheFitStops) {
    ASSERT_EQ(optini(definition("*MAXITR 1\n", "AMP 2.0 0.01\n", data(2.5f, 0.03f, 0.0f, 4))), "");
    ASSERT_EQ(fit(), "");
    ASSERT_EQ(s.fit.INDOPT, boxmodel::OPT_FINISHED);
    // A finished fit is not started again by another call; the driver has to leave its loop at
    // OPT_FINISHED, as fit() does.
    EXPECT_EQ(stop_message([&] { boxmodel::INTOPT(s); }), "ILLEGAL INDOPT ON CALL TO INTOPT");
}

TEST_F(FitHarness, RecordsARunLeftUnreadGoOnWithWeightZero) {
    // Written out here because definition() makes a single run. Run 1 has data at t = 0, 10 and
    // 20, run 2 at 0 and 10, and a blank line parts them.
    ASSERT_EQ(optini("AMP 2.0 0.01\n\nRUN1\nX\n" + data(2.0f, 0.05f, 0.0f, 3) + "\nX 0\n\nRUN2\nX\n" +
                     data(2.0f, 0.05f, 0.0f, 2) + "\nX 0\n*END\n"),
              "");
    boxmodel::INTOPT(s);
    // Run 1 reaches its first data time only; run 2 starts.
    s.run.LABORT = false;
    boxmodel::OPTSAV(s);
    s.model.TPRN = 0.0f;
    // Equal to the data value at t = 0 (amplitude 2, no offset), so the first record below has
    // weight 1 and a difference of exactly 0.
    s.model.C(3) = 2.0f;
    boxmodel::OPTSV1(s);
    ASSERT_EQ(s.model.TPRN, 10.0f);
    // Starting run 2 first writes out run 1's records for t = 10 and 20 with weight 0. If they
    // were dropped or left unread, run 2 would be compared with run 1's data.
    boxmodel::OPTSAV(s);
    EXPECT_TRUE(contains(listing_lines(), "    2 DATA VALUES FROM PREVIOUS RUN GIVEN WEIGHT OF 0"));
    EXPECT_EQ(s.fit.IRUN, 2);
    EXPECT_EQ(s.fitwork.rec.time, 0.0f);  // run 2's first record in hand
    s.io.opt_out.close(platform::Disposition::keep);
    textinput::RecordFile out;
    out.open("scratch/OPTDAT1.TMP", platform::FileStatus::existing, platform::FileAccess::read_only);
    boxmodel::FitDataRecord r;
    std::vector<std::pair<float, float>> weight_and_model;
    while (out.read_or_end(r.channel, r.species, r.time, r.value, r.weight, r.model(1)))
        weight_and_model.emplace_back(r.weight, r.model(1) - r.value);
    // Run 1's three records; run 2's first has been read but not yet written.
    ASSERT_EQ(weight_and_model.size(), 3u);
    EXPECT_EQ(weight_and_model[0], std::make_pair(1.0f, 0.0f));
    EXPECT_EQ(weight_and_model[1], std::make_pair(0.0f, 0.0f));
    EXPECT_EQ(weight_and_model[2], std::make_pair(0.0f, 0.0f));
}

}  // namespace
}  // namespace fit_test
