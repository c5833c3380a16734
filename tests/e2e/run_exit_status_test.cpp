// How a TINY run ends: exit status, status file, listing and messages for the
// ways a run can start, load its model and end its input.
#include <functional>

#include "e2e_fixture.h"

namespace {

using e2e::TinyRun;

// Value lines and one calculation without title or options, so each input puts its own title and
// option lines, closed by a lone ".", in front. The last line is .INT, so text appended after it,
// such as ".END\n", begins a new line.
const std::string kCalc = "NO2 0.1\nNO 0.05\n.TEND 20\n.DPR 10\n.INT\n";

// One row of the table of endings. The inputs come from a function and not from stored text
// because the loop empties the directory first, and because some rows also need an edited or
// copied model file.
struct EndCase {
    const char* name;
    std::function<void()> files;  // writes the inputs of the case
    std::vector<std::string> words;
    // Zero does not mean that a calculation was made: a missing model file also ends with 0. The
    // rows with 1 are those where no input file could be opened.
    int status;
    // Whether STATUS.TMP must exist afterwards. Both values are checked, so a run that stops early
    // must not leave one.
    bool status_file;
    const char* console;  // expected in the console output ("" = nothing required)
    const char* errors;   // expected in the error output
    const char* listing;  // expected in RUN5.OUT (nullptr: not looked at)
};

using ExitStatus = TinyRun;

TEST_F(ExitStatus, EveryWayOfEndingGivesItsStatusAndMessage) {
    const std::string plain = "PLAIN RUN\n.\n" + kCalc;
    // Rows that leave out model_here() or model_edited() run without TINY.MOD, because nothing
    // carries over from the row before.
    const std::vector<EndCase> cases = {
        {"no words", [] {}, {}, 1, false, "Use: TINY intfilename [prmfilename]", "", nullptr},
        {"no input file", [] {}, {"RUN5"}, 1, false, "File = RUN5.INT does not exist.", "", nullptr},
        {"input name cut to 8", [&] { write_file("RUN5LONG.INT", plain); },
         {"RUN5LONGER"}, 0, false, "", "MODL: ERROR IN OPENING MODEL FILE.", nullptr},
        {"no parameter file", [&] { write_file("RUN5.INT", plain); },
         {"RUN5", "NOPE"}, 2, false, "File = NOPE.PRM does not exist.", "", nullptr},
        {"no model file", [&] { write_file("RUN5.INT", plain); },
         {"RUN5"}, 0, false, "", "MODL: ERROR IN OPENING MODEL FILE.", ""},
        {"wrong identifier",
         [&] {
             write_file("RUN5.INT", plain);
             // The replacement is as long as the text it replaces, here 8 characters, so the rest
             // of the record keeps its columns. The same holds for the other model edits below.
             model_edited("MV:4/89 ", "MV:3/88 ");
         },
         {"RUN5"}, 0, false, "", "WRONG MODEL FILE FORMAT",
         " WRONG MODEL FILE FORMAT.  FORMAT = 'MV:3/88 ', SHOULD BE 'MV:4/89 '.\r\n"},
        {"too many active species",
         [&] {
             write_file("RUN5.INT", plain);
             // Both counts go just one over their limits, 141 against 140 and 65 against 64. The
             // listing gives the count first and then the limit, and it also shows the buildup
             // species, which at 1 of 30 are within theirs.
             model_edited("    10     4     2     1", "   141    65     2     1");
         },
         {"RUN5"}, 2, false, "MODEL EXCEEDS PROGRAM LIMITS. SEE '.OUT' FILE.", "",
         " TOTAL SPECIES:   141   140\r\n ACTIVE SPECIES:    65    64\r\n BUILDUP SPECIES:     1    30\r\n"},
        {"too many photolysis types",
         [&] {
             write_file("RUN5.INT", plain);
             // Only the third number changes, from 2 to 25. Unlike too many species, this ends
             // with status 0.
             model_edited("   921   922     2    13", "   921   922    25    13");
         },
         {"RUN5"}, 0, false, "MODL:MAXPHK EXCEEDED. NPHOTK=", "", nullptr},
        {"reaction type 2",
         [&] {
             write_file("RUN5.INT", plain);
             // The leading line end ties the match to the start of a record, so the same digits
             // further along a line are not hit. The third number becomes 2, the value that the
             // listing reports as IND.
             model_edited("\n    7    3    4    3", "\n    7    3    2    3");
         },
         {"RUN5"}, 0, false, "", "MODEL INCOMPATIBLE", " MODEL COMPATIBILITY ERROR.  ILLEGAL IND =       2\r\n"},
        {"empty input",
         [&] {
             write_file("RUN5.INT", "");
             model_here();
         },
         {"RUN5"}, 2, false, "", "", nullptr},
        {"input ends in the options",
         [&] {
             // No "." closes the options, so the input runs out before any calculation. The option
             // lines read so far must still be in the listing.
             write_file("RUN5.INT", "PLAIN RUN\nEPS 1E-5\nSAVE\n");
             model_here();
         },
         {"RUN5"}, 2, false, "", "", " EPS 1E-5\r\n SAVE\r\n"},
        {"input ends in a TITLE option",
         [&] {
             write_file("RUN5.INT", "PLAIN RUN\nTITLE\n");
             model_here();
         },
         {"RUN5"}, 2, false, "", "", nullptr},
        {"input ends at a fitting run's title",
         [&] {
             write_file("RUN5.INT", "OPT RUN\n");
             model_here();
         },
         {"RUN5"}, 2, false, "", "", nullptr},
        {"trailing .END",
         [&] {
             // An .END with nothing behind it is a normal end, although a further section could
             // follow it.
             write_file("RUN5.INT", plain + ".END\n");
             model_here();
         },
         {"RUN5"}, 0, true, "File = RUN5.OUT created.", "", " INT RUN5     :   1 CALCS."},
        {"second section ends in its options",
         [&] {
             // The first section is complete, yet the cut-short second one decides the outcome:
             // status 2 and no status file.
             write_file("RUN5.INT", plain + ".END\nSECOND RUN\nEPS 1E-5\n");
             model_here();
         },
         {"RUN5"}, 2, false, "", "", "                          SECOND RUN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a model, listing or STATUS.TMP from an earlier row could make a later
        // check pass or fail wrongly.
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
        c.files();
        EXPECT_EQ(tiny(c.words), c.status) << errors();
        EXPECT_EQ(exists("STATUS.TMP"), c.status_file);
        // An empty expected text is found in any string, so "" in the table demands nothing here
        // or in the next check.
        EXPECT_TRUE(has(console(), c.console)) << console();
        EXPECT_TRUE(has(errors(), c.errors)) << errors();
        if (c.listing) {
            EXPECT_TRUE(has(e2e::slurp("RUN5.OUT"), c.listing)) << e2e::slurp("RUN5.OUT");
        }
        // The keys file is made once the input file is open.
        EXPECT_EQ(exists("MODELING.PRM"), c.status != 1);
    }
}

// A fitting run whose header is cut short ends with status 2 and no status
// file; the fit log it made new is removed, a log it appends to is kept.
TEST_F(ExitStatus, FittingHeaderCutShort) {
    model_here();
    write_file("RUN5.INT", "OPT RUN\n");
    EXPECT_EQ(tiny({"RUN5"}), 2) << errors();
    EXPECT_FALSE(exists("RUN5.LOG"));

    // The directory is still without FIT.LOG, so this run makes the file itself, and it must stay.
    // RUN5.LOG above, made without OPTLOG, must go.
    write_file("RUN5.INT", "OPTLOG FIT.LOG\n");
    EXPECT_EQ(tiny({"RUN5"}), 2) << errors();
    EXPECT_TRUE(exists("FIT.LOG"));

    // Input ending inside the log's comment lines.
    write_file("RUN5.INT", "OPTLOG FIT.LOG\nFIT OF K(R3)\n*FIRST TRY\n");
    EXPECT_EQ(tiny({"RUN5"}), 2) << errors();
    EXPECT_FALSE(exists("STATUS.TMP"));
    // A search and not a full comparison, because the run before already used this log. The
    // comment line must have reached the file before the input ran out, with its line end turned
    // into CR LF.
    EXPECT_TRUE(has(e2e::slurp("FIT.LOG"), "FIT OF K(R3)\r\n")) << e2e::slurp("FIT.LOG");

    // The input is complete this time, so the status 2 can only come from the log that cannot be
    // opened.
    write_file("RUN5.INT", "OPTLOG NOSUCHDIR/FIT.LOG\nFIT OF K(R3)\n*END\n.\n" + kCalc);
    EXPECT_EQ(tiny({"RUN5"}), 2) << errors();
    // The name is written in its 80 columns, so it goes on a line of its own.
    EXPECT_TRUE(has(console(), "CAN'T OPEN OPT LOG FILE = ")) << console();
    // The name has 17 characters, and 63 blanks fill it up to 80.
    EXPECT_TRUE(has(console(), "NOSUCHDIR/FIT.LOG" + std::string(63, ' '))) << console();
    EXPECT_FALSE(exists("STATUS.TMP"));
    EXPECT_FALSE(exists("NOSUCHDIR"));
}

// The status file tells the outcomes of a completed run apart.
TEST_F(ExitStatus, StatusFileTable) {
    model_here();
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::string> words;
        std::vector<std::string> status;
    };
    // Each row ends with exit status 0, so only STATUS.TMP tells the outcomes apart. A solver
    // failure outlasts a later good section, and an input error outranks a solver failure.
    const std::vector<Case> cases = {
        {"good run", "PLAIN RUN\n.\n" + kCalc, {"RUN5"}, {"INT OK"}},
        {"bad value line", "PLAIN RUN\n.\nNO2 0.1\nBOGUS 1\n.INT\n", {"RUN5"}, {"INT INPUT ERROR"}},
        {"bad option line", "PLAIN RUN\nEPS,1E-5\n.\n" + kCalc, {"RUN5"}, {"INT INPUT ERROR"}},
        {"bad third word", "PLAIN RUN\n.\n" + kCalc, {"RUN5,,MIN,O3"}, {"INT INPUT ERROR"}},
        {"maximum of a species that is not active", "PLAIN RUN\n.\n" + kCalc, {"RUN5,,MAX,O2"},
         {"INT INPUT ERROR"}},
        {"solver failure", "PLAIN RUN\nMAXSTP 1\n.\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n", {"RUN5"},
         {"ABORTED -- SOLVER PROBLEM (?)"}},
        {"solver failure before a good section",
         "FAILING\nMAXSTP 1\n.\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n.END\nGOOD\n.\n" + kCalc, {"RUN5"},
         {"ABORTED -- SOLVER PROBLEM (?)"}},
        {"input error wins over a solver failure",
         "PLAIN RUN\nMAXSTP 1\nERROK\n.\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\nBOGUS 1\n.INT\n", {"RUN5"},
         {"INT INPUT ERROR"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write_file("RUN5.INT", c.input);
        // The rows share one directory, and several expect the same text, so a leftover file could
        // hide a run that wrote none.
        std::filesystem::remove("STATUS.TMP");
        EXPECT_EQ(tiny(c.words), 0) << errors();
        EXPECT_EQ(e2e::file_lines("STATUS.TMP"), c.status);
    }
}

// A maximum run with NOCHEM and no dilution: the species keeps its start value,
// which is the maximum; the time lies within the calculation.
TEST_F(ExitStatus, MaximumLinesForTheCommandWordAndTheKey) {
    model_here();
    write_file("RUN5.INT", "PLAIN RUN\nNOCHEM\n.\nDILUT 0\nFNO 0\nO3 0.02\nNO2 0.125\n.TEND 20\n.DPR 10\n.INT\n");
    ASSERT_EQ(tiny({"RUN5,,MAX,O3"}), 0) << errors();
    auto st = e2e::file_lines("STATUS.TMP");
    // The first line carries the number of maxima, and one line for each follows.
    ASSERT_EQ(st.size(), 2u);
    EXPECT_EQ(st[0], "INT OK  1");
    // The first 36 columns hold the name and the value, the last 10 the time.
    ASSERT_EQ(st[1].size(), 46u);
    EXPECT_EQ(st[1].substr(0, 36), "MAX O3                 2.0000000E-02");
    const float t = std::stof(st[1].substr(36));
    // With a constant concentration every time is a maximum, so only the range up to .TEND 20 is
    // checked.
    EXPECT_GE(t, 0.0f);
    EXPECT_LE(t, 20.0f);
    EXPECT_FALSE(exists("RUN5.OUT"));
    EXPECT_FALSE(exists("CALC.PRM"));

    // MAXCAL= names two active species and one that is none: two lines.
    write_file("MODELING.PRM", "MAXCAL=O3 NO2 XYZ\r\n");
    // No MAX word this time, so the request comes from the key alone. XYZ adds neither a line nor
    // to the count, and unlike the run above this one leaves a listing.
    ASSERT_EQ(tiny({"RUN5"}), 0) << errors();
    st = e2e::file_lines("STATUS.TMP");
    ASSERT_EQ(st.size(), 3u);
    EXPECT_EQ(st[0], "INT OK  2");
    EXPECT_EQ(st[1].substr(0, 36), "MAX O3                 2.0000000E-02");
    EXPECT_EQ(st[2].substr(0, 36), "MAX NO2                1.2500000E-01");
    const std::string listing = e2e::slurp("RUN5.OUT");
    EXPECT_TRUE(has(listing, "--- WILL REPORT MAX OF O3\r\n--- WILL REPORT MAX OF NO2\r\n")) << listing;
    EXPECT_FALSE(has(listing, "XYZ\r\n---"));
}

// MUSTSAVE with a maximum run stores the calculation but leaves the counter.
TEST_F(ExitStatus, MaximumRunWithMustsaveStoresWithoutCounting) {
    model_here();
    // A counter of 41 makes 42 the next number, hence CALC0042.CDT. The comparison at the end is
    // by bytes, so rewriting the same number in other columns would also fail.
    write_file("CALC.PRM", " 41\r\n");
    write_file("RUN5.INT", "PLAIN RUN\nMUSTSAVE\n.\n" + kCalc);
    ASSERT_EQ(tiny({"RUN5,,MAX,NO"}), 0) << errors();
    EXPECT_EQ(e2e::file_lines("STATUS.TMP")[0], "INT OK  1");
    EXPECT_TRUE(exists("CALC0042.CDT"));
    EXPECT_EQ(e2e::slurp("CALC.PRM"), " 41\r\n");
}

TEST_F(ExitStatus, ListingKeptOrDeleted) {
    model_here();
    struct Case {
        const char* name;
        std::string input;
        bool kept;
    };
    // NOOUT drops the listing only when the whole run went well. An error in any section keeps it,
    // even if the last section is good.
    const std::vector<Case> cases = {
        {"default options", "PLAIN RUN\n.\n" + kCalc, true},
        {"NOOUT", "PLAIN RUN\nNOOUT\n.\n" + kCalc, false},
        {"NOOUT with an input error", "PLAIN RUN\nNOOUT\n.\nBOGUS 1\n.INT\n", true},
        {"NOOUT with an option error", "PLAIN RUN\nNOOUT\nNOOUTX\n.\n" + kCalc, true},
        {"NOOUT with a solver failure", "PLAIN RUN\nNOOUT\nMAXSTP 1\n.\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n",
         true},
        {"NOOUT with a failure in an earlier section",
         "FAILING\nNOOUT\nMAXSTP 1\n.\nNO2 0.1\nNO 0.05\n.TEND 60\n.DPR 60\n.INT\n.END\nGOOD\nNOOUT\n.\n" + kCalc, true},
    };
    // The checks after the loop read the listing that the last row leaves, so that row must stay
    // one with a solver failure and a kept listing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("RUN5.OUT");
        write_file("RUN5.INT", c.input);
        EXPECT_EQ(tiny({"RUN5"}), 0) << errors();
        EXPECT_EQ(exists("RUN5.OUT"), c.kept);
        EXPECT_EQ(has(console(), "File = RUN5.OUT created."), c.kept);
    }
    // The failure block of a quiet run is printed in full: time, values,
    // derivatives and reaction rates.
    const std::string failed = e2e::slurp("RUN5.OUT");
    EXPECT_TRUE(has(failed, " INTEGRATION FAILED AT T =")) << failed;
    EXPECT_TRUE(has(failed, "     D")) << failed;
    EXPECT_TRUE(has(failed, " .  1R")) << failed;
}

}  // namespace
