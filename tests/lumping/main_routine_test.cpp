// The lumping program as a program: parameter-file choice, the dispatch of
// run-input commands, the status line and the error ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/lumping/lumping_support.h"

namespace {

using lumping_test::crlf;
using lumping_test::fixture;

// Adds the control file and its data set to the program fixture. The tests run FENDRIL in the
// scratch directory and judge it by its exit status and the files it leaves.
class MainRoutine : public lumping_test::FendrilRun {
protected:
    // A control file with one type-1 group and the dispatch data set (ALKA, ALKB).
    void control_file(const std::string& name) {
        write(name, fixture("dispatch.lpc"));
        // The data set keeps this one name whatever the control file is called, because the PARM
        // lines refer to it by name.
        write("DISPATCH.PRM", fixture("dispatch.prm"));
    }
};

TEST_F(MainRoutine, EveryCommandOfARunInputGivesTheWrittenModelInput) {
    write("RUN.INP", fixture("dispatch.inp"));
    write("INC.INP", fixture("dispatch_inc.inp"));
    write("MODELING.PRM", fixture("dispatch.prm.cfg"));
    control_file("CTL.LPC");
    write("CTL2.LPC", fixture("dispatch2.lpc"));
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    // The expected text is split and joined again with CR LF, so the line ends stored in the
    // fixture do not matter.
    EXPECT_EQ(read("RUN.INT"), crlf(test_support::text_lines(fixture("dispatch.int"))));
    EXPECT_EQ(status_line(), "QURNE1");
    EXPECT_FALSE(exists("TMP.IN"));
}

// The files to lay out before the run, the command words, and the first line STATUS.TMP must then
// hold.
struct ParameterCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> words;
    std::string expected_status;
};

class ParameterFileChoice : public MainRoutine, public ::testing::WithParamInterface<ParameterCase> {};

TEST_P(ParameterFileChoice, PicksTheFileAndTheControlFile) {
    const ParameterCase& c = GetParam();
    for (const auto& [name, text] : c.files) write(name, text);
    write("DISPATCH.PRM", fixture("dispatch.prm"));
    ASSERT_EQ(fendril(c.words), 0) << console();
    EXPECT_EQ(status_line(), c.expected_status);
    // A run that finds neither parameter file creates MODELING.PRM, so one of the two exists after
    // every case.
    EXPECT_TRUE(exists("MODELING.PRM") || exists("TMP.PRM"));
}

// A mixture runs from .LUMP to the line with a lone dot.
const std::string kMixture = "MODEL=QURN\n.LUMP\nALKA 0.1\n.\n";
const std::string kGroupControl = "PARM 1 1 DISPATCH.PRM\nGROUP 1 ALK1 A1 0 0\n";

// The third word TMP has two meanings. With TMP.PRM present that file is the parameter file and
// its LPC=MINE picks MINE.LPC. Without it MODELING.PRM is read and the word itself names TMP.LPC,
// overriding LPC=OTHER, for which no file is laid out. In the last case neither MPR line sets a
// prefix, so the status is the default model although a group was lumped; a prefix would have
// given QURN1.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterFileChoice,
    ::testing::Values(
        ParameterCase{"NoFilesAtAll", {{"RUN.INP", "MODEL=QURN\nLINE\n"}}, {"RUN.INP", "RUN.INT"}, "QURN"},
        ParameterCase{"TmpPrmNamesTheControlFile",
                      {{"RUN.INP", kMixture}, {"TMP.PRM", "LPC=MINE\nMPR=QURN\n"}, {"MINE.LPC", kGroupControl}},
                      {"RUN.INP", "RUN.INT", "TMP"},
                      "QURN1"},
        ParameterCase{"WithoutTmpPrmTheWordIsTheControlFile",
                      {{"RUN.INP", kMixture}, {"MODELING.PRM", "MPR=QURN\nLPC=OTHER\n"}, {"TMP.LPC", kGroupControl}},
                      {"RUN.INP", "RUN.INT", "TMP"},
                      "QURN1"},
        ParameterCase{"ShortLinesAndLowerCaseKeysAreIgnored",
                      {{"RUN.INP", kMixture},
                       {"MODELING.PRM", "MPR=\nmpr=QURN\nLPC=CTL\nDFLMOD=VESTORA\n"},
                       {"CTL.LPC", kGroupControl}},
                      {"RUN.INP", "RUN.INT"},
                      "VESTORA"}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty parameter file sets no DFLMOD, and the MODEL= line then leaves nothing in the output.
TEST_F(MainRoutine, MissingModelingPrmIsCreatedEmpty) {
    write("RUN.INP", "MODEL=QURN\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    EXPECT_TRUE(exists("MODELING.PRM"));
    EXPECT_EQ(read("MODELING.PRM"), "");
    EXPECT_EQ(read("RUN.INT"), "");
}

// Whatever name a MODEL= line carries, DFLMOD replaces it, in the output as well as in the status
// file.
TEST_F(MainRoutine, ModelLinesFollowTheDefaultModel) {
    write("RUN.INP", "MODEL=QURN1\nMODEL=QURN\n");
    write("MODELING.PRM", "DFLMOD=VESTORA\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0);
    EXPECT_EQ(read("RUN.INT"), crlf({"MODEL=VESTORA", "MODEL=VESTORA"}));
    EXPECT_EQ(status_line(), "VESTORA");
}

TEST_F(MainRoutine, ControlFileIsReadOnceAndTempCountsOnlyBeforeIt) {
    // The second .TEMP is copied to the output but brings no new rate constants. ALKB is lumped
    // into the group already read, so its 0.1 appears under the group name ALK1.
    write("RUN.INP", ".TEMP 305\n.LUMP\nALKA 0.1\n.\n.TEMP 250\n.LUMP\nALKB 0.1\n.\n");
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    control_file("CTL.LPC");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    // Without a reset the group keeps its first member and has written its
    // rate constants already: the second mixture adds only its amount line.
    EXPECT_EQ(read("RUN.INT"), crlf({".TEMP 305", "! Lumping T =   305.00", ".NAME ALK1 ALKA    ", "ALKA      1.0000E-01",
                                     "K(A1OH)   3.6096E+03", "A1PP      5.0000E-01 ", "A1XX      1.5000E+00 ",
                                     ".TEMP 250", "ALK1      1.0000E-01"}));
}

TEST_F(MainRoutine, TheOutputIsReplacedAlsoWhenTheRunWritesNothing) {
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    control_file("CTL.LPC");
    // A run whose only line is a comment, and a control-file failure before any line.
    for (const auto& [input, status] : {std::pair<std::string, int>{"! only a comment\n", 0}, {".LUMP\nALKA 0.1\n.\n", 2}}) {
        // The second pass spoils the control file, so the run stops with status 2 before it has a
        // line to write.
        if (status == 2) write("CTL.LPC", "BAD LINE\n");
        // Old text is planted before each pass, since an empty result proves nothing unless there
        // was something to replace.
        write("RUN.INT", "OLD MODEL INPUT\r\n");
        write("RUN.INP", input);
        ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), status) << console();
        EXPECT_EQ(read("RUN.INT"), "") << input;
    }
}

TEST_F(MainRoutine, TempValueMayFollowATab) {
    write("RUN.INP", ".TEMP\t305\n.LUMP\nALKA 0.1\n.\n");
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    control_file("CTL.LPC");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    const std::vector<std::string> lines = test_support::text_lines(read("RUN.INT"));
    ASSERT_GE(lines.size(), 2U);
    EXPECT_EQ(lines[1], "! Lumping T =   305.00");
}

// One parameter file and run input, with the build name they must lead to; the control and data
// files are the same for all cases.
struct StatusCase {
    const char* name;
    std::string prm;
    std::string input;
    std::string expected;
};

class StatusLine : public MainRoutine, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusLine, NamesTheBuildTheLumpedSpeciesNeed) {
    write("MODELING.PRM", GetParam().prm);
    write("RUN.INP", GetParam().input);
    // DISPATCH.PRM is read for type 3 here, not type 1 as elsewhere, so ALKA counts in the third
    // digit. Only ONE from ONE.PRM belongs to type 1.
    write("CTL.LPC", "PARM 3 1 DISPATCH.PRM\nPARM 1 1 ONE.PRM\nGROUP 3 OLE1 O1 0 0\nGROUP 1 ALK1 A1 0 0\n");
    write("DISPATCH.PRM", fixture("dispatch.prm"));
    write("ONE.PRM", "x 1 300\n 0\n" + lumping_test::columns({{1, "ONE"}, {31, "1.0E-12"}}) + "\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    EXPECT_EQ(status_line(), GetParam().expected);
}

// The name is the MPR prefix, an E if ethene was lumped, then one digit per type giving the groups
// used, ending at the last used type. In EveryUsedTypeHasItsDigit C:C gives the E, ONE the first
// digit 1, unused type 2 a 0 and ALKA the third digit 1: QURNE101. Naming a control file afresh
// after a mixture drops what was counted, which leaves the bare prefix.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusLine,
    ::testing::Values(
        StatusCase{"NoPrefixGivesTheDefaultModel", "DFLMOD=QURN\nLPC=CTL\n", ".LUMP\nALKA 1\n.\n", "QURN"},
        StatusCase{"PrefixWithoutLumpingIsBare", "DFLMOD=QURN\nMPR=QURN\n", "LINE\n", "QURN"},
        StatusCase{"FreshControlFileGivesTheBarePrefix", "MPR=QURN\nLPC=CTL\n", ".LUMP\nALKA 1\n.\n.LUMP LPC CTL\n",
                   "QURN"},
        StatusCase{"EtheneAloneGivesE", "MPR=QURN\nLPC=CTL\n", ".LUMP\nETHENE 1\n.\n", "QURNE"},
        StatusCase{"ZerosStandForUnusedTypes", "MPR=QURN\nLPC=CTL\n", ".LUMP\nALKA 1\n.\n", "QURN001"},
        StatusCase{"EveryUsedTypeHasItsDigit", "MPR=QURN\nLPC=CTL\n", ".LUMP\nALKA 1\nC:C 1\nONE 1\n.\n",
                   "QURNE101"},
        StatusCase{"TestMixturesCountNothing", "MPR=QURN\nLPC=CTL\n", ".LUMP TEST\nALKA 1\n.\n", "QURN"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainRoutine, TenGroupsOfOneTypeShowAStar) {
    std::string control = "PARM 1 1 TEN.PRM\n";
    std::string data = "x 1 300\n 0\n";
    std::string mixture = ".LUMP\n";
    for (int g = 0; g < 10; ++g) {
        // The last number is the lower kOH bound of the group, in steps of 2936. Species g lies
        // half a step above it: for g = 3, 7 * 1468 = 10276 falls between 8808 and 11744. Each
        // species therefore lands in a group of its own.
        control += "GROUP 1 G" + std::to_string(g) + "X" + std::to_string(g) + " S" + std::to_string(g) + " 0 " +
                   std::to_string(g * 2936) + "\n";
        const std::string name = "SP" + std::to_string(g);
        // kOH = 4.40373E17/300 * A: about 1468 * (2g + 1) ppm-1 min-1, inside group g's bounds.
        data += lumping_test::columns({{1, name}, {31, std::to_string(2 * g + 1) + ".E-12"}}) + "\n\n";
        mixture += name + " 1\n";
    }
    write("MODELING.PRM", "MPR=QURN\nLPC=CTL\n");
    write("CTL.LPC", control);
    write("TEN.PRM", data);
    write("RUN.INP", mixture + ".\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    // Ten groups do not fit in one digit, so the star takes its place.
    EXPECT_EQ(status_line(), "QURN*");
}

// One failing command line or input, the text it must report, and whether RUN.INT survives the
// failure.
struct ErrorCase {
    const char* name;
    std::vector<std::string> words;
    std::string input;
    std::string message;     // on the console or standard error
    bool output_kept = false;
};

class ErrorEnd : public MainRoutine, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorEnd, EndsWithTwoAndLeavesNoStatusFile) {
    const ErrorCase& c = GetParam();
    // Planted so that its absence afterwards shows that a failed run removes the status file; a
    // leftover name could pass for the result of this run.
    write("STATUS.TMP", "QURN1\r\n");  // a stale name from an earlier run
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    control_file("CTL.LPC");
    // The first line is valid and the second has an unknown keyword, so the message has to quote
    // the second.
    write("BAD.LPC", "PARM 1 1 DISPATCH.PRM\nGROPE 1 ALK1\n");
    write("RUN.INP", c.input);
    EXPECT_EQ(fendril(c.words), 2);
    EXPECT_FALSE(exists("STATUS.TMP"));
    EXPECT_EQ(exists("RUN.INT"), c.output_kept);
    // Console and standard error are searched together. An empty message is found in any text, so
    // the two include cases check only the exit status and the files.
    EXPECT_NE((console() + read("errors.txt")).find(c.message), std::string::npos) << console() << read("errors.txt");
}

const std::vector<std::string> kWords = {"RUN.INP", "RUN.INT"};

// RUN.INT remains only in the two cases that stop at a control file named by .LUMP LPC; the other
// failures leave no output. The message of TempWithoutNumber begins with a line break, which
// requires the rejected record to start a line of its own. MissingInput still gets a RUN.INP, but
// its words name NONE.INP.
INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorEnd,
    ::testing::Values(
        ErrorCase{"OneWord", {"RUN.INP"}, "LINE\n", "BAD COMMAND LINE"},
        ErrorCase{"MissingInput", {"NONE.INP", "RUN.INT"}, "", "CAN'T OPEN NONE.INP"},
        ErrorCase{"TempGluedToItsValue", kWords, ".TEMP298\n", "ERROR DECODING INPUT RECORD:"},
        ErrorCase{"TempWithoutNumber", kWords, ".TEMP=warm\n", "\n.TEMP=warm"},
        ErrorCase{"TempNotPositive", kWords, ".TEMP -5\n", "ERROR DECODING INPUT RECORD:"},
        ErrorCase{"LumpLpcWithoutName", kWords, ".LUMP LPC\n", "BAD .LUMP LPC INPUT"},
        ErrorCase{"VarysdWithoutSuffix", kWords, "#VARYSD=\n", "BAD #VARYSD= INPUT"},
        ErrorCase{"VarysdFailing", kWords, "#VARYSD=X\n", "VARYSD FAILED"},
        ErrorCase{"SdadjFailing", kWords, "#SDADJ\n", "Error reading #SDADJ data."},
        ErrorCase{"FailedInclude", kWords, "LINE\n@MISSING.INP\nMORE\n", ""},
        ErrorCase{"FailedIncludeInsideMixture", kWords, ".LUMP\n@MISSING.INP\n", ""},
        ErrorCase{"ControlFileMissing", kWords, ".LUMP LPC NONE\n.LUMP\nA 1\n.\n", "CAN'T OPEN NONE.LPC", true},
        ErrorCase{"ControlFileBadLine", kWords, ".LUMP LPC BAD\n.LUMP\nA 1\n.\n", "Bad line = \"GROPE 1 ALK1\"",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainRoutine, BuildNamesThatAreNoPlainNamesAreErrorEnds) {
    // In turn a hyphen, nine characters, a backslash and an empty name. The input line could be
    // written without trouble, so the name alone ends the run.
    for (const char* prm : {"MPR=QU-RN\n", "DFLMOD=QURN1234X\n", "MPR=QURN\\X\n", "DFLMOD=\n"}) {
        SCOPED_TRACE(prm);
        // Written again in each pass, because the failed run before it has removed the file.
        write("STATUS.TMP", "OLD\r\n");
        write("MODELING.PRM", prm);
        write("RUN.INP", "LINE\n");
        EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), 2);
        EXPECT_NE(console().find("BAD MODEL NAME FOR THE STATUS FILE"), std::string::npos);
        EXPECT_FALSE(exists("RUN.INT"));
        EXPECT_FALSE(exists("STATUS.TMP"));
    }
}

TEST_F(MainRoutine, BlankControlFileNameAtLumpIsAnErrorEnd) {
    write("STATUS.TMP", "OLD\r\n");
    // There is no LPC= line here and no third command word, so .LUMP finds the control-file name
    // blank.
    write("MODELING.PRM", "DFLMOD=QURN\n");
    write("RUN.INP", ".LUMP\nA 1\n.\n");
    EXPECT_EQ(fendril({"RUN.INP", "RUN.INT"}), 2);
    EXPECT_NE(console().find("LPC FILE MUST BE SPECIFIED TO PROCESS .LUMP."), std::string::npos);
    EXPECT_FALSE(exists("RUN.INT"));
    EXPECT_FALSE(exists("STATUS.TMP"));
}

TEST_F(MainRoutine, IntinLinesGoBeforeTheFirstIntOnly) {
    // INTIN= and INTIN: both open a block of indented lines, which the next key ends. The leading
    // blank is dropped, the blank line is skipped, and the second block adds to the first, so A, B
    // and C come out in order.
    write("MODELING.PRM", "DFLMOD=QURN\nINTIN=\n .OPT A\n \n .OPT B\nMPR=\nINTIN:\n .OPT C\n");
    // An old TMP.IN must be replaced, not extended, or its line would show up before .INT.
    write("TMP.IN", "STALE LINE OF AN EARLIER RUN\r\n");
    write("RUN.INP", "TITLE\n.INT\n.INT\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0);
    EXPECT_EQ(read("RUN.INT"), crlf({"TITLE", ".OPT A", ".OPT B", ".OPT C", ".INT", ".INT"}));
    // The file is gone once its lines are inserted, which is why the second .INT gets none.
    EXPECT_FALSE(exists("TMP.IN"));
}

// A block without lines must still discard the old TMP.IN; otherwise the first .INT would pull in
// the stale line.
TEST_F(MainRoutine, AnEmptyIntinBlockLeavesNoStaleLines) {
    write("MODELING.PRM", "DFLMOD=QURN\nINTIN:\nMPR=\n");
    write("TMP.IN", "STALE LINE OF AN EARLIER RUN\r\n");
    write("RUN.INP", "TITLE\n.INT\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0);
    EXPECT_EQ(read("RUN.INT"), crlf({"TITLE", ".INT"}));
}

// Only an .INT uses up TMP.IN. Without one the collected lines stay on disk, which is how a later
// run can meet the stale file of the two tests above.
TEST_F(MainRoutine, IntinFileStaysWhenNoIntFollows) {
    write("MODELING.PRM", "DFLMOD=QURN\nINTIN:\n .OPT A\n");
    write("RUN.INP", "TITLE\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0);
    EXPECT_EQ(read("RUN.INT"), crlf({"TITLE"}));
    EXPECT_EQ(read("TMP.IN"), crlf({".OPT A"}));
}

TEST_F(MainRoutine, PrefixSubstitutionsOfTheParameterFileNameIncludes) {
    std::filesystem::create_directory("chr");
    write("chr/INC.INP", "INCLUDED\n");
    // The @= line maps the prefix CH to chr/, so @CHINC.INP opens chr/INC.INP. The .TEMP record in
    // the run input shows that a comma may also precede the value and is copied unchanged.
    write("MODELING.PRM", "DFLMOD=QURN\n@=CH chr/\n");
    write("RUN.INP", "@CHINC.INP\n.TEMP,305\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    EXPECT_EQ(read("RUN.INT"), crlf({"INCLUDED", ".TEMP,305"}));
}

TEST_F(MainRoutine, LumpInsideAnIncludedFileLeavesTheIncludeOpen) {
    write("MODELING.PRM", "DFLMOD=QURN\nLPC=CTL\n");
    control_file("CTL.LPC");
    write("RUN.INP", "FIRST\n@MIX.INP\nLAST\n");
    // The mixture ends inside the include with a line still to come, so reading must go on in
    // MIX.INP before it returns to RUN.INP.
    write("MIX.INP", ".LUMP\nALKA 1\n.\nAFTER MIXTURE\n");
    ASSERT_EQ(fendril({"RUN.INP", "RUN.INT"}), 0) << console();
    const auto lines = test_support::text_lines(read("RUN.INT"));
    ASSERT_GE(lines.size(), 3U);
    // Counted from the end, so the check does not depend on how many lines the mixture writes.
    EXPECT_EQ(lines[lines.size() - 2], "AFTER MIXTURE");
    EXPECT_EQ(lines.back(), "LAST");
}

}  // namespace
