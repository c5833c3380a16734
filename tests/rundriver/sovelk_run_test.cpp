// One SOVELK run from the merged parameters to the logged calculation, with
// stand-in children: the argument vectors, the files made for the children,
// the index file and what is left afterwards.
#include "tests/rundriver/sovelk_fixture.h"

namespace rundriver {
namespace {

// The number logged is the one the build leaves in the counter under CAL=: it starts at 41, the
// QURN1 script stores 42, and 42 shows up in both the console line and the index entry. The index
// directory comes from EXT=, its file name from the second command word.
TEST_F(SovelkRun, RunsLumpingBuildAndPimarAndLogsTheNewCalculation) {
    // INP= ends in a backslash, and FENDRIL must get it unchanged as runs\R123.INP although the
    // file is created as runs/R123.INP.
    write_file("MODELING.PRM", "INP=runs\\\r\nMOD=models/\r\nCAL=calcs/\r\nDFLMOD=QURN1\r\n");
    fs::create_directories("runs");
    fs::create_directories("calcs");
    write_file("runs/R123.INP", "run input\r\n");
    write_file("MYPRM.PRM", "EXT=index/\r\n");
    fs::create_directories("index");
    write_file("calcs/CALC.PRM", "   41\r\n");
    lumper("QURN1");
    // The build stores into the current directory's counter; CAL= names calcs/.
    script(dir / "models/QURN1",
           logged("QURN1", "printf '   42\\r\\n' > calcs/CALC.PRM\n: > \"$1.OUT\"\nprintf 'INT OK\\r\\n' > STATUS.TMP\n"));
    // Both leftovers have content, so the last checks can tell old from new: R123.INT must be
    // gone, and R123.OUT must be empty because the QURN1 script truncates it.
    write_file("R123.INT", "old model input");
    write_file("R123.OUT", "old listing");

    EXPECT_EQ(sovelk({"R123", "MYPRM"}), 0);
    // The whole log is compared, so an extra child, a missing one or a changed order fails here.
    EXPECT_EQ(calls(),
              "FENDRIL [runs\\R123.INP] [R123.INT] [TMP]\n"
              "QURN1 [R123] [TMP]\n"
              "PIMAR [0] [TMP]\n");
    EXPECT_EQ(out(), "File = index/MYPRM.EXT created.\nRun R123, no.   42 logged in MYPRM.EXT.\n");
    EXPECT_EQ(err(), "");
    EXPECT_EQ(mask_stamps(read_file("index/MYPRM.EXT")),
              "Created by SOVELK.  Date = MM/DD/YY (hh:mm)\r\n"
              "PRM file = MYPRM\r\n"
              "Default model = QURN1\r\n"
              ".\r\n"
              "3  1\r\n"
              "R123       42\r\n");
    // The model input is gone after success, the listing is the new run's.
    for (const char* gone : {"R123.INT", "STATUS.TMP", "TMP.PRM", "MODDOC.IN", "SOVELK.ERR"})
        EXPECT_FALSE(exists(gone)) << gone;
    EXPECT_EQ(read_file("R123.OUT"), "");
}

TEST_F(SovelkRun, SecondRunAppendsToTheIndexFile) {
    lumper("QURN1");
    build("QURN1", "INT OK");
    write_file("R124.INP", "run input\r\n");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(sovelk({"R124"}), 0);
    // No "created" line appears this time, because the index file already exists.
    EXPECT_EQ(out(), "Run R124, no.    2 logged in MODEL.EXT.\n");
    const auto lines = test_support::text_lines(read_file("MODEL.EXT"));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1], "PRM file = MODEL");
    EXPECT_EQ(lines[5], "R123        1");
    EXPECT_EQ(lines[6], "R124        2");
}

TEST_F(SovelkRun, MergedParametersHoldEveryNonBlankLineWholeModelingPrmFirst) {
    // With MAXCAL= in front the line is 87 characters long, so cutting it at 80 columns would
    // show.
    const std::string species(80, 'S');
    // The blank lines and the closing 0x1A, the DOS end-of-file mark, must leave nothing in the
    // merged text, while the "!" line is kept.
    write_file("MODELING.PRM", "! site settings   \r\n\r\n   \r\nMOD=models/\r\nMAXCAL=" + species + "\r\n\x1a");
    // Bare LF endings and trailing blanks check that each merged line is trimmed and written with
    // CRLF. DFLMOD= is given only here and MOD= only in MODELING.PRM, so finding models/QURN1
    // takes both files.
    write_file("MYPRM.PRM", "DFLMOD=QURN1\nCAL=calcs/  \n");
    lumper("QURN1");
    build("QURN1", "INT OK");
    EXPECT_EQ(sovelk({"R123", "MYPRM", "NOLOG"}), 0);
    EXPECT_EQ(read_file("seen.PRM"),
              "! site settings\r\nMOD=models/\r\nMAXCAL=" + species + "\r\nDFLMOD=QURN1\r\nCAL=calcs/\r\n");
}

TEST_F(SovelkRun, WithoutModelPrmTheRunUsesModelingPrmAlone) {
    lumper("QURN1");
    build("QURN1", "INT OK");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(read_file("seen.PRM"), "MOD=models/\r\nDFLMOD=QURN1\r\n");
    EXPECT_TRUE(has(read_file("MODEL.EXT"), "R123        1\r\n"));
}

struct ModdocCase {
    // Becomes part of the generated test name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    std::string modeling;  // MODELING.PRM after MOD= and DFLMOD=
    std::vector<std::string> words;
    std::string moddoc;     // MODDOC.IN as the lumping program saw it
    const char* log_name;  // index file
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ModdocCase.
void PrintTo(const ModdocCase& c, std::ostream* os) { *os << c.name; }

class SovelkModdoc : public SovelkRun, public ::testing::WithParamInterface<ModdocCase> {};

TEST_P(SovelkModdoc, IsWrittenForTheLumpingProgramAndNamesTheIndexFile) {
    const ModdocCase& c = GetParam();
    write_file("MODELING.PRM", "MOD=models/\r\nDFLMOD=QURN1\r\n" + c.modeling);
    // Written for every case, but only a third command word of DOC1 selects it. Its lines are cut
    // to 80 characters (85 x become 80) and its blank line is kept, the opposite of the merged
    // parameters, where long lines stay whole and blank ones go.
    write_file("DOC1.IN", ".LBL6 Chamber EC-9 \r\n" + std::string(85, 'x') + "\r\n\r\n.DOC end   \r\n");
    lumper("QURN1");
    build("QURN1", "INT OK");
    EXPECT_EQ(sovelk(c.words), 0);
    EXPECT_EQ(read_file("seen.IN"), c.moddoc);
    EXPECT_TRUE(has(read_file(c.log_name), "R123        1\r\n")) << c.log_name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SovelkModdoc,
    ::testing::Values(
        ModdocCase{"MdcValue", "MDC=NO2 actinometry 1994  \r\n", {"R123"}, ".LBL6 NO2 actinometry 1994\r\n", "MODEL.EXT"},
        ModdocCase{"NoMdc", "", {"R123"}, ".LBL6 (no MDC)\r\n", "MODEL.EXT"},
        // A line of 4 characters is never a key, so it does not set MDC= back.
        ModdocCase{"ShortLineIsNoKey", "MDC=first\r\nMDC=\r\n", {"R123"}, ".LBL6 first\r\n", "MODEL.EXT"},
        ModdocCase{"DocumentationFile",
                   "MDC=unused\r\n",
                   {"R123", "MODEL", "DOC1"},
                   ".LBL6 Chamber EC-9\r\n" + std::string(80, 'x') + "\r\n\r\n.DOC end\r\n",
                   "DOC1.EXT"}),
    [](const auto& info) { return std::string(info.param.name); });

// The third word, not the second, names the index file here, and the header gains a line for it at
// position 2.
TEST_F(SovelkRun, DocumentationFileIsNamedInTheNewIndexHeader) {
    write_file("DOC1.IN", ".LBL6 x\r\n");
    lumper("QURN1");
    build("QURN1", "INT OK");
    write_file("MYPRM.PRM", "CDTSAVE=\r\n");
    EXPECT_EQ(sovelk({"R123", "MYPRM", "DOC1"}), 0);
    EXPECT_EQ(out(), "File = DOC1.EXT created.\nRun R123, no.    1 logged in DOC1.EXT.\n");
    EXPECT_EQ(test_support::text_lines(read_file("DOC1.EXT"))[2], "Model include file = DOC1");
}

TEST_F(SovelkRun, CheckSkipsARunIdOnlyWhenItHasAnEntry) {
    write_file("MYPRM.PRM", "\r\n");
    // R123 stands before the "." line and again in the count line right after it. Neither is an
    // entry, so the first CHECK run must still calculate and append.
    write_file("MYPRM.EXT", "Created by hand\r\nR123 is the test run\r\n.\r\nR123 in the count line\r\nR77        3\r\n");
    lumper("QURN1");
    build("QURN1", "INT OK");
    EXPECT_EQ(sovelk({"R123", "MYPRM", "CHECK"}), 0);
    EXPECT_EQ(calls().substr(0, 8), "FENDRIL ");
    EXPECT_TRUE(has(read_file("MYPRM.EXT"), "R77        3\r\nR123        1\r\n"));

    // The call log grows from run to run. Without this removal the empty log expected below could
    // not show that the second run started no child.
    fs::remove("calls.log");
    EXPECT_EQ(sovelk({"R123", "MYPRM", "check"}), 0);
    EXPECT_EQ(out(), "Calc for R123 already done.\n");
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(exists("TMP.PRM"));
}

// NOLOGGING stands where a documentation file name could, so the test also checks that no
// NOLOGGING.EXT appears. CDTSAVE=YES and an installed DASPOT leave the word itself as the reason
// that no post-run program starts.
TEST_F(SovelkRun, NologRunsPimarButLogsNothingAndStartsNoPostRunProgram) {
    write_file("MYPRM.PRM", "CDTSAVE=YES\r\n");
    script(dir / "bin/DASPOT", logged("DASPOT", ""));
    lumper("QURN1");
    build("QURN1", "INT OK");
    EXPECT_EQ(sovelk({"R123", "MYPRM", "NOLOGGING"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\nQURN1 [R123] [TMP]\nPIMAR [0] [TMP]\n");
    EXPECT_FALSE(exists("MYPRM.EXT"));
    EXPECT_FALSE(exists("NOLOGGING.EXT"));
    EXPECT_EQ(out(), "");
}

TEST_F(SovelkRun, PostRunProgramFollowsTheIndexEntryAndItsAbsenceIsOnlyNoted) {
    write_file("MODELING.PRM", "MOD=models/\r\nDFLMOD=QURN1\r\nCDTSAVE=Y\r\n");
    lumper("QURN1");
    build("QURN1", "INT OK");
    // DASPOT copies the index into the call log when it runs, so finding the entry there proves
    // that logging came first.
    script(dir / "bin/DASPOT", logged("DASPOT", "cat MODEL.EXT >> calls.log\n"));
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_TRUE(has(calls(), "PIMAR [0] [TMP]\nDASPOT [0,,DELETE,TMP]\n")) << calls();
    EXPECT_TRUE(has(calls(), "R123        1\r\n")) << calls();  // logged before DASPOT ran

    fs::remove(dir / "bin/DASPOT");
    write_file("R124.INP", "run input\r\n");
    EXPECT_EQ(sovelk({"R124"}), 0);
    EXPECT_EQ(out(), "DASPOT is not installed; the post-run step is left out.\nRun R124, no.    2 logged in MODEL.EXT.\n");
    EXPECT_FALSE(exists("SOVELK.ERR"));

    // A later empty CDTSAVE= switches it off.
    write_file("MYPRM.PRM", "CDTSAVE=\r\n");
    // DASPOT is installed again so that its absence from the log comes from the empty CDTSAVE= and
    // not from a missing program.
    script(dir / "bin/DASPOT", logged("DASPOT", ""));
    fs::remove("calls.log");
    EXPECT_EQ(sovelk({"R123", "MYPRM"}), 0);
    EXPECT_FALSE(has(calls(), "DASPOT")) << calls();
}

// INTFILE stops after FENDRIL: the build is not started, its command is only printed, and the old
// listing stays as it was.
TEST_F(SovelkRun, IntfileMakesTheModelInputAndShowsTheModelCommand) {
    lumper("QURN1");
    build("QURN1", "INT OK");
    write_file("R123.OUT", "listing of the last run");
    EXPECT_EQ(sovelk({"R123", "MODEL", "NOLOG", "INTFILE"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\n");
    EXPECT_EQ(out(),
              "File = R123.INT created.\nFile = MODDOC.IN created.\nFile = TMP.PRM created.\n"
              "INT command line = \"models/QURN1 R123 TMP\"\n");
    // The printed command names R123 and TMP, so these files must outlive the driver for the
    // command to be usable by hand.
    for (const char* kept : {"R123.INT", "MODDOC.IN", "TMP.PRM"}) EXPECT_TRUE(exists(kept)) << kept;
    EXPECT_EQ(read_file("R123.OUT"), "listing of the last run");
    EXPECT_FALSE(exists("MODEL.EXT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

// The build reports INT OK but the counter stays at 7, so there is no new number: PIMAR is not
// started, no index is made, and the exit status is still 0.
TEST_F(SovelkRun, RunThatStoresNothingLogsNothingAndLeavesOldCalculationsAlone) {
    write_file("CALC.PRM", "    7\r\n");
    lumper("QURN1");
    build("QURN1", "INT OK", false);
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\nQURN1 [R123] [TMP]\n");
    EXPECT_EQ(out(), "No new calculation was stored by QURN1; nothing is logged for R123.\n");
    EXPECT_FALSE(exists("MODEL.EXT"));
    EXPECT_FALSE(exists("SOVELK.ERR"));

    // The same without any counter file.
    fs::remove("CALC.PRM");
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_FALSE(exists("MODEL.EXT"));
}

// A counter missing both before and after a run just means nothing was stored, as in the test
// above. One that was there before and is gone afterwards ends the run with status 4, even though
// the build reported INT OK.
TEST_F(SovelkRun, CounterThatVanishesWhileLoggingIsAFileFailure) {
    write_file("CALC.PRM", "    7\r\n");
    lumper("QURN1");
    build("QURN1", "INT OK", false);
    script(dir / "models/QURN1", logged("QURN1", "rm CALC.PRM\nprintf 'INT OK\\r\\n' > STATUS.TMP\n"));
    EXPECT_EQ(sovelk({"R123"}), 4);
    EXPECT_TRUE(has(err(), "CALC.PRM")) << err();
    EXPECT_FALSE(exists("MODEL.EXT"));
}

}  // namespace
}  // namespace rundriver
