// KROVCONV end to end: every pair of forms, the configuration keys, the
// comment scratch file, replacing a file in place, usage and refusals.
#include <functional>

#include "tests/rundata/rkrov_fixture.h"

namespace rundata_test {
namespace {

// Runs whole conversions by program name and word list in the fixture's directory, then judges
// them by exit status, console text and the files left behind. A test first puts input files, and
// where needed a MODELING.PRM of path prefixes, in place, because the program takes its input from
// disk. The console text has to be read after the run it describes.
class Krovconv : public RkrovRun {
protected:
    static int krovconv(const std::vector<std::string>& words) { return run_program("KROVCONV", words); }
    void sample_krv(const std::string& path = "VZ1234.KRV") {
        auto rs = std::make_unique<RUNSET>(krovsubs::kConverter);
        fill_sample(*rs);
        write_krv(path, *rs, kSampleComments);
    }
};

TEST_F(Krovconv, BinaryToTextAndBack) {
    sample_krv();
    std::filesystem::create_directory("OUT");
    // The value is put straight in front of the file name, so the slash belongs to it: OUT/ and
    // VZ1234.KRO give OUT/VZ1234.KRO.
    write("MODELING.PRM", "KROOUT=OUT/\r\n");
    // The form code is given in lower case here and in upper case on the way back; both must be
    // accepted.
    ASSERT_EQ(krovconv({"krvkro", "VZ1234"}), 0) << console();
    EXPECT_TRUE(has(console(), "File = VZ1234.KRV read.\n"));
    EXPECT_TRUE(has(console(), "File = OUT/VZ1234.KRO written.\n"));
    const std::string kro = slurp("OUT/VZ1234.KRO");
    // 17 is the length of the full first line: an 8-character keyword field, the comma, 6
    // characters of run name, CR and LF.
    EXPECT_EQ(kro.substr(0, 17), "FILE    ,VZ1234\r\n");
    // A comment line that starts with a period goes into the NOTES block, with a comma after the
    // period. The other lines go into COMMENTS without their leading blanks.
    EXPECT_TRUE(has(kro, "\r\nNOTES\r\n.,Present (0): O3\r\nENDNOTES\r\n"));
    EXPECT_TRUE(has(kro, "\r\nCOMMENTS\r\nchecked by hand\r\nENDCOMMENTS\r\n"));
    EXPECT_TRUE(exists("VZ1234.CMT"));

    // With no input key set, the text file is looked for in the current directory, so it has to
    // move out of OUT before it can be read back.
    std::filesystem::rename("OUT/VZ1234.KRO", "VZ1234.KRO");
    write("MODELING.PRM", "KRVOUT=OUT/\r\n");
    ASSERT_EQ(krovconv({"KROKRV", "VZ1234"}), 0) << console();
    EXPECT_TRUE(has(console(), "File = OUT/VZ1234.KRV written.\n"));
    // The second conversion finds VZ1234.CMT and takes TMP.CMT.
    EXPECT_TRUE(exists("TMP.CMT"));
    // The trip through text swaps the two lines: the plain comment now comes ahead of the note.
    // The exact match also shows that both kinds regain their scratch file form.
    EXPECT_EQ(slurp("TMP.CMT"), "  checked by hand\r\n. Present (0): O3\r\n");
}

TEST_F(Krovconv, ImageToBothForms) {
    write("VZ1234.IMG", crlf_lines({"  11234     2" + std::string(16, ' ') + "Image run", " ", " ",
                                    "      0     0     0     0     0     0 1.0000E+00     0", "  .an image comment"}));
    // The image's last line, "  .an image comment", has its period behind two blanks and still has
    // to come out as a note.
    ASSERT_EQ(krovconv({"IMGKRO", "VZ1234"}), 0) << console();
    EXPECT_TRUE(has(slurp("VZ1234.KRO"), "TITLE   ,\"Image run"));
    EXPECT_TRUE(has(slurp("VZ1234.KRO"), "NOTES\r\n.,an image comment\r\n"));
    ASSERT_EQ(krovconv({"IMGKRV", "VZ1234"}), 0) << console();
    EXPECT_TRUE(exists("VZ1234.KRV"));
}

TEST_F(Krovconv, ConversionIntoTheSameFileReplacesItWhole) {
    sample_krv();
    // Input and output have the same name, so the result is built under the name with a $ added.
    // That file must be gone once the conversion has succeeded.
    ASSERT_EQ(krovconv({"KRVKRV", "VZ1234"}), 0) << console();
    const std::string once = slurp("VZ1234.KRV");
    // 0xFC opens the escaped record form. The cast is needed where char is signed, since the byte
    // would then compare as -4 and not 252.
    EXPECT_EQ(static_cast<unsigned char>(once[0]), 0xFC);
    EXPECT_FALSE(exists("VZ1234.KRV$"));
    ASSERT_EQ(krovconv({"KRVKRO", "VZ1234"}), 0);
    const std::string kro = slurp("VZ1234.KRO");
    ASSERT_EQ(krovconv({"KROKRO", "VZ1234"}), 0) << console();
    EXPECT_EQ(slurp("VZ1234.KRO").size(), kro.size());
    EXPECT_FALSE(exists("VZ1234.KRO$"));
}

TEST_F(Krovconv, CommentScratchFileStartsEmpty) {
    auto rs = std::make_unique<RUNSET>(krovsubs::kConverter);
    fill_sample(*rs);
    write_krv("VZ1234.KRV", *rs);  // no comments
    // An existing VZ1234.CMT makes the program turn to TMP.CMT, which is filled as well. The run
    // has no comments of its own, so old text in the output could come only from these two files.
    write("VZ1234.CMT", "  left by an earlier run\r\n");
    write("TMP.CMT", "  left by another run\r\n");
    ASSERT_EQ(krovconv({"KRVKRO", "VZ1234"}), 0) << console();
    EXPECT_FALSE(has(slurp("VZ1234.KRO"), "left by"));
    EXPECT_EQ(slurp("TMP.CMT"), "");
}

TEST_F(Krovconv, InputKeysWithTheirInForms) {
    std::filesystem::create_directory("A");
    std::filesystem::create_directory("B");
    sample_krv("A/VZ1234.KRV");
    // B holds no run, so success shows that KRVIN is preferred to KRV. The second half drops KRVIN
    // and expects KRV to serve as the input prefix.
    write("MODELING.PRM", "KRVIN=A/\r\nKRV=B/\r\n");
    ASSERT_EQ(krovconv({"KRVKRO", "VZ1234"}), 0) << console();
    EXPECT_TRUE(has(console(), "File = A/VZ1234.KRV read.\n"));
    write("MODELING.PRM", "KRV=A/\r\n");
    ASSERT_EQ(krovconv({"KRVKRO", "VZ1234"}), 0) << console();
    EXPECT_TRUE(has(console(), "File = A/VZ1234.KRV read.\n"));
}

// One command line that must be turned down. The message is matched as a part of the console text,
// so a row may give just a piece of it.
struct Refusal {
    const char* what;
    std::vector<std::string> words;
    const char* message;
};

class KrovconvRefusals : public Krovconv, public ::testing::WithParamInterface<Refusal> {};

TEST_P(KrovconvRefusals, EndsWithStatus2AndNoOutput) {
    // Both VZ1234 inputs exist, so a row that names one of them is refused for its own reason and
    // not for a missing file.
    sample_krv();
    write("VZ1234.KRO", "FILE    ,VZ1234\r\n");
    EXPECT_EQ(krovconv(GetParam().words), 2);
    EXPECT_TRUE(has(console(), GetParam().message)) << console();
    EXPECT_FALSE(has(console(), "written."));
    EXPECT_FALSE(exists("VZ1234.IMG"));
}

// The code must have six letters, so the five of KRVKR bring up the usage text, as a missing run
// name does. The image output row shows that the input is read before that output form is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, KrovconvRefusals,
    ::testing::Values(
        Refusal{"short code", {"KRVKR", "VZ1234"},
                "KROVCONV iiiooo run_name              iii=KRV/KRO/IMG FOR INPUT\n"
                "                                      ooo=KRV/KRO/IMG FOR OUTPUT\n\n"
                "Input from KRV=,KRO=,IMG=,\nOutput to KRVOUT=,KROOUT=,IMGOUT=  in MODELING.PRM\n"},
        Refusal{"no run", {"KRVKRO"}, "iii=KRV/KRO/IMG FOR INPUT"},
        Refusal{"unknown output", {"KRVXYZ", "VZ1234"}, "Unrecognized KROVPRO data set type = XYZ\n"},
        Refusal{"unknown input", {"ABCKRO", "VZ1234"}, "Unrecognized KROVPRO data set type = ABC\n"},
        Refusal{"image output", {"KRVIMG", "VZ1234"}, "File = VZ1234.KRV read.\nIMG format not supported.\n"},
        Refusal{"new output", {"KRVNEW", "VZ1234"}, "NEW format not supported.\n"},
        Refusal{"new input", {"NEWKRV", "VZ1234"}, "NEW format not supported.\n"},
        Refusal{"missing input", {"IMGKRV", "VZ1234"}, "File = VZ1234.IMG does not exist.\n"},
        Refusal{"bad text file", {"KROKRV", "VZ9999"}, "File = VZ9999.KRO does not exist.\n"}),
    WhatName());

// The bad line is repeated on the console, and the output must not exist afterwards, not even as
// an empty file.
TEST_F(Krovconv, ReaderFailureLeavesNoOutput) {
    write("VZ1234.KRO", "TZERO   ,later\r\n");
    EXPECT_EQ(krovconv({"KROKRV", "VZ1234"}), 2);
    EXPECT_TRUE(has(console(), "Error reading .KRO file.  Bad line:\nTZERO   ,later\n"));
    EXPECT_FALSE(exists("VZ1234.KRV"));
}

TEST_F(Krovconv, ChannelsLeftOutAreReportedWithStatus2) {
    // The channels name time set 1 of a run that has none.
    auto recs = sample_records();
    Header h;
    // The count and the record have to go together: with the count at 0, a time set record left in
    // place would be read as the first channel.
    h.ntset = 0;
    recs[0] = h.rec();
    recs.erase(recs.begin() + 4);
    write("VZ1234.KRV", escaped_file(recs));
    // Unlike a refusal, this run still writes its text file. Status 2, the BADRUNS.LIS entry and
    // an ERROR line inside the output tell of the channels left out.
    EXPECT_EQ(krovconv({"KRVKRO", "VZ1234"}), 2);
    EXPECT_TRUE(has(console(), "VZ1234:   2 NOT OUT\n"));
    EXPECT_TRUE(has(slurp("BADRUNS.LIS"), ":   2 NOT OUT\r\n"));
    EXPECT_TRUE(has(slurp("VZ1234.KRO"), "ERROR: O3            5 NOT OUTPUT\r\n"));
}

}  // namespace
}  // namespace rundata_test
