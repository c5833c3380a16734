// SOVELK's command line and keys: what is refused before anything runs, how
// the keys of the two parameter files combine, and names that arrive at the
// children as written, whatever characters they hold.
#include "tests/rundriver/sovelk_fixture.h"

namespace rundriver {
namespace {

struct Refusal {
    const char* name;
    std::vector<std::string> words;
    std::string out;
    std::string err;
    // True only for MissingParameterFile, where TMP.PRM remains after the refusal; the other rows
    // expect no such file.
    bool tmp_prm_left;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Refusal; without it a failing row prints as raw bytes.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class SovelkRefusal : public SovelkRun, public ::testing::WithParamInterface<Refusal> {};

TEST_P(SovelkRefusal, EndsBeforeAnyChildStarts) {
    const Refusal& c = GetParam();
    // Differs from MODDOC.IN only in letter case: the user's file must be neither removed nor
    // overwritten. The check needs a file system that tells case apart.
    write_file("moddoc.in", ".LBL6 the user's own\r\n");
    // Both children would work if started, so an empty call log cannot come from a missing
    // program.
    lumper("QURN1");
    build("QURN1", "INT OK");
    EXPECT_EQ(sovelk(c.words), 0);
    EXPECT_EQ(out(), c.out);
    EXPECT_EQ(err(), c.err);
    EXPECT_EQ(calls(), "");
    EXPECT_EQ(exists("TMP.PRM"), c.tmp_prm_left);
    for (const char* none : {"MODDOC.IN", "SOVELK.ERR", "MODEL.EXT"}) EXPECT_FALSE(exists(none)) << none;
    EXPECT_EQ(read_file("moddoc.in"), ".LBL6 the user's own\r\n");
}

const std::string kUsage =
    "Does model simulation with specified set of model parameters in prmfil.PRM\n"
    "file, and loggs calculation results in .EXT file.  RunID.INP file must exist.\n"
    "\n"
    "Use:  SOVELK runid [prmfil] [mdcfile|CHECK|NOLOG] [INTFILE]\n"
    "\n"
    "- Calc No's logged in prmfil.EXT unless mdcfile or \"NOLOG\" specified.\n"
    "- If CHECK option specified, calc not done if runid already in prmfil.EXT.\n"
    "- If mdcfile given, file= mdcfile.IN copied to MODDOC.IN, and calc no.\n"
    "  logged in mdcfile.EXT.\n"
    "\n";
const std::string kTmp = "\"TMP\" cannot be used for parameter file name\n";

std::string refused_id(const std::string& id, const std::string& why) {
    return "The run id \"" + id + "\" is refused: it " + why + ".\n";
}
const std::string kPath = "may not hold '/', '\\' or ':'";

// The closing lambda makes `name` the test's suffix, so names must be unique and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SovelkRefusal,
    ::testing::Values(
        Refusal{"Usage", {}, kUsage, "", false},
        Refusal{"UnknownFourthWord", {"R123", "MODEL", "NOLOG", "SAVE"}, "Unrecognized option = SAVE\n", "", false},
        Refusal{"TmpParameterFile", {"R123", "TMP"}, "", kTmp, false},
        Refusal{"TmpInLowerCase", {"R123", "tmp"}, "", kTmp, false},
        Refusal{"TmpInMixedCase", {"R123", "Tmp", "NOLOG"}, "", kTmp, false},
        Refusal{"LongRunId", {"R12345678"}, refused_id("R12345678", "is longer than 8 characters"), "", false},
        Refusal{"RunIdUpward", {"../R1"}, refused_id("../R1", kPath), "", false},
        Refusal{"RunIdSlash", {"RUNS/R1"}, refused_id("RUNS/R1", kPath), "", false},
        Refusal{"RunIdBackslash", {"RUNS\\R1"}, refused_id("RUNS\\R1", kPath), "", false},
        Refusal{"RunIdDrive", {"C:R1"}, refused_id("C:R1", kPath), "", false},
        Refusal{"RunIdDot", {"."}, refused_id(".", "is not a file name"), "", false},
        Refusal{"RunIdDotDot", {".."}, refused_id("..", "is not a file name"), "", false},
        // A quoted field keeps its blank; the children would split it into two words.
        Refusal{"RunIdWithBlank", {"\"R1 X\""}, refused_id("R1 X", "may not hold blanks or commas"), "", false},
        Refusal{"LongParameterFile",
                {"R123", "PARAMETER"},
                "The parameter file name \"PARAMETER\" is refused: it is longer than 8 characters.\n",
                "",
                false},
        Refusal{"MissingParameterFile", {"R123", "MYPRM"}, "FILE = MYPRM.PRM DOES NOT EXIST.\n", "", true},
        Refusal{"MissingRunInput", {"R999"}, "FILE = R999.INP DOES NOT EXIST.\n", "", false},
        Refusal{"DocumentationFileIsTheIncludeFile",
                {"R123", "MODEL", "moddoc"},
                "",
                "\"MODDOC\" cannot be used for model documentation file name\n",
                false},
        Refusal{"MissingDocumentationFile", {"R123", "MODEL", "DOC9"}, "FILE = DOC9.IN DOES NOT EXIST.\n", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SovelkRun, DefaultModelMustBeGivenAndIsNeverCut) {
    lumper("QURN1");
    // The first 8 characters of QURN1ABCDE, so a default model cut to fit would find this build
    // and run it.
    build("QURN1ABC", "INT OK");
    const char* bad = "BAD INPUT IN MYPRM.PRM.\n";
    // An empty DFLMOD= still counts as a key: it cancels the QURN1 that SetUp put in MODELING.PRM.
    write_file("MYPRM.PRM", "DFLMOD=\r\n");
    EXPECT_EQ(sovelk({"R123", "MYPRM"}), 0);
    EXPECT_EQ(out(), std::string("NO DEFALUT MODEL (DFLMOD= OR LMPPRM1=) SPECIFIED IN PARM FILE.\n") + bad);
    write_file("MYPRM.PRM", "DFLMOD=QURN1ABCDE\r\n");
    EXPECT_EQ(sovelk({"R123", "MYPRM"}), 0);
    EXPECT_EQ(out(), std::string("The default model \"QURN1ABCDE\" is refused: a build name is 1-8 letters, digits or "
                                 "underscores.\n") + bad);
    EXPECT_EQ(calls(), "");
    EXPECT_FALSE(exists("TMP.PRM"));
}

TEST_F(SovelkRun, KeysCountInUpperCaseFromColumnOneAndTheLaterLineWins) {
    // MYPRM.PRM is applied after this file, so its QURN2 replaces QURN1, while LMPPGM=VASKEL,
    // which it does not set, stays in force.
    write_file("MODELING.PRM", "MOD=models/\r\nDFLMOD=QURN1\r\nLMPPGM=VASKEL\r\n");
    write_file("MYPRM.PRM",
               "DFLMOD=QURN2\r\n"
               "dflmod=QURN3\r\n"
               " DFLMOD=QURN3\r\n"
               "MOD=\r\n");  // 4 characters: never a key, so MOD= stays
    // No build QURN9 exists, so SOVELK falls back to the default model and the call log reveals
    // which DFLMOD line won.
    lumper("QURN9", "VASKEL");
    build("QURN2", "INT OK");
    // Installed so that taking the lower-case or the indented line would show up as a QURN3 call.
    build("QURN3", "INT OK");
    EXPECT_EQ(sovelk({"R123", "MYPRM"}), 0);
    EXPECT_EQ(calls(), "VASKEL [R123.INP] [R123.INT] [TMP]\nQURN2 [R123] [TMP]\nPIMAR [0] [TMP]\n");
    EXPECT_TRUE(has(read_file("MYPRM.EXT"), "Default model = QURN2\r\n"));

    // An empty LMPPGM= value brings back the default lumping program.
    write_file("MYPRM.PRM", "DFLMOD=QURN2\r\nLMPPGM=\r\n");
    lumper("QURN2");
    write_file("R124.INP", "run input\r\n");
    fs::remove("calls.log");
    EXPECT_EQ(sovelk({"R124", "MYPRM"}), 0);
    // Eight characters hold FENDRIL and its blank. VASKEL is still installed and named in
    // MODELING.PRM, so it would run if the empty value were ignored.
    EXPECT_EQ(calls().substr(0, 8), "FENDRIL ");
}

TEST_F(SovelkRun, RunIdsArriveLiterally) {
    lumper("QURN1");
    build("QURN1", "INT OK");
    // These ids have at most 8 characters and no blank, comma, slash, backslash or colon, so they
    // pass the refusal rules and reach the children.
    for (const std::string id : {"$(id)", "`id`", "R1;id", "a|b&", "*", "a>b"}) {
        write_file(id + ".INP", "run input\r\n");
        fs::remove("calls.log");
        EXPECT_EQ(sovelk({id}), 0) << id;
        EXPECT_EQ(calls(), "FENDRIL [" + id + ".INP] [" + id + ".INT] [TMP]\nQURN1 [" + id +
                               "] [TMP]\nPIMAR [0] [TMP]\n")
            << id;
        EXPECT_TRUE(exists(id + ".OUT")) << id;
    }
    const auto lines = test_support::text_lines(read_file("MODEL.EXT"));
    EXPECT_EQ(lines.back(), "a>b         6");
}

TEST_F(SovelkRun, BuildNameFromTheStatusFileMustBeAPlainNameAndIsNeverCut) {
    build("QURN1", "INT OK");
    // What QURN12345 would become if cut to 8 characters.
    build("QURN1234", "INT OK");
    script(dir / "bin/X", logged("X", ""));
    for (const std::string name : {"QURN1;id", "../bin/X", "QURN1 X", "QURN12345", "models/QURN1", "Q-1"}) {
        lumper(name);
        fs::remove("calls.log");
        // Failures append to this file, so a line left by the previous name would satisfy the
        // check below.
        fs::remove("SOVELK.ERR");
        EXPECT_EQ(sovelk({"R123"}), 0) << name;
        // A refused name does not fall back to the default model, although QURN1 is installed; a
        // valid name without a build does.
        EXPECT_EQ(calls(), "FENDRIL [R123.INP] [R123.INT] [TMP]\n") << name;
        EXPECT_EQ(out(), "The build name \"" + name +
                             "\" in STATUS.TMP is refused: a build name is 1-8 letters, digits or underscores.\n"
                             "ERROR LOGGED IN FILE = SOVELK.ERR\n");
        EXPECT_TRUE(has(read_file("SOVELK.ERR"), "R123 NO MECH FILE(S) ")) << name;
    }
}

TEST_F(SovelkRun, DirectoriesAndTheLumpingProgramArriveLiterally) {
    // A shell would run the touch in this name, or the one in the lumping program's name below,
    // and leave a file x, which the last check looks for.
    const std::string moddir = "$(touch x)";
    const std::string inpdir = "a;touch x";
    write_file("MODELING.PRM", "MOD=" + moddir + "/\r\nINP=" + inpdir + "/\r\nDFLMOD=QURN1\r\n");
    fs::create_directories(inpdir);
    write_file(inpdir + "/R123.INP", "run input\r\n");
    lumper("QURN1");
    build("QURN1", "INT OK", true, moddir);
    EXPECT_EQ(sovelk({"R123"}), 0);
    EXPECT_EQ(calls(), "FENDRIL [" + inpdir + "/R123.INP] [R123.INT] [TMP]\nQURN1 [R123] [TMP]\nPIMAR [0] [TMP]\n");

    // A lumping program "name" with shell syntax is looked for as a program of that name.
    write_file("MYPRM.PRM", "LMPPGM=FENDRIL;touch x\r\n");
    fs::remove("calls.log");
    EXPECT_EQ(sovelk({"R123", "MYPRM"}), 0);
    // FENDRIL is still installed, so the empty log shows that the name is not cut at the
    // semicolon.
    EXPECT_EQ(calls(), "");
    EXPECT_TRUE(has(out(), "\"FENDRIL;touch x " + inpdir + "/R123.INP R123.INT TMP\"")) << out();
    EXPECT_TRUE(has(err(), "Cannot run FENDRIL;touch x")) << err();
    EXPECT_FALSE(exists("x"));
}

}  // namespace
}  // namespace rundriver
