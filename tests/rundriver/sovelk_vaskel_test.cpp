// The single-run driver with the assignment-lumping build as its lumping
// program (LMPPGM=VASKEL): a mixture of detailed compounds becomes the model
// species of the delivered build QURN, which the status line then names.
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

// Detailed compounds onto QURN's species; no lumped groups, so the status line
// is the bare model-program prefix QURN.
const char* kControl =
    "! Assignments of the driver test: detailed compounds onto QURN's species.\r\n"
    "TEMP 298\r\n"
    "REPLACE\r\n"
    "C3H6 PROPENE 1.0\r\n"
    "END\r\n"
    "SPECIES\r\n"
    "ETHE\r\n"
    "PRPE\r\n"
    "ALK4\r\n"
    "END\r\n"
    "ASSIGN\r\n"
    "PROPENE PRPE\r\n"
    "ETHENE  ETHE\r\n"
    "N-BUTANE ALK4\r\n"
    "N-PENTANE ALK4\r\n"
    "END\r\n";

const char* kRunInput =
    "V200     propene - n-butane - NOx, lumped by assignments\r\n"
    "MODEL QURN\r\n"
    "SAVE\r\n"
    ".\r\n"
    ".T0 0.0\r\n"
    ".TEND 60.0\r\n"
    ".DPR 30.0\r\n"
    "NO 0.30\r\n"
    "NO2 0.10\r\n"
    ".LUMP\r\n"
    "C3H6      0.20\r\n"
    "N-BUTANE  0.40\r\n"
    "N-PENTANE 0.10\r\n"
    ".\r\n"
    ".INT\r\n";

TEST(SovelkWithVaskel, AssignmentLumpingRunsThroughTheDriver) {
    const test_support::ScratchDir scratch("sovelk_vaskel");
    write_file("MODELING.PRM", "MOD=" BOX_BIN "/\r\nDFLMOD=QURN1\r\nLMPPGM=VASKEL\r\nLCC=DRIVER\r\nMPR=QURN\r\n");
    write_file("DRIVER.LCC", kControl);
    write_file("V200.INP", kRunInput);
    const int st = platform::run_child({BOX_BIN "/SOVELK", "V200"}, {"/dev/null", "out.txt", "err.txt"});
    const std::string out = read_file("out.txt");
    EXPECT_EQ(st, 0);
    EXPECT_TRUE(has(out, "Run V200, no.    1 logged in MODEL.EXT.")) << out << read_file("err.txt");
    EXPECT_TRUE(has(read_file("MODEL.EXT"), "V200        1\r\n"));
    // QURN itself ran (not the default QURN1): its listing names it, and the
    // assigned amounts reached its species (n-butane and n-pentane summed).
    const std::string listing = read_file("V200.OUT");
    EXPECT_TRUE(has(listing, "CALC NO.    1 STORED.")) << listing;
    EXPECT_TRUE(has(listing, "QURN chamber mechanism"));
    EXPECT_TRUE(has(listing, "INPUT = \"ALK4      5.0000E-01\""));
    EXPECT_TRUE(has(listing, "INPUT = \"PRPE      2.0000E-01\""));
    EXPECT_FALSE(fs::exists("SOVELK.ERR")) << read_file("SOVELK.ERR");
    EXPECT_TRUE(has(read_file("CALC0001.CDT"), "D(O3-NO)        O3-NO           "));
}

}  // namespace
