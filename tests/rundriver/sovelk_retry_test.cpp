// Which build SOVELK runs and what a failure leaves: the build named by the
// lumping program, the fall-back to the default model, the one retry, and
// the error log.
#include "tests/rundriver/sovelk_fixture.h"

namespace rundriver {
namespace {

struct Build {
    std::string name;
    std::string status;  // its status line; empty: none
    // Whether it adds one to CALC.PRM, which it does whatever its status line says.
    bool stores;
};

struct RetryCase {
    const char* name;
    std::string lump_status;  // empty: the lumping program leaves no status file
    // The builds installed in models/; a build name in lump_status that is not among them stands
    // for a missing executable.
    std::vector<Build> builds;
    std::string calls;
    std::string out;
    std::string error_log;  // SOVELK.ERR without its stamp; empty: no file
    // The lumping program makes R123.INT; rows that end in success expect it removed, failing rows
    // expect it kept.
    bool int_kept;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class SovelkRetry : public SovelkRun, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(SovelkRetry, RunsTheRightBuildsAndLogsFailures) {
    const RetryCase& c = GetParam();
    lumper(c.lump_status);
    for (const Build& b : c.builds) build(b.name, b.status, b.stores);
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(calls(), c.calls);
    EXPECT_EQ(out(), c.out);
    if (c.error_log.empty()) {
        EXPECT_FALSE(exists("SOVELK.ERR"));
    } else {
        // The row gives the text before the blank; mask_stamps turns the changing stamp into a
        // fixed one.
        EXPECT_EQ(mask_stamps(read_file("SOVELK.ERR")), c.error_log + " MM/DD/YY (hh:mm)\r\n");
    }
    EXPECT_EQ(exists("R123.INT"), c.int_kept);
    for (const char* gone : {"STATUS.TMP", "TMP.PRM", "MODDOC.IN"}) EXPECT_FALSE(exists(gone)) << gone;
}

const std::string kLump = "FENDRIL [R123.INP] [R123.INT] [TMP]\n";
// For rows where a single build stored a calculation. In NamedBuildFailsDefaultSucceeds QURN12
// stores number 1 before it aborts, so QURN1's calculation is logged as no. 2.
const std::string kLogged = "Run R123, no.    1 logged in MODEL.EXT.\n";
// Each row starts in a new scratch directory, so the first logged run also has to create
// MODEL.EXT.
const std::string kCreated = "File = MODEL.EXT created.\n";

// Only a named build that ran and failed is followed by a retry. QURN1E2 has no executable, so
// QURN1 runs at once, without the "Trying with" message, and its failure ends the run; QURN12
// ending in INT INPUT ERROR gives way to one run of QURN1. A status line that starts with a blank
// counts like none at all: the lumping has failed.
INSTANTIATE_TEST_SUITE_P(
    Table, SovelkRetry,
    ::testing::Values(
        RetryCase{"NamedBuildRuns",
                  "QURN12",
                  {{"QURN12", "INT OK", true}, {"QURN1", "INT OK", true}},
                  kLump + "QURN12 [R123] [TMP]\nPIMAR [0] [TMP]\n",
                  kCreated + kLogged,
                  "",
                  false},
        // Species maxima follow the verdict on the same line.
        RetryCase{"MaximaLineIsSuccess",
                  "QURN1",
                  {{"QURN1", "INT OK  2", true}},
                  kLump + "QURN1 [R123] [TMP]\nPIMAR [0] [TMP]\n",
                  kCreated + kLogged,
                  "",
                  false},
        RetryCase{"MissingExecutableRunsTheDefaultDirectly",
                  "QURN1E2",
                  {{"QURN1", "INT OK", true}},
                  kLump + "QURN1 [R123] [TMP]\nPIMAR [0] [TMP]\n",
                  kCreated + kLogged,
                  "",
                  false},
        RetryCase{"DefaultAfterMissingExecutableIsNotRetried",
                  "QURN1E2",
                  {{"QURN1", "INT INPUT ERROR", false}},
                  kLump + "QURN1 [R123] [TMP]\n",
                  "INT failed using model = QURN1\nERROR LOGGED IN FILE = SOVELK.ERR\n",
                  "R123:  INT FAILED",
                  true},
        RetryCase{"NamedBuildFailsDefaultSucceeds",
                  "QURN12",
                  {{"QURN12", "ABORTED -- SOLVER PROBLEM (?)", true}, {"QURN1", "INT OK", true}},
                  kLump + "QURN12 [R123] [TMP]\nQURN1 [R123] [TMP]\nPIMAR [0] [TMP]\n",
                  "INT failed using model = QURN12\nTrying with model = QURN1\n\nFile = MODEL.EXT created.\n"
                  "Run R123, no.    2 logged in MODEL.EXT.\n",
                  "",
                  false},
        RetryCase{"NamedBuildAndDefaultFail",
                  "QURN12",
                  {{"QURN12", "INT INPUT ERROR", false}, {"QURN1", "", false}},
                  kLump + "QURN12 [R123] [TMP]\nQURN1 [R123] [TMP]\n",
                  "INT failed using model = QURN12\nTrying with model = QURN1\n\nINT failed using model = QURN1\n"
                  "ERROR LOGGED IN FILE = SOVELK.ERR\n",
                  "R123:  INT FAILED",
                  true},
        RetryCase{"NoExecutableAtAll",
                  "QURN12",
                  {},
                  kLump,
                  "FILE = models/QURN1.EXE DOES NOT EXIST.\nERROR LOGGED IN FILE = SOVELK.ERR\n",
                  "R123 NO MECH FILE(S)",
                  true},
        RetryCase{"LumpingLeavesNoStatus",
                  "",
                  {{"QURN1", "INT OK", true}},
                  kLump,
                  "FENDRIL FAILED.  FENDRIL COMMAND LINE IS:\n\"FENDRIL R123.INP R123.INT TMP\"\n"
                  "ERROR LOGGED IN FILE = SOVELK.ERR\n",
                  "R123:  FENDRIL FAILED",
                  true},
        RetryCase{"LumpingLineStartsBlank",
                  " QURN1",
                  {{"QURN1", "INT OK", true}},
                  kLump,
                  "FENDRIL FAILED.  FENDRIL COMMAND LINE IS:\n\"FENDRIL R123.INP R123.INT TMP\"\n"
                  "ERROR LOGGED IN FILE = SOVELK.ERR\n",
                  "R123:  FENDRIL FAILED",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SovelkRun, FailuresAppendToTheErrorLogAndKeepTheListing) {
    write_file("SOVELK.ERR", "R100:  INT FAILED 01/02/94 (10:00)\r\n");
    lumper("QURN1");
    build("QURN1", "INT INPUT ERROR");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(mask_stamps(read_file("SOVELK.ERR")),
              "R100:  INT FAILED MM/DD/YY (hh:mm)\r\nR123:  INT FAILED MM/DD/YY (hh:mm)\r\n");
    EXPECT_TRUE(exists("R123.OUT"));
    EXPECT_TRUE(exists("R123.INT"));
}

// A verdict left by an earlier run, or by the lumping program, is never taken
// for the build's: the status file is gone before each child starts.
TEST_F(SovelkRun, StaleStatusLineIsNeverTakenForSuccess) {
    write_file("STATUS.TMP", "INT OK\r\n");
    lumper("QURN1");
    // Leaves no verdict, so a success could only come from the INT OK above or from the lumping
    // program's line.
    build("QURN1", "");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\nQURN1 [R123] [TMP]\n");
    EXPECT_TRUE(has(read_file("SOVELK.ERR"), "R123:  INT FAILED")) << read_file("SOVELK.ERR");
    EXPECT_FALSE(exists("MODEL.EXT"));
}

TEST_F(SovelkRun, StaleStatusFilesInAnyLetterCaseAreRemoved) {
    write_file("status.tmp", "INT OK\r\n");
    write_file("Status.Tmp", "INT OK\r\n");
    lumper("QURN1");
    build("QURN1", "");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\nQURN1 [R123] [TMP]\n");
    EXPECT_TRUE(has(read_file("SOVELK.ERR"), "R123:  INT FAILED")) << read_file("SOVELK.ERR");
    EXPECT_FALSE(exists("status.tmp"));
    EXPECT_FALSE(exists("Status.Tmp"));
}

TEST_F(SovelkRun, BuildsWithoutModelDirectoryAreFoundBesideSovelkNotInTheCurrentDirectory) {
    write_file("MODELING.PRM", "DFLMOD=QURN1\r\n");
    lumper("QURN1");
    // Placed in the current directory, where SOVELK must not find it although MODELING.PRM has no
    // MOD= line.
    build("QURN1", "INT OK", true, ".");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(out(), "FILE = QURN1.EXE DOES NOT EXIST.\nERROR LOGGED IN FILE = SOVELK.ERR\n");
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\n");

    fs::remove("calls.log");
    // The copy in the current directory is still there; the one added beside SOVELK is what makes
    // this run succeed.
    build("QURN1", "INT OK", true, "bin");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\nQURN1 [R123] [TMP]\nPIMAR [0] [TMP]\n");
}

}  // namespace
}  // namespace rundriver
