// The fit set-up: controls and their bounds, parameters, weights, the data
// records of OPTDAT0.TMP, the run blocks of INTOPT.TMP, and the refusals.
#include <cstdint>
#include <string>
#include <vector>

#include "fit_fixture.h"

namespace fit_test {
namespace {

using boxmodel::FitDataRecord;

// The field order follows the read order in data_records and also fixes the order of the brace
// initialisers in the expected table.
struct Rec {
    int16_t channel, species;
    float time, value, weight;
};

// Reads a whole file of data records. The types and order of the arguments must match the record
// layout, two int16_t and then three floats. The loop ends when read_or_end gives false at the end
// of the file.
std::vector<Rec> data_records(const std::string& name) {
    textinput::RecordFile f;
    f.open(name, platform::FileStatus::existing, platform::FileAccess::read_only);
    std::vector<Rec> v;
    Rec r{};
    while (f.read_or_end(r.channel, r.species, r.time, r.value, r.weight)) v.push_back(r);
    f.close(platform::Disposition::keep);
    return v;
}

const std::string long_line = "X 1.0E-3 " + std::string(90, 'x') + " end";

// A parameter line gives name, value, step, largest and smallest value; four blank columns end the
// parameters, while KDEC, indented by two, still counts. Each run has a label, its channels, a
// blank line, then the lines for its run block. A channel gives its species, then point count,
// FRCUNC, SENS and an optional channel weight, then all times before all values. For NO2 the times
// are therefore 0, 10, 20 and the values 2.0, 1.0, 0.5, although 20 and 2.0 share a line.
const std::string definition =
    "*MAXITR 7\n"
    "*FLAMDA 0\n"
    "*MINFAC 0.5\n"
    "*MINCHI -1\n"
    "AMP, 2.0, 0, 5, 0.1\n"
    "  KDEC 0.05 0.001\n"
    "    this text right of four blank columns ends the parameters\n"
    "RUN1\n"
    "NO2\n"
    "3 0.1 0\n"
    "0 10\n"
    "20 2.0 1.0\n"
    "0.5 these words after the last value are dropped\n"
    "O3\n"
    "2 0 0.5\n"
    "10 30 1 2\n"
    "\n"
    "NO2 0.1\n"
    ".TEMP 300\n"
    "\n"
    "RUN2\n"
    "X\n"
    "1,0,0,4\n"
    "5 1\n"
    "\n" +
    long_line + "\n"
    "*END\n";

TEST_F(FitTest, SetUpWritesTheDataRecordsAndTheRunBlocks) {
    ASSERT_EQ(optini(definition), "");
    ASSERT_FALSE(s.run.LABORT);
    const auto& f = s.fit;
    const auto& w = s.fitwork;
    EXPECT_EQ(f.MAXITR, 7);
    EXPECT_EQ(f.FLAMDA, 10.0f);  // 0 becomes 10
    EXPECT_EQ(f.MINFAC, 1.0f);   // below 1 becomes 1
    EXPECT_EQ(f.MINCHI, 0.0f);   // negative becomes 0
    ASSERT_EQ(f.NPAR, 2);
    EXPECT_EQ(w.NAME(1), "AMP");
    EXPECT_EQ(w.NAME(2), "KDEC");
    EXPECT_EQ(w.P(1), 2.0f);
    EXPECT_EQ(w.DP(1), 0.005f * 2.0f);  // step 0: half a percent of the value
    EXPECT_EQ(w.PMAX(1), 5.0f);
    EXPECT_EQ(w.PMIN(1), 0.1f);
    EXPECT_EQ(w.DP(2), 0.001f);
    EXPECT_EQ(w.PMAX(2), 1.0e38f);  // no largest value
    EXPECT_EQ(w.PMIN(2), 0.0f);
    EXPECT_EQ(f.NRUN, 2);
    EXPECT_EQ(s.names.RUNLBL(1), "RUN1");
    EXPECT_EQ(s.names.RUNLBL(2), "RUN2");
    EXPECT_EQ(s.model.NCHRUN(1), 2);
    EXPECT_EQ(s.model.NCHRUN(2), 1);
    // Points are counted over all channels of the run: 3 for NO2 plus 2 for O3.
    EXPECT_EQ(f.NPTRUN(1), 5);
    EXPECT_EQ(f.NPTRUN(2), 1);
    EXPECT_EQ(f.ITER, 0);
    EXPECT_EQ(f.INDOPT, 0);
    EXPECT_FALSE(s.run.LSTORE);

    // NO2: 1/(0.1 y)^2; O3: 1/0.5^2; X: SENS 1, scaled to its channel weight 4.
    const std::vector<Rec> expected = {
        {1, 1, 0.0f, 2.0f, 25.0f}, {1, 1, 10.0f, 1.0f, 100.0f}, {2, 2, 10.0f, 1.0f, 4.0f},
        {1, 1, 20.0f, 0.5f, 400.0f}, {2, 2, 30.0f, 2.0f, 4.0f}, {1, 3, 5.0f, 1.0f, 4.0f},
    };
    // Within a run the channels are merged by time, and at an equal time the lower channel comes
    // first, as at 10 with NO2 and O3. The next run starts over, so the time falls from 30 to 5
    // between the runs.
    const auto got = data_records("scratch/OPTDAT0.TMP");
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].channel, expected[i].channel);
        EXPECT_EQ(got[i].species, expected[i].species);
        EXPECT_EQ(got[i].time, expected[i].time);
        EXPECT_EQ(got[i].value, expected[i].value);
        // The tolerance is relative because the weights span 4 to 400 and 0.1 has no exact float
        // form.
        EXPECT_NEAR(got[i].weight, expected[i].weight, 1e-5 * expected[i].weight);
    }
    // Sum of weight times value squared over both runs: NO2 gives 25*4 + 100*1 + 400*0.25 = 300,
    // O3 gives 4*1 + 4*4 = 20 and X gives 4*1 = 4.
    EXPECT_NEAR(w.SUMWY2, 324.0f, 1e-3f);

    // A line of more than 80 characters stays one line.
    EXPECT_EQ(read_text("scratch/INTOPT.TMP"),
              ".SETDEF\r\nNO2 0.1\r\n.TEMP 300\r\n@scratch/INTOP2.TMP\r\n.INT\r\n" + long_line +
                  "\r\n@scratch/INTOP2.TMP\r\n.INT\r\n.END\r\n");
}

// Compares the top of the listing through the first channel, one later channel line, and the end.
// The parameter table prints minimum before maximum, the reverse of the input order, and shows the
// derived step of AMP, 0.005 * 2.0 = 1.000E-02.
TEST_F(FitTest, SetUpListsControlsParametersChannelsAndPoints) {
    ASSERT_EQ(optini(definition), "");
    const std::vector<std::string> expected = {
        "",
        " NONLINEAR OPTIMIZATION",
        "",
        " MAXIMUM NUMBER OF ITERATIONS =    7",
        "",
        " INITIAL FLAMDA =   10.00    ",
        "",
        " MINIMUM FACTOR FOR CHISQR CHANGE =  1.000000",
        "",
        " MINIMUM CHISQR =    0.00    ",
        "",
        "                 INIT. VALUE   MINIMUM     MAXIMUM     F. FOR DERIV",
        " AMP                 2.00       0.100        5.00       1.000E-02",
        " KDEC               5.000E-02    0.00       1.000E+38   1.000E-03",
        "",
        " ",
        "",
        " RUN  1 LABEL = 'RUN1    '",
        "",
        " CHANNEL = 'NO2             ', FRCUNC =   0.100    , SENS =    0.00    , CHN WT =    0.00    ",
        "     TIME       VALUE        WEIGHT",
        "     0.00        2.00        25.0    ",
        "     10.0        1.00        100.    ",
        "     20.0       0.500        400.    ",
    };
    const auto got = listing_lines();
    ASSERT_GE(got.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i;
    // X shows SENS as it was given, 0, and not the 1 that its weight is worked out from.
    EXPECT_TRUE(contains(got, " CHANNEL = 'X               ', FRCUNC =    0.00    , SENS =    0.00    , CHN WT =    4.00    "));
    const std::vector<std::string> tail = {"", " Sum (wt*y^2) =   3.240E+02", "", "", "",
                                           " INTEGRATIONS WITH INITIAL PARAMETERS FOLLOW:", "", " "};
    ASSERT_GE(got.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(got.end() - static_cast<long>(tail.size()), got.end()), tail);
}

// A leftover log/OPT.CMD holding STOP would end the new fit early, so the set-up has to delete it
// along with the old scratch files.
TEST_F(FitTest, SetUpRemovesOldScratchFilesAndTheCommandFile) {
    for (const char* name : {"scratch/OPTDAT1.TMP", "scratch/OPTDAT2.TMP", "scratch/INTOP2.TMP", "log/OPT.CMD"})
        write_text(name, "old");
    write_text("OPT.CMD", "STOP\n");  // not where the fit reads it: left alone
    ASSERT_EQ(optini(definition), "");
    for (const char* name : {"scratch/OPTDAT1.TMP", "scratch/OPTDAT2.TMP", "scratch/INTOP2.TMP", "log/OPT.CMD"})
        EXPECT_FALSE(std::filesystem::exists(name)) << name;
    EXPECT_TRUE(std::filesystem::exists("OPT.CMD"));
}

// The values given here for MINFAC and MINCHI lie within bounds and must pass through unchanged.
// *MAXITR is left out on purpose of the input, which shows its default of 100.
TEST_F(FitTest, ControlsKeepTheirValuesWithinBounds) {
    ASSERT_EQ(optini("*FLAMDA -1\n*MINFAC 2.5\n*MINCHI 0.3\n*SHOWFIT\nAMP 1\n\nR\nX\n1 0 1\n0 1\n\n*END\n"), "");
    EXPECT_EQ(s.fit.FLAMDA, 10.0f);  // a negative lambda counts as 0
    EXPECT_EQ(s.fit.MINFAC, 2.5f);
    EXPECT_EQ(s.fit.MINCHI, 0.3f);
    EXPECT_TRUE(s.fit.LOPTPR);
    EXPECT_EQ(s.fit.MAXITR, 100);
}

// The limit on times applies to distinct times in a run, not to points: 2 channels of 80 points
// make 160 records but only 80 times. The first two records share a time and differ in channel,
// which shows the merge. One more distinct time is refused in the "times" case below.
TEST_F(FitTest, TwoChannelsAtEightyCommonTimesCountEachTimeOnce) {
    std::string times, values;
    for (int i = 0; i < 80; ++i) {
        times += std::to_string(i) + " ";
        values += "1 ";
    }
    const std::string channel = "80 0 1\n" + times + "\n" + values + "\n";
    ASSERT_EQ(optini("AMP 1\n\nR\nNO2\n" + channel + "O3\n" + channel + "\n*END\n"), "");
    EXPECT_EQ(s.fit.NPTRUN(1), 160);
    const auto got = data_records("scratch/OPTDAT0.TMP");
    ASSERT_EQ(got.size(), 160u);
    EXPECT_EQ(got[0].channel, 1);
    EXPECT_EQ(got[1].channel, 2);
    EXPECT_EQ(got[1].time, got[0].time);
}

// An input that the set-up refuses, with the last console lines it must leave; what serves as the
// test name.
struct Refusal {
    const char* what;
    std::string text;
    std::vector<std::string> console;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Refusal.
// Failures then show the case name.
void PrintTo(const Refusal& r, std::ostream* os) { *os << r.what; }

class RefusedDefinition : public FitTest, public ::testing::WithParamInterface<Refusal> {};

// A refusal returns normally, with no stop text, and reports through LABORT and the console. Only
// the last lines are compared, and the size check keeps the iterator from moving before the start
// of the vector.
TEST_P(RefusedDefinition, SetsLabortWithItsMessage) {
    ASSERT_EQ(optini(GetParam().text), "");
    EXPECT_TRUE(s.run.LABORT);
    const auto lines = console_lines();
    ASSERT_GE(lines.size(), GetParam().console.size());
    EXPECT_EQ(std::vector<std::string>(lines.end() - static_cast<long>(GetParam().console.size()), lines.end()),
              GetParam().console);
}

// A complete run with one channel of two points, times 0 and 10, values 1 and 1. It lets the
// parameter cases reach their own message instead of running into the end of the input.
const std::string run_x = "R\nX\n2 0 1\n0 10 1 1\n\n";

// The inputs break off soon after the faulty line, so each message must come before the end of
// input is reached. In "infinite_weight" the second value is 0 with FRCUNC 0.1 and SENS 0, so the
// weight would be 1/(0.1*0)^2. In "values_missing" three values are due and "1 1" gives two. The
// what strings become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Fit, RefusedDefinition,
    ::testing::Values(
        Refusal{"eof_in_parameters", "AMP 1\n", {"<EOF> ON OPT INPUT STREAM"}},
        Refusal{"bad_value", "AMP 1x\n", {"OPT: ERROR DECODING INIT. PARMS."}},
        Refusal{"bad_control", "*MAXITR many\n", {"OPT: ERROR DECODING INIT. PARMS."}},
        Refusal{"value_and_step_zero", "AMP 0 0 7\n", {"OPT: DPARMS, PARM, AND PMAX ALL 0"}},
        Refusal{"unknown_parameter", "FOO 1\n\n" + run_x, {"Parameter = FOO not a value of the model."}},
        Refusal{"no_parameters", "\n" + run_x, {"OPT: NO PARAMETERS TO FIT."}},
        Refusal{"eof_at_run_label", "AMP 1\n\n", {"<EOF> OR ERROR IN READING DATA TO FIT.", "Last record = "}},
        Refusal{"no_points", "AMP 1\n\nR\nX\n0 0 1\n", {"<EOF> OR ERROR IN READING DATA TO FIT.", "Last record = 0 0 1"}},
        Refusal{"bad_parameters", "AMP 1\n\nR\nX\n2 a 1\n", {"<EOF> OR ERROR IN READING DATA TO FIT.", "Last record = 2 a 1"}},
        Refusal{"values_missing", "AMP 1\n\nR\nX\n3 0 1\n0 1 2\n1 1\n",
                {"<EOF> OR ERROR IN READING DATA TO FIT.", "Last record = 1 1"}},
        Refusal{"bad_value_in_list", "AMP 1\n\nR\nX\n2 0 1\n0 1\n1 q\n",
                {"<EOF> OR ERROR IN READING DATA TO FIT.", "Last record = 1 q"}},
        Refusal{"channel_not_on_model", "AMP 1\n\nR\nZZZ\n1 0 1\n0 1\n", {"Channel = ZZZ              not on model."}},
        Refusal{"infinite_weight", "AMP 1\n\nR\nX\n2 0.1 0\n0 1 1 0\n",
                {"Channel = X                has a point of infinite weight (value 0 and SENS 0)."}},
        Refusal{"channel_weight_over_zero_values", "AMP 1\n\nR\nX\n2 0 1 5\n0 1 0 0\n",
                {"Channel = X                has a channel weight but all its values are 0."}},
        Refusal{"times_out_of_order", "AMP 1\n\nR\nX\n3 0 1\n0 20 10 1 1 1\n",
                {"Channel = X                has its times out of order."}},
        Refusal{"integration_in_run_lines", "AMP 1\n\nR\nX\n1 0 1\n0 1\n\nNO2 1\n.INTAPND\n",
                {"OPT: .INT OR .END IN THE LINES OF A RUN.", "Last record = .INTAPND"}},
        Refusal{"section_end_in_run_lines", "AMP 1\n\nR\nX\n1 0 1\n0 1\n\n.END\n",
                {"OPT: .INT OR .END IN THE LINES OF A RUN.", "Last record = .END"}},
        Refusal{"eof_in_run_lines", "AMP 1\n\nR\nX\n1 0 1\n0 1\n\nNO2 1\n",
                {"OPT: end of input before *END in file = TEST.INT"}}),
    [](const auto& info) { return std::string(info.param.what); });

// An input that passes a fixed capacity or has no channels; stop is the exact text that optini
// must return.
struct Limit {
    const char* what;
    std::string text;
    const char* stop;
};

void PrintTo(const Limit& l, std::ostream* os) { *os << l.what; }

class DefinitionBeyondLimit : public FitTest, public ::testing::WithParamInterface<Limit> {};

// Unlike a refusal, which returns an empty string and sets LABORT, these inputs end in a stop
// whose text optini hands back.
TEST_P(DefinitionBeyondLimit, StopsNamingTheLimit) { EXPECT_EQ(optini(GetParam().text), GetParam().stop); }

std::string many(const std::string& item, int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += item;
    return t;
}

// Gives n consecutive integers from the start value, each followed by a blank: sequence(3, 5) is
// "5 6 7 ".
std::string sequence(int n, int from) {
    std::string t;
    for (int i = 0; i < n; ++i) t += std::to_string(from + i) + " ";
    return t;
}

// Each count is one past what the set-up must accept where the tests show both sides: 21
// parameters against 20, 9 channels against 8, 81 points against 80. "points" supplies no times or
// values, so the stop must come from the count alone. In "times" O3 adds 1000 to the 80 times of
// NO2, making 81 distinct ones.
INSTANTIATE_TEST_SUITE_P(
    Fit, DefinitionBeyondLimit,
    ::testing::Values(
        Limit{"parameters", many("AMP 1\n", 21), "INCREASE MAXPAR"},
        Limit{"channels", "AMP 1\n\nR\n" + many("X\n1 0 1\n0 1\n", 9), "INCREASE MAXCHN"},
        Limit{"points", "AMP 1\n\nR\nX\n81 0 1\n", "INCREASE MAXTIM"},
        Limit{"no_channels", "AMP 1\n\nR\n\n", "NO CHANNELS, THIS RUN"},
        Limit{"runs", "AMP 1\n\n" + many("R\nX\n1 0 1\n0 1\n\n\n", 51), "INCREASE MAXRUN"},
        Limit{"times", "AMP 1\n\nR\nNO2\n80 0 1\n" + sequence(80, 0) + many("1 ", 80) + "\nO3\n1 0 1\n1000 1\n\n*END\n",
              "TOO MANY TIMES/RUN"}),
    [](const auto& info) { return std::string(info.param.what); });

// The accepting side of the two limits above. Repeated parameter names and a species used by
// several channels are allowed, and a run may have no lines of its own before *END.
TEST_F(FitTest, TwentyParametersAndEightChannelsAreAccepted) {
    ASSERT_EQ(optini(many("AMP 1\n", 20) + "\nR\n" + many("X\n1 0 1\n0 1\n", 8) + "\n*END\n"), "");
    EXPECT_FALSE(s.run.LABORT);
    EXPECT_EQ(s.fit.NPAR, 20);
    EXPECT_EQ(s.model.NCHRUN(1), 8);
}

}  // namespace
}  // namespace fit_test
