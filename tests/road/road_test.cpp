// The whole road of one chamber run with the real programs, as a chemist runs
// it: samples/road/run.sh in a fresh directory (run text file, binary run
// file, run input file, lumping, box model, O3-NO channels, index, summary
// table, CSV file), then the products checked one by one, the status-file
// protocol step by step, and the failures along the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::text_lines;
using test_support::write_file;

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string first_line(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

// A stored calculation read straight from its bytes (escaped binary records):
// records 1-3 hold the format and number, title and program, channel names;
// every further record the time and one value per channel.
struct StoredCalc {
    std::string program;
    std::vector<std::string> channels;
    std::vector<float> times;
    std::vector<std::vector<float>> values;  // per record, per channel

    std::vector<float> channel(const std::string& name) const {
        std::vector<float> out;
        const auto at = std::find(channels.begin(), channels.end(), name);
        if (at == channels.end()) return out;
        for (const auto& rec : values) out.push_back(rec[static_cast<std::size_t>(at - channels.begin())]);
        return out;
    }
};

std::vector<std::string> records_of(const std::string& bytes) {
    std::vector<std::string> records;
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) != 0xFC) return records;
    std::string rec;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0xFC && i + 1 < bytes.size()) {
            rec += bytes[++i];
        } else if (b == 0xFE) {
            records.push_back(rec);
            rec.clear();
        } else {
            rec += bytes[i];
        }
    }
    return records;
}

std::string trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

StoredCalc read_calc(const fs::path& path) {
    StoredCalc calc;
    const auto recs = records_of(read_file(path));
    if (recs.size() < 3) return calc;
    calc.program = trimmed(recs[1].substr(80, 16));
    int16_t n = 0;
    std::memcpy(&n, recs[2].data(), 2);
    for (int k = 0; k < n; ++k) calc.channels.push_back(trimmed(recs[2].substr(2 + 16 * static_cast<std::size_t>(k), 16)));
    for (std::size_t r = 3; r < recs.size(); ++r) {
        std::vector<float> v(static_cast<std::size_t>(n) + 1);
        std::memcpy(v.data(), recs[r].data(), std::min(recs[r].size(), v.size() * 4));
        calc.times.push_back(v[0]);
        calc.values.emplace_back(v.begin() + 1, v.end());
    }
    return calc;
}

std::vector<std::string> split(const std::string& line, char sep) {
    std::vector<std::string> out;
    std::stringstream in(line);
    std::string cell;
    while (std::getline(in, cell, sep)) out.push_back(cell);
    return out;
}

const std::vector<std::string> kPrograms = {"KROVCONV", "RKROV", "SOVELK", "FENDRIL", "QURN1", "PIMAR", "TALWIX", "BRENOX"};

class Road : public ::testing::Test {
protected:
    void SetUp() override {
        std::string missing;
        for (const auto& program : kPrograms)
            if (!platform::exe_exists(std::string(BOX_BIN) + "/" + program)) missing += " " + program;
        if (!missing.empty()) GTEST_SKIP() << "not in the build:" << missing;
        run_ = scratch_.path() / "run";
        const std::string script = std::string(BOX_FIXTURES) + "/../../samples/road/run.sh";
        status_ = platform::run_child({"/bin/bash", script, BOX_BIN, run_.string()},
                                      {"/dev/null", (scratch_.path() / "road.out").string(),
                                       (scratch_.path() / "road.err").string()});
        console_ = read_file(scratch_.path() / "road.out") + read_file(scratch_.path() / "road.err");
        fs::current_path(run_);
    }

    // SOVELK on the run again, with a parameter file of its own; the console.
    std::string sovelk(const std::string& prm_lines) {
        write_file("ROAD.PRM", prm_lines);
        platform::run_child({std::string(BOX_BIN) + "/SOVELK", "EC0426", "ROAD"}, {"/dev/null", "sovelk.out", "sovelk.out"});
        return read_file("sovelk.out");
    }

    const test_support::ScratchDir scratch_{"road"};
    fs::path run_;
    int status_ = -1;
    std::string console_;
};

TEST_F(Road, RunsFromTheMeasuredDataToTheSummaryTableAndTheCsvFile) {
    ASSERT_EQ(status_, 0) << console_;
    for (const char* product : {"KRV/EC0426.KRV", "INP/EC0426.INP", "CAL/CALC0001.CDT", "EXT/MODEL.EXT",
                                "SUMMARY.CSV", "CSV/CALC0001.CSV"}) {
        EXPECT_TRUE(fs::exists(product)) << product;
        EXPECT_TRUE(has(console_, (run_ / product).string())) << "run.sh names " << product;
    }
    // SOVELK cleaned up after an accepted run.
    for (const char* gone : {"EC0426.INT", "STATUS.TMP", "TMP.PRM", "MODDOC.IN", "SOVELK.ERR"})
        EXPECT_FALSE(fs::exists(gone)) << gone;
}

TEST_F(Road, RunInputFileHoldsTheInitialConcentrationsAndTheLumpingCommands) {
    ASSERT_EQ(status_, 0) << console_;
    const auto lines = text_lines(read_file("INP/EC0426.INP"));
    const std::vector<std::string> expected = {
        "EC0426   Surrogate - NOx, blacklights, six hours",
        "MODEL=", "SAVE", "NOOUT", ".", ".LBL1 EC0426", ".DPRN    15.", "@MODDOC.IN", "@CHAR\\EC0-03.CHR",
        ".TEMP 298.00", "P(1) 0.3000", ".LUMP", "NOLUMP",
        "NO        2.480E-01", "NO2       1.010E-01", "PROPENE   3.010E-01", "N-C4      4.020E-01",
        "TOLUENE   1.002E-01", "M-XYLENE  5.010E-02",
        "HCHO      4.000E-03", "CO        1.500E-01", ".",
        "#FHONO 0.010", ".DIL 1.700E-04", ".TEND   360.", ".INT"};
    std::vector<std::string> got;
    for (const auto& line : lines)
        if (line.rfind("! Created by RKROVINP ", 0) != 0) got.push_back(trimmed(line));
    EXPECT_EQ(got, expected);
}

TEST_F(Road, StatusFileNamesTheLumpedBuildAndThenTheModelsVerdict) {
    ASSERT_EQ(status_, 0) << console_;
    // Lumping only: SOVELK shows the command of the build that the status line named,
    // and leaves the merged parameter file and the documentation include.
    platform::run_child({std::string(BOX_BIN) + "/SOVELK", "EC0426", "MODEL", "NOLOG", "INTFILE"},
                        {"/dev/null", "intfile.out", "intfile.out"});
    const std::string shown = read_file("intfile.out");
    EXPECT_TRUE(has(shown, "INT command line = \"MOD/QURN1 EC0426 TMP\"")) << shown;

    // The lumping step as SOVELK starts it, with its status line kept.
    platform::run_child({std::string(BOX_BIN) + "/FENDRIL", "INP/EC0426.INP", "EC0426.INT", "TMP"},
                        {"/dev/null", "lump.out", "lump.out"});
    EXPECT_EQ(first_line(read_file("STATUS.TMP")), "QURN1") << read_file("lump.out");
    // The characterisation file included, the organic compounds as the build's
    // species, n-butane as QURN1's lumped alkane with its kOH (2.35E-12 cm3 s-1
    // times 4.40373E17/298) and yields.
    const std::vector<std::string> expected = {
        "EC0426   Surrogate - NOx, blacklights, six hours",
        "MODEL=QURN1", "SAVE", "NOOUT", ".", ".LBL1 EC0426", ".DPRN    15.",
        ".LBL6 EC0 chamber, characterisation set 3",
        ".SD-BLKLT", "#KO3W    1.5E-05", "#KNO2W   1.7E-04", "#WALLS   2.0E-04", "#YHONOW  1.0E-03",
        ".TEMP 298.00", "P(1) 0.3000", "! Lumping T =   298.00",
        "NO        2.4800E-01", "NO2       1.0100E-01", "PRPE      3.0100E-01", "ARO1      1.0020E-01",
        "ARO2      5.0100E-02", "HCHO      4.0000E-03", "CO        1.5000E-01",
        ".NAME ALK4 N-C4", "N-C4      4.0200E-01", "K(A4OH)   3.4727E+03",
        "A4R2O2    1.0000E-01", "A4CCHO    2.5000E-01", "A4RCHO    5.0000E-02", "A4MEK     7.0000E-01",
        "#FHONO 0.010", ".DIL 1.700E-04", ".TEND   360.", ".INT"};
    std::vector<std::string> got;
    for (const auto& line : text_lines(read_file("EC0426.INT"))) got.push_back(trimmed(line));
    EXPECT_EQ(got, expected);

    // The build that was named then leaves its verdict.
    fs::remove("STATUS.TMP");
    platform::run_child({"MOD/QURN1", "EC0426", "TMP"}, {"/dev/null", "model.out", "model.out"});
    EXPECT_EQ(first_line(read_file("STATUS.TMP")), "INT OK") << read_file("model.out");
}

TEST_F(Road, ProductsAgreeWithTheStoredCalculation) {
    ASSERT_EQ(status_, 0) << console_;
    const StoredCalc calc = read_calc("CAL/CALC0001.CDT");
    EXPECT_EQ(calc.program, "QURN1");
    ASSERT_GE(calc.channels.size(), 3u);
    EXPECT_EQ(calc.channels[0], "D(O3-NO)");
    EXPECT_EQ(calc.channels[1], "O3-NO");
    ASSERT_EQ(calc.times.size(), 25u) << "0 to 360 minutes every 15";
    EXPECT_EQ(calc.times.back(), 360.0f);

    // The index holds the run's line.
    EXPECT_TRUE(has(read_file("EXT/MODEL.EXT"), ".\r\n3  1\r\nEC0426      1\r\n")) << read_file("EXT/MODEL.EXT");

    // The summary row: O3 maximum, final O3-NO, NO2 at hour 3, in the 8-character form.
    const auto o3 = calc.channel("O3");
    const auto o3no = calc.channel("O3-NO");
    const auto no2 = calc.channel("NO2");
    ASSERT_FALSE(o3.empty());
    const float o3max = *std::max_element(o3.begin(), o3.end());
    const auto summary = text_lines(read_file("SUMMARY.CSV"));
    ASSERT_GE(summary.size(), 4u);
    EXPECT_EQ(summary[2], "RunID,Msg,O3        ,O3-NO/F   ,NO2-3     ,");
    const auto row = split(summary[3], ',');
    ASSERT_GE(row.size(), 5u) << summary[3];
    EXPECT_EQ(row[0], "EC0426  ");
    char want[16];
    std::snprintf(want, sizeof want, "%7.4f ", static_cast<double>(o3max));
    EXPECT_EQ(row[2].substr(0, 8), want) << "O3 maximum of the stored channel";
    std::snprintf(want, sizeof want, "%7.4f ", static_cast<double>(o3no.back()));
    EXPECT_EQ(row[3].substr(0, 8), want) << "final O3-NO";
    const auto at3 = std::find(calc.times.begin(), calc.times.end(), 180.0f);
    ASSERT_NE(at3, calc.times.end());
    std::snprintf(want, sizeof want, "%7.4f ", static_cast<double>(no2[static_cast<std::size_t>(at3 - calc.times.begin())]));
    EXPECT_EQ(row[4].substr(0, 8), want) << "NO2 at hour 3";

    // The CSV file: its O3 column holds the stored values.
    const auto csv = text_lines(read_file("CSV/CALC0001.CSV"));
    ASSERT_EQ(csv.size(), 6u + calc.times.size());
    EXPECT_EQ(csv[2], "Model  ,QURN1");
    const auto heads = split(csv[5], ',');
    const auto col = std::find(heads.begin(), heads.end(), "O3        ");
    ASSERT_NE(col, heads.end()) << csv[5];
    for (std::size_t r = 0; r < calc.times.size(); ++r) {
        const auto cells = split(csv[6 + r], ',');
        std::snprintf(want, sizeof want, "%10.3E", static_cast<double>(o3[r]));
        EXPECT_EQ(cells.at(static_cast<std::size_t>(col - heads.begin())), want) << "record " << r + 1;
    }

    // Chemistry: the simulated O3 maximum lies within a factor of two of the
    // measured one (0.447 ppm at 14:30 in the run text file).
    EXPECT_GT(o3max, 0.447f / 2);
    EXPECT_LT(o3max, 0.447f * 2);
}

TEST_F(Road, MissingBuildFallsBackToTheDefaultModel) {
    ASSERT_EQ(status_, 0) << console_;
    // A prefix of no delivered build: the lumping names QURX1, which is missing.
    const std::string shown = sovelk("MPR=QURX\r\n");
    EXPECT_TRUE(has(shown, "Run EC0426, no.    2 logged in ROAD.EXT.")) << shown;
    EXPECT_EQ(read_calc("CAL/CALC0002.CDT").program, "QURN1");
    EXPECT_FALSE(fs::exists("SOVELK.ERR"));
}

TEST_F(Road, LumpingFailureLeavesNoModelInputAndIsLogged) {
    ASSERT_EQ(status_, 0) << console_;
    // The chamber characterisation file that the run input file includes is
    // missing: the lumping program's error end.
    fs::remove("CHAR/EC0-03.CHR");
    const std::string shown = sovelk("");
    EXPECT_TRUE(has(shown, "FENDRIL FAILED.  FENDRIL COMMAND LINE IS:")) << shown;
    EXPECT_FALSE(fs::exists("EC0426.INT"));
    EXPECT_FALSE(fs::exists("STATUS.TMP"));
    EXPECT_FALSE(fs::exists("ROAD.EXT"));
    EXPECT_FALSE(fs::exists("CAL/CALC0002.CDT"));
    EXPECT_TRUE(has(read_file("SOVELK.ERR"), "EC0426:  FENDRIL FAILED ")) << read_file("SOVELK.ERR");
}

TEST_F(Road, FailedBoxModelRunStoresNothingAndIsLogged) {
    ASSERT_EQ(status_, 0) << console_;
    // A characterisation file with a coefficient the build does not have.
    write_file("CHAR/EC0-03.CHR", read_file("CHAR/EC0-03.CHR") + "#NOSUCH  1.0\r\n");
    const std::string calc_prm = read_file("CAL/CALC.PRM");
    const std::string shown = sovelk("");
    EXPECT_TRUE(has(shown, "INT failed using model = QURN1")) << shown;
    EXPECT_EQ(read_file("CAL/CALC.PRM"), calc_prm) << "no number taken";
    EXPECT_FALSE(fs::exists("CAL/CALC0002.CDT"));
    EXPECT_FALSE(fs::exists("ROAD.EXT"));
    EXPECT_EQ(text_lines(read_file("LOG/CALC.LOG")).size(), 1u) << read_file("LOG/CALC.LOG");
    EXPECT_TRUE(has(read_file("SOVELK.ERR"), "EC0426:  INT FAILED ")) << read_file("SOVELK.ERR");
}

TEST_F(Road, SampleControlFileAveragesTheAlkanesOfAMixture) {
    ASSERT_EQ(status_, 0) << console_;
    // The run input file of the road lumps one compound per group (NOLUMP); a
    // mixture of its own shows the averaged kOH of the sample's alkane group.
    write_file("MIX.INP",
               "MIX      Alkane mixture\r\nMODEL=\r\n.TEMP 298.0\r\n.LUMP\r\nN-C4     0.40\r\nN-C5     0.20\r\n.\r\n.INT\r\n");
    platform::run_child({std::string(BOX_BIN) + "/FENDRIL", "MIX.INP", "MIX.INT"}, {"/dev/null", "mix.out", "mix.out"});
    // Amount-weighted: kOH = (0.4 k(n-butane) + 0.2 k(n-pentane)) / 0.6, with
    // k = 2.35E-12 and 3.80E-12 cm3 s-1 times 4.40373E17/298 = 3472.7 and 5615.5;
    // yields averaged the same way.
    const std::string lumped = read_file("MIX.INT");
    for (const char* line : {"ALK4      6.0000E-01", "K(A4OH)   4.1870E+03", "A4R2O2    2.1667E-01", "A4CCHO    2.6667E-01",
                             "A4RCHO    1.0000E-01", "A4MEK     6.5000E-01"})
        EXPECT_TRUE(has(lumped, line)) << line << "\n" << lumped << read_file("mix.out");
    EXPECT_EQ(first_line(read_file("STATUS.TMP")), "QURN1");
}

}  // namespace
