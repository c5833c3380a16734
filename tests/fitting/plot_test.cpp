// The plot-description file of a fit and the fit's status lines.
#include <string>

#include "boxmodel/fitting/opt.h"
#include "fit_harness.h"
#include "platform/string_records.h"

namespace fit_test {
namespace {

// The parameter types turn plain literals such as 1 into the int16_t and float fields of the
// record. OPTDAT1.TMP carries the model value as a sixth field after the weight.
void put(textinput::RecordFile& f, int16_t channel, int16_t species, float t, float obs, float w, float calc) {
    f.write(channel, species, t, obs, w, calc);
}

// The records hold no run number, so PLOT splits them by NPTRUN: the first 4 belong to run 1 and
// the next 1 to run 2. Each channel gives its measured points and then its fitted ones, and a
// channel without records gives no curve.
TEST_F(FitTest, PlotFileShowsMeasuredAndFittedCurvesPerChannel) {
    {
        textinput::RecordFile f;
        f.open("scratch/OPTDAT1.TMP", platform::FileStatus::unknown);
        put(f, 1, 1, 0.0f, 2.0f, 25.0f, 1.9f);
        put(f, 1, 1, 10.0f, 1.0f, 100.0f, 1.1f);
        put(f, 2, 2, 10.0f, 0.5f, 4.0f, 0.25f);
        put(f, 2, 2, 30.0f, 0.04f, 0.0f, 0.04f);  // weight 0: measured value as model value
        put(f, 2, 3, 5.0f, 1.0f, 4.0f, 1.5f);     // run 2 has no record of its channel 1
        f.close(platform::Disposition::keep);
    }
    s.fit.NRUN = 2;
    s.fit.NPTRUN(1) = 4;
    s.fit.NPTRUN(2) = 1;
    s.model.NCHRUN(1) = 2;
    s.model.NCHRUN(2) = 2;
    s.names.RUNLBL(1) = "RUN1";
    s.names.RUNLBL(2) = "R2";
    boxmodel::PLOT(s);
    EXPECT_EQ(read_text("TEST.SPL"),
              "#TITLE OPT TEST (03/05/94 (14:07))\r\n"
              "#XLABEL Time\r\n"
              "#YLABEL Conc\r\n"
              "#NOXLIM\r\n"
              "\r\n"
              "* RUN1 NO2             \r\n"
              "A RUN1 NO2             \r\n"
              "  0.000E+00  2.000E+00\r\n"
              "  1.000E+01  1.000E+00\r\n"
              "\r\n"
              "1 Fits\r\n"
              "  0.000E+00  1.900E+00\r\n"
              "  1.000E+01  1.100E+00\r\n"
              "\r\n"
              "* RUN1 O3              \r\n"
              "A RUN1 O3              \r\n"
              "  1.000E+01  5.000E-01\r\n"
              "  3.000E+01  4.000E-02\r\n"
              "\r\n"
              "1 Fits\r\n"
              "  1.000E+01  2.500E-01\r\n"
              "  3.000E+01  4.000E-02\r\n"
              "\r\n"
              "* R2 X               \r\n"
              "A R2 X               \r\n"
              "  5.000E+00  1.000E+00\r\n"
              "\r\n"
              "1 Fits\r\n"
              "  5.000E+00  1.500E+00\r\n");
    EXPECT_EQ(s.fit.IRUN, 2);
    EXPECT_EQ(listing_lines().back(), "File = TEST.SPL created.");
    EXPECT_EQ(console_lines().back(), "File = TEST.SPL created.");
}

// NCHRUN allows channels 1 and 2, so the record with channel 3 must stop the plot instead of being
// assigned to a curve.
TEST_F(FitTest, PlotStopsOnAChannelBeyondTheRunsChannels) {
    {
        textinput::RecordFile f;
        f.open("scratch/OPTDAT1.TMP", platform::FileStatus::unknown);
        put(f, 3, 1, 0.0f, 2.0f, 1.0f, 2.0f);
        f.close(platform::Disposition::keep);
    }
    s.fit.NRUN = 1;
    s.fit.NPTRUN(1) = 1;
    s.model.NCHRUN(1) = 2;
    EXPECT_EQ(stop_message([&] { boxmodel::PLOT(s); }), "PLOT ERROR:  J > NC");
}

// The first line carries the parameter count and chi-square. Names are cut or padded to 8 columns,
// and a column is kept for the sign so that 2.5 and -0.03 line up.
TEST_F(FitTest, StatusLinesGiveCountChiSquareAndValues) {
    s.fit.NPAR = 2;
    s.fit.CHISQR = 1.5e-3f;
    s.fitwork.NAME(1) = "AMPLITUDE-OF-X";
    s.fitwork.P(1) = 2.5f;
    s.fitwork.NAME(2) = "KDEC";
    s.fitwork.P(2) = -0.03f;
    platform::StringSink status;
    boxmodel::OPTEND(s, status);
    EXPECT_EQ(status.lines(), (std::vector<std::string>{"OPT OK   2   1.500E-03", "AMPLITUD  2.5000E+00", "KDEC     -3.0000E-02"}));
}

// A trial pass leaves model values that must not reach the plot once its parameters are rejected.
TEST_F(FitHarness, PlotAfterARejectedTrialShowsTheAcceptedValues) {
    ASSERT_EQ(optini("AMP 2.0 0.01\nKDEC 0.05 0.0005\n\nRUN1\nX\n" + data(2.5f, 0.03f, 0.0f, 3) + "\n*END\n"), "");
    // Adding 100 in trial passes puts the model far from the data, so the trial cannot lower
    // chi-square and is rejected.
    model_value = [](const Pass& p, float, float x) { return p.indopt == boxmodel::OPT_TRIAL_PASS ? x + 100.0f : x; };
    after_pass = [this](int) {
        // STOP is written during the first trial pass so that the fit ends after one iteration. It
        // could not be written before optini, which deletes log/OPT.CMD.
        if (passes.back().indopt == boxmodel::OPT_TRIAL_PASS) write_text("log/OPT.CMD", "STOP\n");
    };
    ASSERT_EQ(fit(), "");
    EXPECT_EQ(s.fit.ITER, 1);
    EXPECT_EQ(s.fitwork.P(1), 2.0f);
    boxmodel::PLOT(s);
    const auto lines = lines_of(read_text("TEST.SPL"));
    // 5 heading lines, 2 label lines, 3 measured points, a blank line, "1 Fits" and 3 fitted
    // points make 15, which puts the fitted values at 12 to 14.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[11], "1 Fits");
    // The base values 2 exp(-0.05 t) at t = 0, 10, 20, not the rejected trial's.
    EXPECT_EQ(lines[12], "  0.000E+00  2.000E+00");
    // 2 exp(-0.5) = 1.213, and 2 exp(-1) = 0.7358 on the next line.
    EXPECT_EQ(lines[13], "  1.000E+01  1.213E+00");
    EXPECT_EQ(lines[14], "  2.000E+01  7.358E-01");
}

}  // namespace
}  // namespace fit_test
