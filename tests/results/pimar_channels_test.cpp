// PIMAR: the derived channels in front, their values, the original bytes
// kept, idempotence, and calculations left as they were on every failure.
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "calc_writer.h"
#include "platform/string_records.h"
#include "program_fixture.h"
#include "results/pimar.h"

namespace {

using calc_writer::Calc;
using results_test::ProgramRun;

// A float with the given bit pattern (bytes 0xFC and 0xFE inside records).
float bits(std::uint32_t u) {
    float f;
    // Copies the bytes unchanged; a cast would convert the number instead.
    std::memcpy(&f, &u, sizeof f);
    return f;
}

Calc three_channel_calc(int number) {
    Calc c;
    c.number = static_cast<std::int16_t>(number);
    // The label has the bytes 0xFC and 0xFE, which have a meaning of their own in the escaped
    // form, so a rewrite that forgot to escape them would break the record.
    c.label = "RUNA    \xFC\xFE label";
    c.model = "TINY";
    c.names = {"NO2", "NO", "O3"};
    // O3-NO is -0.03, -0.01 and 0.03 in the three records, so D(O3-NO) is 0, 0.02 and 0.06, apart
    // from float rounding. The bit pattern is about 1.99 and puts 0xFC and 0xFE bytes into a data
    // value too.
    c.records = {{0.0f, 0.1f, 0.05f, 0.02f}, {10.0f, bits(0x3FFEFCFE), 0.04f, 0.03f}, {20.0f, 0.12f, 0.03f, 0.06f}};
    return c;
}

// The calculation as the rewrite must leave it: `added` names in front with their values.
Calc with_channels(Calc c, bool difference, bool plain) {
    Calc out = c;
    out.names.clear();
    if (difference) out.names.push_back("D(O3-NO)");
    if (plain) out.names.push_back("O3-NO");
    // The places are looked up in the old names, before anything is put in front, and one is added
    // for the time when a record is indexed. The calculation must have both O3 and NO and at least
    // one record.
    const auto o3 = static_cast<std::size_t>(std::find(c.names.begin(), c.names.end(), "O3") - c.names.begin());
    const auto no = static_cast<std::size_t>(std::find(c.names.begin(), c.names.end(), "NO") - c.names.begin());
    out.names.insert(out.names.end(), c.names.begin(), c.names.end());
    const float x0 = c.records[0][o3 + 1] - c.records[0][no + 1];
    for (std::size_t r = 0; r < c.records.size(); ++r) {
        const auto& old = c.records[r];
        // Always worked out from O3 and NO, even when the calculation already has one of the two
        // channels, so a stored O3-NO column is never the source of the difference.
        const float x = old[o3 + 1] - old[no + 1];
        std::vector<float> rec{old[0]};
        if (difference) rec.push_back(x - x0);
        if (plain) rec.push_back(x);
        rec.insert(rec.end(), old.begin() + 1, old.end());
        out.records[r] = rec;
    }
    return out;
}

class Channels : public ProgramRun {
protected:
    // The counter makes the word 0 mean calculation 5 and -1 calculation 4.
    void SetUp() override { write("CALC.PRM", "    5\r\n"); }
    static void store(const std::string& name, const Calc& c) { write(name, calc_writer::data_file_bytes(c)); }
};

TEST_F(Channels, BothChannelsInFrontAndTheOldBytesKept) {
    const Calc c = three_channel_calc(5);
    store("CALC0005.CDT", c);
    ASSERT_EQ(run("PIMAR", {"5"}), 0) << errors();
    const Calc want = with_channels(c, true, true);
    EXPECT_EQ(want.names, (std::vector<std::string>{"D(O3-NO)", "O3-NO", "NO2", "NO", "O3"}));
    EXPECT_EQ(want.records[0][1], 0.0f);
    // Comparing the whole file covers the header, the escaped label and the bit pattern as well as
    // the new values. Old values that were changed only in their last bit would show.
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(want));
    EXPECT_EQ(console(), std::vector<std::string>{"D(O3-NO) and O3-NO channels added to calc no.    5"});
    // The scratch file must have been renamed, not copied and left behind.
    EXPECT_FALSE(std::filesystem::exists("CALC0005.TMP"));

    // A second run finds both channels and changes nothing, silently.
    ASSERT_EQ(run("PIMAR", {"0"}), 0) << errors();
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(want));
    EXPECT_TRUE(console().empty());
}

// The same calculation in the length-framed form (records shorter than 64 bytes).
std::string framed_file(const Calc& c) {
    // The payloads equal those of the escaped form; only the framing added below differs.
    std::vector<e2e::Record> records(2);
    records[0].i16(c.format).i16(c.number);
    records[1].text(c.label, 80).text(c.model, 16);
    records.emplace_back().i16(static_cast<std::int16_t>(c.names.size()));
    for (const auto& n : c.names) records.back().text(n, 16);
    for (const auto& rec : c.records) {
        records.emplace_back();
        for (float v : rec) records.back().r32(v);
    }
    // The first byte tells this form from the escaped one, which starts with 0xFC.
    std::string out(1, '\xFD');
    for (const auto& r : records) {
        const auto n = r.bytes.size();
        // The length is shifted left by two. Below 64 it fits one byte: a data record of 16 bytes
        // gets 0x40. From 64 on two bytes are used, low byte first with its lowest bit set as the
        // sign of the longer form: the label record of 96 bytes gives 0x181, stored as 0x81 0x01.
        if (n < 64) {
            out += static_cast<char>(n << 2);
        } else {
            out += static_cast<char>(((n << 2) | 1) & 0xFF);
            out += static_cast<char>((n << 2) >> 8);
        }
        out += r.bytes;
        const std::size_t head = n < 64 ? 1 : 2;
        // The length after the record counts the leading length bytes too: 16 + 1 = 17 gives 0x44.
        // It chooses its own size, so a record of 63 bytes has one length byte in front and two
        // behind.
        const std::size_t total = n + head;
        if (total < 64) {
            out += static_cast<char>(total << 2);
        } else {
            // Here the high byte comes first, so that a reader going backwards meets the byte with
            // the marker bit first. For the label record 96 + 2 = 98 gives 0x189, stored as 0x01
            // 0x89.
            out += static_cast<char>((total << 2) >> 8);
            out += static_cast<char>(((total << 2) | 1) & 0xFF);
        }
    }
    return out;
}

TEST_F(Channels, AFramedFileIsRewrittenInTheEscapedForm) {
    const Calc c = three_channel_calc(5);
    write("CALC0005.CDT", framed_file(c));
    // The input form is not kept: the result is byte for byte what a rewrite of the escaped file
    // would give.
    ASSERT_EQ(run("PIMAR", {"5"}), 0) << errors();
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(with_channels(c, true, true)));
}

TEST_F(Channels, ALowerCaseFileIsReplacedUnderItsOwnName) {
    const Calc c = three_channel_calc(5);
    store("calc0005.cdt", c);
    ASSERT_EQ(run("PIMAR", {"5"}), 0) << errors();
    EXPECT_EQ(file("calc0005.cdt"), calc_writer::data_file_bytes(with_channels(c, true, true)));
    // On a file system that tells upper and lower case apart, writing under the upper-case name
    // would leave two files for one calculation, the old one unchanged.
    EXPECT_FALSE(std::filesystem::exists("CALC0005.CDT"));
    EXPECT_FALSE(std::filesystem::exists("CALC0005.TMP"));
}

// The rewritten file is made under a private scratch name; the calculation
// keeps the access it had (here: readable by the group, not by others).
TEST_F(Channels, TheRewrittenFileKeepsTheAccessOfTheOldOne) {
    namespace fs = std::filesystem;
    store("CALC0005.CDT", three_channel_calc(5));
    const fs::perms shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
    fs::permissions("CALC0005.CDT", shared);
    ASSERT_EQ(run("PIMAR", {"5"}), 0) << errors();
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(with_channels(three_channel_calc(5), true, true)));
    // The mask leaves only the read, write and execute bits, 0640 here, to be compared.
    EXPECT_EQ(fs::status("CALC0005.CDT").permissions() & fs::perms::all, shared);
}

TEST_F(Channels, OnlyTheMissingChannelIsAdded) {
    Calc has_difference = three_channel_calc(3);
    // Renaming the NO2 column makes it pass for the existing channel although its values are no
    // difference. PIMAR goes by the name and keeps the column as it is.
    has_difference.names[0] = "D(O3-NO)";
    store("CALC0003.CDT", has_difference);
    Calc has_plain = three_channel_calc(4);
    has_plain.names[0] = "O3-NO";
    store("CALC0004.CDT", has_plain);
    // The range is given backwards and is still worked from 3 to 4, as the order of the messages
    // shows.
    ASSERT_EQ(run("PIMAR", {"4", "3"}), 0) << errors();
    EXPECT_EQ(file("CALC0003.CDT"), calc_writer::data_file_bytes(with_channels(has_difference, false, true)));
    EXPECT_EQ(file("CALC0004.CDT"), calc_writer::data_file_bytes(with_channels(has_plain, true, false)));
    EXPECT_EQ(console(), (std::vector<std::string>{"O3-NO channel added to calc no.    3",
                                                   "D(O3-NO) channel added to calc no.    4"}));
}

TEST_F(Channels, CalculationsWithoutO3OrNoStayAsTheyWere) {
    Calc no_no = three_channel_calc(4);
    // NOX, and O3X below, begin with the wanted names, so a comparison of only the first
    // characters would take them for NO and O3.
    no_no.names[1] = "NOX";
    store("CALC0004.CDT", no_no);
    Calc no_o3 = three_channel_calc(5);
    no_o3.names[2] = "O3X";
    store("CALC0005.CDT", no_o3);
    // Each refused calculation has its own message, and the range goes on after it. NOTHING DONE
    // and status 2 come once, at the end.
    ASSERT_EQ(run("PIMAR", {"-1", "0"}), 2);
    EXPECT_EQ(console(), (std::vector<std::string>{"Calc       4 has no NO channel", "Calc       5 has no O3 channel",
                                                   "NOTHING DONE"}));
    EXPECT_EQ(file("CALC0004.CDT"), calc_writer::data_file_bytes(no_no));
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(no_o3));
    // The last calculation of the range decides: a good one after a refused one counts as done.
    store("CALC0006.CDT", three_channel_calc(6));
    // Number 7 has no file, which is passed over and does not undo the success of 6.
    ASSERT_EQ(run("PIMAR", {"5", "7"}), 0);
}

TEST_F(Channels, ADataRecordThatCannotBeReadLeavesTheFileAndCountsAsNotDone) {
    // A whole calculation followed by a record of two bytes, too short even for the time. The
    // fault is met only after good records have been read, when a partly written scratch file may
    // exist.
    std::string bytes = calc_writer::data_file_bytes(three_channel_calc(5)) + std::string("\x01\x02\xFE", 3);
    write("CALC0005.CDT", bytes);
    ASSERT_EQ(run("PIMAR", {"5"}), 2);
    EXPECT_EQ(console(), (std::vector<std::string>{"ERROR READING DATA FOR CALC      5", "NOTHING DONE"}));
    // The original must stay complete, bad record included; a rewrite up to the cut would lose
    // data without a way back.
    EXPECT_EQ(file("CALC0005.CDT"), bytes);
    EXPECT_FALSE(std::filesystem::exists("CALC0005.TMP"));
}

TEST_F(Channels, AFailedRenameKeepsTheOriginalAndRemovesTheScratchFile) {
    const Calc c = three_channel_calc(5);
    store("CALC0005.CDT", c);
    auto s = std::make_unique<results::ChannelState>();
    // Stands in for the rename and reports failure without touching a file. This is why the test
    // calls PIMAR directly with a state of its own instead of using run().
    s->replace = [](std::string_view, std::string_view) { return false; };
    platform::StringSink out;
    EXPECT_EQ(results::PIMAR(*s, out, "5"), 2);
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(c));
    EXPECT_FALSE(std::filesystem::exists("CALC0005.TMP"));
    ASSERT_EQ(out.lines().size(), 2u);
    // The sink keeps the blank at the start of each line, which the lines compared through
    // console() do not have.
    EXPECT_EQ(out.lines()[0], " CANNOT RENAME CALC0005.TMP TO CALC0005.CDT; CALC      5 IS UNCHANGED.");
    EXPECT_EQ(out.lines()[1], " NOTHING DONE");
}

TEST_F(Channels, HeaderProblemsAndTheirMessages) {
    Calc other_format = three_channel_calc(2);
    other_format.format = 3;
    store("CALC0002.CDT", other_format);
    store("CALC0003.CDT", three_channel_calc(9));  // number on file differs: a warning only
    // The first record holds the format code 1 but ends before the number.
    write("CALC0004.CDT", std::string("\xFC\x01\x00\xFE", 4));
    // Calculation 1 has no file and gives no message. The status is 0 because 3 was done, although
    // the header of 4, the last in the range, could not be read.
    ASSERT_EQ(run("PIMAR", {"1", "4"}), 0);
    EXPECT_EQ(console(), (std::vector<std::string>{
                             "CDT FILE FOR CALC      2 HAS UNRECOGNIZED FORMAT CODE =      3",
                             "WARNING: CALC NO. ON FILE FOR CALC      3 IS      9",
                             "D(O3-NO) and O3-NO channels added to calc no.    3",
                             "ERROR READING HEADER DATA FOR CALC      4",
                         }));
    EXPECT_EQ(file("CALC0002.CDT"), calc_writer::data_file_bytes(other_format));
}

TEST_F(Channels, FiveHundredChannelsBecome502AndAreThenRefused) {
    Calc c;
    c.number = 5;
    c.label = "WIDE";
    c.model = "TINY";
    c.records = {{0.0f}};
    // 498 fillers and then O3 and NO make 500 channels, with O3 and NO in the last two places, so
    // the lookup and the copy must reach the very end of the record.
    for (int i = 1; i <= 498; ++i) {
        c.names.push_back("C" + std::to_string(i));
        c.records[0].push_back(static_cast<float>(i));
    }
    c.names.insert(c.names.end(), {"O3", "NO"});
    c.records[0].insert(c.records[0].end(), {0.5f, 0.25f});
    store("CALC0005.CDT", c);
    ASSERT_EQ(run("PIMAR", {"5"}), 0) << errors();
    // O3-NO is 0.5 - 0.25 = 0.25 in the only record, and D(O3-NO) is 0.
    EXPECT_EQ(file("CALC0005.CDT"), calc_writer::data_file_bytes(with_channels(c, true, true)));
    // With 502 channels the calculation is refused for its size before the check for existing
    // channels could let it pass silently.
    ASSERT_EQ(run("PIMAR", {"5"}), 2);
    EXPECT_EQ(console(), (std::vector<std::string>{"CALC NO.      5 HAS TOO MANY CHANNELS.", "NOTHING DONE"}));
    // The export also stops at 500 channels, so a calculation widened this way can no longer be
    // copied. It still ends with status 0, where PIMAR gives 2.
    ASSERT_EQ(run("BRENOX", {"5"}), 0);
    EXPECT_EQ(console(), (std::vector<std::string>{"Increase MAXCHN", "Calc    5 NOT copied."}));
}

TEST_F(Channels, TheParameterFileWordGivesTheCalculationDirectory) {
    std::filesystem::create_directories("first");
    std::filesystem::create_directories("second");
    write("MODELING.PRM", "CAL=first/\r\n");
    // The word TMP makes TMP.PRM take the place of MODELING.PRM. Both the counter and the
    // calculation are then looked for in second/, and first/ stays empty to show which file was
    // used.
    write("TMP.PRM", "CAL=second/\r\n");
    write("second/CALC.PRM", "   12\r\n");
    store("second/CALC0012.CDT", three_channel_calc(12));
    ASSERT_EQ(run("PIMAR", {"0", "TMP"}), 0) << errors();
    EXPECT_EQ(console(), std::vector<std::string>{"D(O3-NO) and O3-NO channels added to calc no.   12"});
    // The same word after two numbers. The calculation has its channels by now, so silence shows
    // that it was found and left alone.
    ASSERT_EQ(run("PIMAR", {"12", "12", "TMP"}), 0) << errors();
    EXPECT_TRUE(console().empty());
    // Without the word the directory of MODELING.PRM holds no counter.
    ASSERT_EQ(run("PIMAR", {"0"}), 2);
    EXPECT_EQ(console(), std::vector<std::string>{"NO CALC.PRM FILE IN UIC = first/"});
}

TEST_F(Channels, CommandLinesThatEndWithStatusTwo) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> lines;
    };
    // With two words a second one that is no number is taken as the parameter file name, hence
    // NOPE.PRM; with three words the second must be a number. A single number fills both ends of
    // the range, as 10000 shows. Counter 5 less 5 gives 0, which is below the lowest number, and
    // calculation 7 is a valid number without a file.
    const std::vector<Case> cases = {
        {{}, {"Adds D(O3-NO) channel to .CDT files.", "Use:  PIMAR runno1 [runno2]"}},
        {{"X"}, {"Adds D(O3-NO) channel to .CDT files.", "Use:  PIMAR runno1 [runno2]"}},
        {{"1", "X", "2"}, {"Bad 2nd runno.  Use:  PIMAR runno1 runno2"}},
        {{"1", "NOPE"}, {"FILE = NOPE.PRM DOES NOT EXIST."}},
        {{"10000"}, {"BAD CALCNOS.  CALCNO#1 =  10000, CALCNO#2 =  10000"}},
        {{"-5", "2"}, {"BAD CALCNOS.  CALCNO#1 =      0, CALCNO#2 =      2"}},
        {{"7"}, {"NOTHING DONE"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        EXPECT_EQ(run("PIMAR", c.words), 2);
        EXPECT_EQ(console(), c.lines);
    }
    // A counter at the bottom of the 32-bit range cannot be counted back from.
    write("CALC.PRM", " -2147483648\r\n");
    // The first number stays at the counter's value and does not wrap round to a large positive
    // one, so the range check refuses both.
    EXPECT_EQ(run("PIMAR", {"-5", "0"}), 2);
    EXPECT_EQ(console(), std::vector<std::string>{"BAD CALCNOS.  CALCNO#1 = -2147483648, CALCNO#2 = -2147483648"});
    EXPECT_EQ(errors(), "");
    std::filesystem::remove("CALC.PRM");
    EXPECT_EQ(run("PIMAR", {"0"}), 2);
    // No directory is set here, so the message does not name one, unlike the message for a CAL=
    // directory without a counter.
    EXPECT_EQ(console(), std::vector<std::string>{"NO CALC.PRM FILE FOUND"});
}

}  // namespace
