// Spectral-distribution adjustment: the interpolation between two wavelength
// grids, the #SDADJ block, and the adjusted spectra as the box model reads them.
#include <cstdint>
#include <string>
#include <vector>

#include "FENDRIL/aralin.h"
#include "boxmodel/chemistry/sdread.h"
#include "fuzz/entries/box_context.h"
#include "tests/lumping/spectral_support.h"

namespace {

using spectral_test::SpectralRoutine;

struct AralinCase {
    const char* name;
    std::vector<float> xin, yin, xout;
    float fill;
    int16_t ind;
    std::vector<float> yout;  // the points filled before a negative IND
};

void PrintTo(const AralinCase& c, std::ostream* os) { *os << c.name; }

class Aralin : public ::testing::TestWithParam<AralinCase> {};

TEST_P(Aralin, GivesItsIndAndValues) {
    const AralinCase& c = GetParam();
    std::vector<float> yout(std::max<std::size_t>(c.xout.size(), 1), -7.0f);
    int16_t ind = -99;
    lumping::ARALIN(platform::Span1<float>(yout.data(), static_cast<int>(c.xout.size())),
                    static_cast<int16_t>(c.xin.size()), platform::Span1<const float>(c.xin.data(), int(c.xin.size())),
                    platform::Span1<const float>(c.yin.data(), int(c.yin.size())), static_cast<int16_t>(c.xout.size()),
                    platform::Span1<const float>(c.xout.data(), int(c.xout.size())), ind, c.fill);
    EXPECT_EQ(ind, c.ind);
    for (std::size_t j = 0; j < c.yout.size(); ++j) EXPECT_FLOAT_EQ(yout[j], c.yout[j]) << "point " << j + 1;
}

INSTANTIATE_TEST_SUITE_P(
    IndTable, Aralin,
    ::testing::Values(
        AralinCase{"NoTableIsMinus3", {}, {}, {1}, 0, -3, {-7}},
        AralinCase{"NoOutputIsMinus3", {1}, {1}, {}, 0, -3, {}},
        AralinCase{"OutputDescendsIsMinus2", {1, 2, 3}, {10, 20, 30}, {1.5f, 1.2f}, 0, -2, {15}},
        AralinCase{"TableDescendsIsMinus1", {1, 3, 2}, {10, 30, 20}, {3.5f}, 0, -1, {-7}},
        AralinCase{"InsideIs0", {1, 2, 3}, {10, 20, 30}, {1, 1.5f, 1.5f, 2.75f}, 0, 0, {10, 15, 15, 27.5f}},
        AralinCase{"BelowIs1", {1, 2, 3}, {10, 20, 30}, {0.5f, 1.5f}, 0, 1, {10, 15}},
        AralinCase{"BelowWithFill", {1, 2, 3}, {10, 20, 30}, {0.5f}, -1, 1, {-1}},
        AralinCase{"LastAbscissaIs2", {1, 2, 3}, {10, 20, 30}, {2.5f, 3, 4}, 0, 2, {25, 30, 30}},
        AralinCase{"AboveWithFill", {1, 2, 3}, {10, 20, 30}, {4, 5}, 9, 2, {9, 9}},
        AralinCase{"BelowAndAboveIs3", {1, 2}, {10, 20}, {0, 1.5f, 2}, 0, 3, {10, 15, 20}},
        AralinCase{"RepeatedTablePointTakesTheFirst", {1, 2, 2, 3}, {10, 20, 40, 30}, {2, 2.5f}, 0, 0, {20, 35}},
        // A first point so large that it equals itself minus 1 still has no predecessor.
        AralinCase{"LargeFirstPoint", {1.0e8f, 2.0e8f}, {1, 2}, {1.0e8f}, 0, 0, {1}}),
    [](const auto& info) { return std::string(info.param.name); });

class Sdadj : public SpectralRoutine {
protected:
    // The written lines after ".SD-" read back by the box model's in-line spectrum
    // reader: its point count, or -1 when it failed.
    int box_model_points(const std::vector<std::string>& lines) {
        fuzz::Context ctx{{}, ""};
        std::string text;
        for (std::size_t k = 1; k < lines.size(); ++k) text += lines[k] + "\n";
        ctx.dir.write("SPECTRUM.INT", text);
        fuzz::BoxRun run(ctx);
        if (!run.input_from(ctx, "SPECTRUM.INT")) return -2;
        run.s().names.SDFILE = "";
        run.s().run.LNEWSD = true;
        run.s().run.IERR = 0;
        boxmodel::SDREAD(run.s(), run.output, run.s().io.input);
        return run.s().run.IERR == 0 ? run.s().run.NSWL : -1;
    }
};

TEST_F(Sdadj, BlockIsNormalisedToItsLargestValue) {
    ASSERT_EQ(read_block("0.30 2\n! a comment\n0.35, 8\n0.40 4\n#END\nNEXT\n"), 0) << console();
    EXPECT_EQ(table.NWLA, 3);
    EXPECT_FLOAT_EQ(table.FACA(1), 0.25f);
    EXPECT_FLOAT_EQ(table.FACA(2), 1.0f);
    EXPECT_FLOAT_EQ(table.FACA(3), 0.5f);
    EXPECT_FLOAT_EQ(table.WLA(2), 0.35f);
}

struct BlockError {
    const char* name;
    const char* lines;
    int16_t ierr;
    const char* message;
};

void PrintTo(const BlockError& c, std::ostream* os) { *os << c.name; }

class SdadjBlock : public SpectralRoutine, public ::testing::WithParamInterface<BlockError> {};

TEST_P(SdadjBlock, ErrorGivesItsStatusAndMessage) {
    const BlockError& c = GetParam();
    EXPECT_EQ(read_block(c.lines), c.ierr);
    EXPECT_NE(console().find(c.message), std::string::npos) << console();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdadjBlock,
    ::testing::Values(BlockError{"UnreadableValue", "0.30 1\n0.35 x\n#END\n", 2, "Bad line = 0.35 x"},
                      BlockError{"MissingValue", "0.30 1\n0.35\n#END\n", 2, "Error reading #SDADJ data."},
                      BlockError{"WavelengthsNotAscending", "0.30 1\n0.30 2\n#END\n", 2, "Bad WL order"},
                      BlockError{"InputEndsInTheBlock", "0.30 1\n0.35 2\n", 2, "Error reading #SDADJ data."},
                      BlockError{"OnePoint", "0.30 1\n#END\n", 6, "#SDADJ input requires at least two wl's"},
                      BlockError{"AllZero", "0.30 0\n0.35 0\n#END\n", 7, "All SD's zero in #SDADJ input"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sdadj, MoreThan500PointsAreRefused) {
    std::string lines;
    for (int k = 1; k <= 501; ++k) lines += std::to_string(0.2 + k * 0.001) + " 1\n";
    EXPECT_EQ(read_block(lines + "#END\n"), 1);
    EXPECT_NE(console().find("INCREASE MAXWLA IN SDADJ"), std::string::npos);
}

// The file sampled at exactly the block's wavelengths: there the adjusted
// spectrum is the block's normalised spectrum. The block starts at 0, so no
// point goes in front; beyond the block the factors are its end ratios.
TEST_F(Sdadj, ExactGridGivesTheBlockValues) {
    ASSERT_EQ(read_block("0.30 0\n0.35 2\n0.40 4\n#END\n"), 0);
    write("LAMP.SDR", "Lamp label\n0.30 5\n0.35 5\n0.40 2\n0.45 2\n");
    ASSERT_EQ(adjust("LAMP"), 0) << console();
    const auto lines = output_lines();
    EXPECT_EQ(lines, (std::vector<std::string>{".SD-", "Adjusted LAMP.SDR", "! Adjusted LAMP.SDR", "! Adjustments:",
                                               "!    wl    Fac", "!  0.3000  0.0000", "!  0.3500  0.1000",
                                               "!  0.4000  0.5000", "!", "  0.3000  0.000E+00", "  0.3500  5.000E-01",
                                               "  0.4000  1.000E+00", "  0.4500  1.000E+00", "#END"}));
    EXPECT_EQ(box_model_points(lines), 4);
}

// A first value that is not 0 puts the point 2*0.30 - 0.35 = 0.25 with 0 in
// front: the file's point at 0.275 gets half the first ratio 0.5.
TEST_F(Sdadj, NonzeroFirstValueAddsAPointInFront) {
    ASSERT_EQ(read_block("0.30 1\n0.35 1\n#END\n"), 0);
    write("LAMP.SDR", "Lamp\n0.20 1\n0.275 1\n0.30 2\n0.35 4\n");
    ASSERT_EQ(adjust("LAMP"), 0) << console();
    EXPECT_FLOAT_EQ(table.WLA(0), 0.25f);
    const auto lines = output_lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[6], "!  0.3500  0.2500");  // the ratios listed are those of the block's own points
    EXPECT_EQ(lines[8], "  0.2000  0.000E+00");
    EXPECT_EQ(lines[9], "  0.2750  2.500E-01");
    EXPECT_EQ(lines[10], "  0.3000  1.000E+00");
    EXPECT_EQ(lines[11], "  0.3500  1.000E+00");
}

TEST_F(Sdadj, FileOutsideTheBlockIsARangeError) {
    ASSERT_EQ(read_block("0.30 0\n0.35 1\n#END\n"), 0);
    write("LOW.SDR", "Low\n0.20 1\n0.30 1\n");
    write("HIGH.SDR", "High\n0.35 1\n0.40 1\n");
    EXPECT_EQ(adjust("LOW"), 5);
    EXPECT_EQ(adjust("HIGH"), 5);
    EXPECT_NE(console().find("SDADJ WAVELENGTHS OUT OF RANGE"), std::string::npos);
}

// 2 * (-3E38) - 3E38 is no 32-bit real: no point can go in front.
TEST_F(Sdadj, PointInFrontBeyondTheRealsIsARangeError) {
    ASSERT_EQ(read_block("-3E38 1\n3E38 1\n#END\n"), 0);
    write("WIDE.SDR", "Wide\n-1 1\n1 1\n");
    EXPECT_EQ(adjust("WIDE"), 5);
}

TEST_F(Sdadj, UseRunWritesTheBlockWithALabelLine) {
    ASSERT_EQ(read_block("0.30 1\n0.35 4\n#END\n"), 0);
    ASSERT_EQ(adjust(" Use Run"), 0);
    const auto lines = output_lines();
    EXPECT_EQ(lines, (std::vector<std::string>{".SD-", "Measured spectrum of the run (#SDADJ)", "  0.3000  2.500E-01",
                                               "  0.3500  1.000E+00", "#END"}));
    EXPECT_EQ(box_model_points(lines), 2);
}

// Every file the box model reads is adjusted: "!" comments, "UNCO", "="
// and TAB separators, the name up to its first blank, "#END" or a line blank
// in columns 1-8 ending the points.
TEST_F(Sdadj, FilesOfTheBoxModelsFormAreAccepted) {
    ASSERT_EQ(read_block("0.30 0\n0.50 1\n#END\n"), 0);
    std::filesystem::create_directory("DIR");
    write("DIR/LAMP.SDR", "Label\n! comment\n0.30=1\n0.40\t1\n0.50, 1\n#END\n0.60 junk\n");
    ASSERT_EQ(adjust("LAMP   old name", "DIR/ more"), 0) << console();
    auto lines = output_lines();
    EXPECT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[1], "Adjusted DIR/LAMP.SDR");
    EXPECT_EQ(lines[9], "  0.4000  5.000E-01");
    EXPECT_EQ(lines[10], "  0.5000  1.000E+00");

    prog->out.open("OUT.INT", platform::FileStatus::unknown);
    write("BLANK.SDR", "Label\n0.30 1\n0.50 1\n        x\n0.60 junk\n");
    EXPECT_EQ(adjust("BLANK"), 0) << console();
    EXPECT_EQ(output_lines().size(), 11u);
}

// A long directory and name keep the "! Adjusted" comment on one line: a
// name on a line of its own would be read by the box model as a point.
TEST_F(Sdadj, LongFileNameStaysInItsComment) {
    ASSERT_EQ(read_block("0.30 0\n0.50 1\n#END\n"), 0);
    const std::string directory = "spectra_directory_of_the_chamber_26/";
    const std::string name = "blacklight_lamps_measured_in_june_2026";
    std::filesystem::create_directory(directory);
    write(directory + name + ".SDR", "Label\n0.30 1\n0.50 1\n");
    ASSERT_EQ(adjust(name, directory), 0) << console();
    const auto lines = output_lines();
    EXPECT_EQ(lines[2], "! Adjusted " + directory + name + ".SDR");
    EXPECT_EQ(lines[3], "! Adjustments:");
    EXPECT_EQ(box_model_points(lines), 2);
}

TEST_F(Sdadj, ResponseCorrectionOfTheFileIsApplied) {
    ASSERT_EQ(read_block("0.25 0\n0.26 1\n#END\n"), 0);
    // 0.26 carries the factor 1.1: the file value 1 becomes 1.1, the block's 1 gives the ratio 1/1.1.
    write("UNC.SDR", "Label\nUNCO\n0.25 1\n0.26 1\n");
    ASSERT_EQ(adjust("UNC"), 0) << console();
    const auto lines = output_lines();
    EXPECT_EQ(lines[6], "!  0.2600  0.9091");
    EXPECT_EQ(lines[9], "  0.2600  1.000E+00");
}

struct FileError {
    const char* name;
    const char* file;  // nullptr for none
    int16_t ierr;
    const char* message;
};

void PrintTo(const FileError& c, std::ostream* os) { *os << c.name; }

class SdadjFile : public SpectralRoutine, public ::testing::WithParamInterface<FileError> {};

TEST_P(SdadjFile, ErrorGivesItsStatusAndMessage) {
    const FileError& c = GetParam();
    ASSERT_EQ(read_block("0.30 1\n0.40 1\n#END\n"), 0);
    if (c.file != nullptr) write("F.SDR", c.file);
    EXPECT_EQ(adjust("F"), c.ierr);
    EXPECT_NE(console().find(c.message), std::string::npos) << console();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SdadjFile,
    ::testing::Values(FileError{"Missing", nullptr, 2, "File = F.SDR does not exist."},
                      FileError{"Empty", "", 2, "No data in file = F.SDR"},
                      FileError{"OnlyALabel", "Label\n", 2, "No data in file = F.SDR"},
                      FileError{"Undecodable", "Label\n0.30 x\n", 2, "Error reading Sdist data in F.SDR"},
                      FileError{"Descending", "Label\n0.30 1\n0.35 1\n0.32 1\n0.45 1\n", -1, "Bad WL order in F.SDR"},
                      FileError{"ZeroWhereBlockIsNot", "Label\n0.20 0\n0.50 0\n", 6,
                                "#SDADJ Sdist is nonzero where SD is zero in F.SDR"},
                      FileError{"CorrectionBelow025", "Label\nUNCO\n0.20 1\n0.50 1\n", 2,
                                "Response correction below 0.25 in F.SDR"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sdadj, MoreThan1200FilePointsAreRefused) {
    ASSERT_EQ(read_block("0.30 1\n0.40 1\n#END\n"), 0);
    std::string file = "Label\n";
    for (int k = 1; k <= 1201; ++k) file += std::to_string(0.2 + k * 0.0001) + " 1\n";
    write("BIG.SDR", file);
    EXPECT_EQ(adjust("BIG"), 4);
    EXPECT_NE(console().find("INCREASE MAXWL IN SDADJ"), std::string::npos);
}

}  // namespace
