// One whole simulation with the real programs: SOVELK lumps a run input file
// with FENDRIL, runs the delivered build QURN1 on it, adds the O3-NO channels
// with PIMAR and logs the calculation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// An O3 + NO dark titration (the build's O3 + NO rate constant is that of the
// IUPAC evaluation, 2004), labelled with its run id and the MDC= text.
const char* kRunInput =
    "R123     O3 + NO dark titration through the single-run driver\r\n"
    "MODEL QURN1\r\n"
    "SAVE\r\n"
    ".\r\n"
    ".LBL1 R123\r\n"
    "@MODDOC.IN\r\n"
    ".T0 0.0\r\n"
    ".TEND 30.0\r\n"
    ".DPR 10.0\r\n"
    "NO 0.50\r\n"
    "NO2 0.02\r\n"
    "O3 0.40\r\n"
    ".INT\r\n";

TEST(SovelkEndToEnd, OneCommandRunsTheSimulationFromRunInputToLoggedCalculation) {
    const test_support::ScratchDir scratch("sovelk_e2e");
    write_file("MODELING.PRM", "MOD=" BOX_BIN "/\r\nDFLMOD=QURN1\r\nMDC=DRIVER1\r\n");
    write_file("R123.INP", kRunInput);
    const int st = platform::run_child({BOX_BIN "/SOVELK", "R123"}, {"/dev/null", "out.txt", "err.txt"});
    const std::string out = read_file("out.txt");
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(has(out, "Run R123, no.    1 logged in MODEL.EXT.")) << out << read_file("err.txt");
    EXPECT_TRUE(has(read_file("MODEL.EXT"), ".\r\n3  1\r\nR123        1\r\n"));
    EXPECT_TRUE(has(read_file("R123.OUT"), "CALC NO.    1 STORED."));
    // The label came through MODDOC.IN; PIMAR put its two channels in front.
    const std::string cdt = read_file("CALC0001.CDT");
    EXPECT_TRUE(has(cdt, "R123    ")) << "label";
    EXPECT_TRUE(has(cdt, "DRIVER1 ")) << "MODDOC.IN label";
    EXPECT_TRUE(has(cdt, "D(O3-NO)        O3-NO           ")) << "O3-NO channels";
    for (const char* gone : {"R123.INT", "STATUS.TMP", "TMP.PRM", "MODDOC.IN", "SOVELK.ERR"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
}

}  // namespace
