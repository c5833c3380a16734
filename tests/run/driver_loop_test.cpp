// The run loop with doubles for the calculation reader, storage, integration
// and fitting: the order of the calls, the stop on input errors, model
// sections after ".END", the end of the input, solver failures and the
// fitting passes; with INTEND's status file and counter at the end.
#include <deque>

#include "boxmodel/run/intend.h"
#include "boxmodel/run/run_loop.h"
#include "boxmodel/run/run_steps.h"
#include "driver_fixture.h"
#include "textinput/helpers_time.h"

namespace {

using drivertest::DriverTest;
using drivertest::ending_of;
using drivertest::file_lines;

// What one call of the calculation reader reports.
struct Block {
    int errors = 0;
    bool store = false;
    bool varyco = false;
    bool new_section = false;
    bool fails = false;  // the integration of this block fails
    bool reads = false;  // reads one input line (the end of the input ends the run)
};

struct FakeSteps final : boxmodel::RunSteps {
    std::deque<Block> blocks;
    std::vector<std::string> calls;
    int passes_to_finish = 0;  // fitting: INTOPT calls until the fit is finished
    bool fails_next = false;
    bool opens_vco = false;           // RDVCO leaves the piece file VCO.TMP open
    platform::FixedClock* clock = nullptr;  // moved on by each integration when set
    long int_hundredths = 0;
    std::vector<bool> vco_at_rdckc;   // VCO.TMP on disk at each RDCKC call

    void RDCKC(boxmodel::BoxState& s) override {
        calls.push_back("RDCKC");
        vco_at_rdckc.push_back(std::filesystem::exists("VCO.TMP"));
        if (blocks.empty()) {
            s.run.LEOF = true;
            return;
        }
        const Block b = blocks.front();
        blocks.pop_front();
        if (b.reads) {
            textinput::INBUF(s.io.input, *s.io.console, "", 0);
            if (s.io.input.INSTAT == 2) {
                s.run.LEOF = true;
                return;
            }
        }
        s.run.NERR += b.errors;
        s.run.LSTORE = b.store;
        s.run.LRDVCO = b.varyco;
        s.run.LNEWMOD = b.new_section;
        fails_next = b.fails;
    }
    void STOREC(boxmodel::BoxState& s) override {
        calls.push_back("STOREC");
        s.run.CALCNO = ++s.run.NCALC;
    }
    void RDVCO(boxmodel::BoxState& s) override {
        calls.push_back("RDVCO");
        if (!opens_vco) return;
        s.io.vco.open("VCO.TMP", platform::FileStatus::scratch);
        s.model.NVC = 1;
    }
    void INTPRP(boxmodel::BoxState&) override { calls.push_back("INTPRP"); }
    void INT(boxmodel::BoxState& s) override {
        calls.push_back("INT");
        if (clock) clock->advance(int_hundredths);
        s.run.LABORT = fails_next;
    }
    void OPTINI(boxmodel::BoxState&) override { calls.push_back("OPTINI"); }
    void INTOPT(boxmodel::BoxState& s) override {
        calls.push_back("INTOPT");
        ++s.fit.ITER;
        if (--passes_to_finish <= 0) s.fit.INDOPT = boxmodel::OPT_FINISHED;
    }
    void PLOT(boxmodel::BoxState&) override { calls.push_back("PLOT"); }
    void OPTEND(boxmodel::BoxState&, platform::RecordSink& status) override { status.put_record("OPT OK   1"); }
};

class LoopTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        s().driver.steps = &steps;
        s().io.listing_file.open("RUN5.OUT", platform::FileStatus::unknown);
        s().io.listing = &s().io.listing_file;
        s().driver.clock_at_start = textinput::SECNDS(clock, 0.0f);
    }
    static std::string section(const std::string& options = "") { return "A PLAIN RUN\n" + options + ".\n"; }
    void run(const std::string& input) {
        input_from(input);
        end = ending_of([&] { boxmodel::run_model_input(s()); });
    }
    std::vector<std::string> status() const { return file_lines("STATUS.TMP"); }
    std::vector<std::string> calls_of(const std::string& name) const {
        std::vector<std::string> c;
        for (const auto& x : steps.calls)
            if (x == name) c.push_back(x);
        return c;
    }

    FakeSteps steps;
    drivertest::Ending end;
};

TEST_F(LoopTest, CallsInOrderAndStatusOk) {
    steps.blocks = {{0, true, true}, {0, false, false}};
    run(section("SAVE\n"));
    EXPECT_FALSE(end.stopped) << end.message;
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"RDCKC", "STOREC", "RDVCO", "INTPRP", "INT", "RDCKC", "INTPRP",
                                                     "INT", "RDCKC"}));
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
    EXPECT_EQ(s().driver.calculations, 2);
    // LECHO on: the listing is kept and ends with the summary line.
    const auto out = file_lines("RUN5.OUT");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), " INT RUN5     :   2 CALCS.  INT, TOT TIMES =   0.00,   0.00");
    EXPECT_NE(drivertest::slurp("RUN5.OUT").find(" CALC NO.    1 STORED."), std::string::npos);
    // The counter is rewritten with the last number.
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    1"});
    EXPECT_NE(console_out.str().find("File = RUN5.OUT created."), std::string::npos);
}

TEST_F(LoopTest, InputErrorStopsBeforeTheBadBlock) {
    steps.blocks = {{0}, {1}, {0}};
    run(section());
    EXPECT_EQ(calls_of("INT").size(), 1u);
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_TRUE(std::filesystem::exists("RUN5.OUT"));
    EXPECT_NE(console_out.str().find("INTMAIN:   1 INPUT ERRORS OCCURRED"), std::string::npos);
    EXPECT_NE(console_out.str().find("CALCULATION ABORTED"), std::string::npos);
}

// A run stopped after a block that copied a ".VARYCO" text leaves no VCO.TMP
// behind once the status file is written.
TEST_F(LoopTest, StoppedRunDeletesAnUnbuiltVaryingCoefficientText) {
    s().io.vco_text.open("VCO.TMP", platform::FileStatus::scratch);
    steps.blocks = {{1, false, true}};
    run(section());
    EXPECT_TRUE(calls_of("RDVCO").empty());
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_FALSE(s().io.vco_text.is_open());
    EXPECT_FALSE(std::filesystem::exists("VCO.TMP"));
}

TEST_F(LoopTest, OptionErrorCountsWithTheFirstBlock) {
    steps.blocks = {{0}, {0}};
    run(section("FOO\n"));
    EXPECT_TRUE(calls_of("INT").empty());
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
}

TEST_F(LoopTest, ErrokRunsEveryCalculationButReportsTheErrors) {
    steps.blocks = {{0}, {2}, {0, false, true}};
    s().run.LSTOPERR = false;
    run(section("ERROK\n"));
    EXPECT_EQ(calls_of("INT").size(), 3u);
    EXPECT_EQ(calls_of("RDVCO").size(), 1u);
    EXPECT_EQ(s().run.NERRT, 2);
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
}

TEST_F(LoopTest, EarlierSolverFailureIsNotHiddenByALaterSuccess) {
    steps.blocks = {{0, true, false, false, true}, {0, true}};
    run(section("SAVE\n"));
    EXPECT_EQ(calls_of("INT").size(), 2u);
    EXPECT_FALSE(s().run.LABORT);
    EXPECT_EQ(status(), std::vector<std::string>{"ABORTED -- SOLVER PROBLEM (?)"});
    // The counter follows the last integration's LABORT; the listing is kept.
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    2"});
    EXPECT_TRUE(std::filesystem::exists("RUN5.OUT"));
}

TEST_F(LoopTest, FailedLastIntegrationKeepsItsNumberAndTheQuietListing) {
    write_file("CALC.PRM", "   41\r\n");
    steps.blocks = {{0, true, false, false, true}};
    run(section("SAVE\nNOOUT\n"));
    EXPECT_EQ(status(), std::vector<std::string>{"ABORTED -- SOLVER PROBLEM (?)"});
    // The failed calculation's number (1, as the test's STOREC gives it) stays counted.
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    1"});
    EXPECT_TRUE(std::filesystem::exists("RUN5.OUT"));
}

TEST_F(LoopTest, QuietRunDeletesItsListingUnlessErrorsOccurred) {
    steps.blocks = {{0}};
    run(section("NOOUT\n"));
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
    EXPECT_FALSE(std::filesystem::exists("RUN5.OUT"));
    EXPECT_EQ(console_out.str().find("RUN5.OUT created"), std::string::npos);
}

TEST_F(LoopTest, QuietRunWithAnErrorKeepsItsListing) {
    steps.blocks = {{1}};
    run(section("NOOUT\n"));
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
    EXPECT_TRUE(std::filesystem::exists("RUN5.OUT"));
}

TEST_F(LoopTest, SecondSectionAfterEndStartsWithDefaultOptions) {
    steps.blocks = {{0}, {0, false, false, true}, {0}};
    run(section("EPS 1E-6\nNOSHOWT\n") + section("CMIN 0.5\n"));
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(calls_of("INT").size(), 2u);
    EXPECT_EQ(s().run.EPS, 1e-4f);
    EXPECT_EQ(s().run.CMIN, 0.5f);
    EXPECT_TRUE(s().run.SHOWT);
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
}

// The varying coefficients of one model section do not outlive it.
TEST_F(LoopTest, NewSectionDeletesThePiecesOfThePreviousOne) {
    steps.opens_vco = true;
    steps.blocks = {{0, false, true}, {0, false, false, true}, {0}, {0}};
    run(section() + section());
    EXPECT_FALSE(end.stopped) << end.message;
    EXPECT_EQ(steps.vco_at_rdckc, (std::vector<bool>{false, true, false, false, false}));
    EXPECT_FALSE(s().io.vco.is_open());
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
}

TEST_F(LoopTest, InputEndingAfterATrailingEndIsANormalEndOfRun) {
    write_file("CALC.PRM", "    7\r\n");
    steps.blocks = {{0, true}, {0, false, false, true}};
    run(section("SAVE\n"));
    EXPECT_FALSE(end.stopped) << end.status;
    EXPECT_EQ(calls_of("INT").size(), 1u);
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"    1"});
    EXPECT_EQ(file_lines("RUN5.OUT").back(), " INT RUN5     :   1 CALCS.  INT, TOT TIMES =   0.00,   0.00");
}

// Blank lines after the last ".END" are no section; a blank line followed by
// more input is a section with a blank title, the next line its first option.
TEST_F(LoopTest, BlankLinesAfterTheLastEndAreNoSection) {
    steps.blocks = {{0, true}, {0, false, false, true}};
    run(section("SAVE\n") + "\n\n");
    EXPECT_FALSE(end.stopped) << end.status;
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
}

TEST_F(LoopTest, BlankHeaderBeforeMoreInputIsASection) {
    steps.blocks = {{0, false, false, true}, {0}};
    run(section() + "\n\nEPS 1E-5\n.\n");
    EXPECT_FALSE(end.stopped) << end.status;
    EXPECT_EQ(calls_of("INT").size(), 1u);
    EXPECT_FLOAT_EQ(s().run.EPS, 1e-5f);
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
}

TEST_F(LoopTest, InputEndingBeforeTheFirstHeaderIsStatus2) {
    run("");
    EXPECT_TRUE(end.stopped);
    EXPECT_EQ(end.status, 2);
    EXPECT_FALSE(std::filesystem::exists("STATUS.TMP"));
    run("HEADER ONLY\nEPS 1E-5\n");
    EXPECT_EQ(end.status, 2);
    EXPECT_FALSE(std::filesystem::exists("STATUS.TMP"));
}

TEST_F(LoopTest, TruncatedInputCountsAnError) {
    // An include that cannot be opened ends the input in failure.
    Block reading;
    reading.reads = true;
    steps.blocks = {{0}, reading};
    write_file("part.INT", "@missing.INT\n");
    run(section() + "@part.INT\n");
    EXPECT_FALSE(end.stopped);
    EXPECT_EQ(calls_of("INT").size(), 1u);
    EXPECT_EQ(s().run.NERRT, 1);
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
}

TEST_F(LoopTest, EndOfFileOnlyInputIsFinal) {
    Block reading;
    reading.reads = true;
    steps.blocks = {{0}, reading, reading};
    console_in.str("KEYBOARD LINE\n");
    run(section());
    EXPECT_EQ(status(), std::vector<std::string>{"INT OK"});
    // The keyboard was never read after the file ended.
    EXPECT_EQ(console_in.tellg(), 0);
}

TEST_F(LoopTest, ShowtOffWritesTheOverwritingConsoleSummary) {
    steps.blocks = {{0, true}, {0}};
    run(section("NOSHOWT\nSAVE\n"));
    EXPECT_NE(console_out.str().find("INT RUN5:   2 Calcs.  Last #   1.  T(int)=   0.00, T(tot)=   0.00 min."),
              std::string::npos)
        << console_out.str();
}

TEST_F(LoopTest, RunWithoutStoringLeavesTheCounterAlone) {
    write_file("CALC.PRM", "   12\r\n");
    steps.blocks = {{0}};
    run(section("NOSHOWT\n"));
    EXPECT_EQ(file_lines("CALC.PRM"), std::vector<std::string>{"   12"});
    EXPECT_NE(console_out.str().find("INT RUN5:   1 Calcs.  T(int)=   0.00, T(tot)=   0.00 min."), std::string::npos) << console_out.str();
}

// A run that passes midnight: two integrations of a minute each, from
// 23:58:30 to 00:00:30, take two minutes of integration and of the run.
TEST_F(LoopTest, TimesStayPositiveAcrossMidnight) {
    clock.set(platform::DateTime{1994, 6, 30, 23, 58, 30, 0});
    s().driver.clock_at_start = textinput::SECNDS(clock, 0.0f);
    steps.clock = &clock;
    steps.int_hundredths = 6000;
    steps.blocks = {{0}, {0}};
    run(section("NOSHOWT\n"));
    EXPECT_EQ(clock.time.day, 1);
    EXPECT_EQ(file_lines("RUN5.OUT").back(), " INT RUN5     :   2 CALCS.  INT, TOT TIMES =   2.00,   2.00");
    EXPECT_NE(console_out.str().find("INT RUN5:   2 Calcs.  T(int)=   2.00, T(tot)=   2.00 min."), std::string::npos)
        << console_out.str();
}

TEST_F(LoopTest, FitRepeatsPassesUntilFinished) {
    steps.passes_to_finish = 3;
    // Each pass is one block ended by ".END" (the fit's own input in the real program).
    steps.blocks = {{0, false, false, true}, {0, false, false, true}, {0, false, false, true}};
    run("OPT RUN\nTITLE OF THE FIT\n.\n");
    EXPECT_FALSE(end.stopped) << end.message;
    EXPECT_EQ(calls_of("INTOPT").size(), 3u);
    EXPECT_EQ(calls_of("PLOT").size(), 1u);
    EXPECT_EQ(calls_of("OPTINI").size(), 1u);
    EXPECT_EQ(status(), std::vector<std::string>{"OPT OK   1"});
    EXPECT_NE(console_out.str().find("  3 ITERATIONS IN OPTIMIZATION."), std::string::npos);
    // The fit's log was named after the input.
    EXPECT_TRUE(std::filesystem::exists("RUN5.LOG"));
}

TEST_F(LoopTest, UnfinishedFitIsNotOk) {
    steps.passes_to_finish = 5;
    steps.blocks = {{0, false, false, true}};
    run("OPTIMUM CASE\nTITLE\n.\n");
    EXPECT_TRUE(s().run.LOPT);
    EXPECT_TRUE(calls_of("PLOT").empty());
    EXPECT_EQ(status(), std::vector<std::string>{"INT INPUT ERROR"});
}

TEST_F(LoopTest, WritcoWritesTheFinalCoefficients) {
    steps.blocks = {{0}};
    run(section("WRITCO\n"));
    const auto v = file_lines("VARYCO.TMP");
    ASSERT_EQ(v.size(), 12u);
    EXPECT_EQ(v[0], "DILUT       0.000    ");
    EXPECT_NE(console_out.str().find("File = VARYCO.TMP written with v.coef values."), std::string::npos);
}

}  // namespace
