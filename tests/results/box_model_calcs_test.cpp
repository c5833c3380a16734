// The three utilities on calculations stored by the TINY build: the run
// driver's road (model run, PIMAR 0, the index entry), then the summary and
// the export over what the box model and PIMAR left.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/fixed_string.h"
#include "program_fixture.h"
#include "results/fmtou4.h"
#include "textinput/records.h"

namespace {

using results_test::ProgramRun;

// Two calculations of two hours with light, so that O3 forms and NO falls.
const char* const kInput =
    "TWO RUNS\nSAVE\nLOGEXT=IDX\n.\n"
    ".TITLE\nRUNA    LBL2\nNO2 0.1\nNO 0.05\nO3 0.02\nHCHO 0.1\n.TEND 120\n.DPR 30\n.INT\n"
    ".TITLE\nRUNB\nNO2 0.1\nNO 0.15\nO3 0.01\n.TEND 120\n.DPR 10\n.INT\n";

// Names are in file order without the time, while each record has the time at index 0, so the
// value of names[i] is at index i + 1.
struct Stored {
    std::vector<std::string> names;
    std::vector<std::vector<float>> records;
};

// Skips the number and label records, then reads the third record twice: first only its count,
// then, after a rewind, the count with the names, because the span for the names must be sized by
// the count. The data loop ends at the first read that is not ok, so the end of the file and a
// broken record look the same here.
Stored read_stored(const std::string& name) {
    Stored s;
    textinput::RecordFile f;
    f.open(name, platform::FileStatus::existing, platform::FileAccess::read_only);
    f.read();
    f.read();
    std::int16_t n = 0;
    EXPECT_EQ(f.read(n), textinput::ReadStatus::ok);
    f.rewind();
    f.read();
    f.read();
    // Room for 64 names: a calculation with more channels would run past this array.
    platform::Array1<platform::FixedString<16>, 64> names;
    EXPECT_EQ(f.read(n, platform::Span1<platform::FixedString<16>>(names.data(), n)), textinput::ReadStatus::ok);
    for (int i = 1; i <= n; ++i) s.names.emplace_back(names(i).trimmed());
    std::vector<float> rec(static_cast<std::size_t>(n) + 1);
    while (f.read(platform::Span1<float>(rec.data(), n + 1)) == textinput::ReadStatus::ok) s.records.push_back(rec);
    return s;
}

// Index into a data record, one more than the place in the name list because of the time. A name
// that is not there gives an index one past the last value, so callers ask only for channels they
// know to be stored.
std::size_t column(const Stored& s, const std::string& name) {
    return static_cast<std::size_t>(std::find(s.names.begin(), s.names.end(), name) - s.names.begin()) + 1;
}

std::string fmt(float x) {
    platform::FixedString<8> t;
    results::FMTOU4(x, t);
    return t.str();
}

class BoxModelCalcs : public ProgramRun {
protected:
    // Builds both calculations anew for each test. A failed ASSERT here keeps the test body from
    // running on files that were not made.
    void SetUp() override {
        write("TINY.MOD", file(BOX_BIN "/TINY.MOD"));
        write("RUNS.INT", kInput);
        ASSERT_EQ(run("TINY", {"RUNS"}), 0) << errors();
        ASSERT_EQ(test_support::text_lines(file("STATUS.TMP")).front(), "INT OK");
    }
};

TEST_F(BoxModelCalcs, ChannelsAddedSummarisedAndExported) {
    const Stored before = read_stored("CALC0002.CDT");
    ASSERT_EQ(run("PIMAR", {"0"}), 0) << errors();
    // Calculation 2 got its channels from the run before, so the range 1 to 2 reports calculation
    // 1 alone.
    ASSERT_EQ(run("PIMAR", {"-1", "0"}), 0) << errors();
    EXPECT_EQ(console(), std::vector<std::string>{"D(O3-NO) and O3-NO channels added to calc no.    1"});

    const Stored after = read_stored("CALC0002.CDT");
    ASSERT_EQ(after.names.size(), before.names.size() + 2);
    EXPECT_EQ(after.names[0], "D(O3-NO)");
    EXPECT_EQ(after.names[1], "O3-NO");
    ASSERT_EQ(after.records.size(), before.records.size());
    const std::size_t o3 = column(before, "O3"), no = column(before, "NO");
    // O3-NO at the first record, the base that D(O3-NO) is counted from.
    const float x0 = before.records[0][o3] - before.records[0][no];
    for (std::size_t r = 0; r < after.records.size(); ++r) {
        const auto& b = before.records[r];
        const auto& a = after.records[r];
        EXPECT_EQ(a[0], b[0]);
        // In the new record the time stays at 0, D(O3-NO) is at 1, O3-NO at 2 and the old values
        // start at 3. Exact comparison holds because both sides do the same float subtraction on
        // the same stored values.
        EXPECT_EQ(a[2], b[o3] - b[no]);
        EXPECT_EQ(a[1], a[2] - x0);
        EXPECT_TRUE(std::equal(b.begin() + 1, b.end(), a.begin() + 3));
    }
    EXPECT_EQ(after.records[0][1], 0.0f);

    // The summary finds both runs through the index the box model wrote.
    write("RUNS.TXT", "RUNA\r\nRUNB\r\n");
    ASSERT_EQ(run("TALWIX", {"RUNS.TXT", "SUM.CSV", "IDX", "O3", "NO/F", "RCT2"}), 0) << errors();
    const auto rows = test_support::text_lines(file("SUM.CSV"));
    ASSERT_EQ(rows.size(), 5u);
    float max_o3 = -1.0f;
    for (const auto& rec : after.records) max_o3 = std::max(max_o3, rec[column(after, "O3")]);
    const float final_no = after.records.back()[column(after, "NO")];
    std::string d1, d2;
    // The first record later than 55 and the first later than 115 minutes stand for hours 1 and 2,
    // since the stored times need not fall exactly on 60 and 120. rec[1] is D(O3-NO).
    for (const auto& rec : after.records) {
        if (d1.empty() && rec[0] > 55.0f) d1 = fmt(rec[1]);
        if (d2.empty() && rec[0] > 115.0f) d2 = fmt(rec[1]);
    }
    EXPECT_EQ(rows[4], "RUNB    ,," + fmt(max_o3) + "  ," + fmt(final_no) + "  ," + fmt(max_o3) + "  ," + d1 + "  ," +
                           d2 + "  ,");

    // The export of both calculations into one file.
    ASSERT_EQ(run("BRENOX", {"-1", "0", "BOTH"}), 0) << errors();
    // Four identity lines and an empty one come first, so csv[5] has the channel names and csv[6]
    // the first record, whose D(O3-NO) is zero whatever the model computes.
    const auto csv = test_support::text_lines(file("BOTH.CSV"));
    ASSERT_GE(csv.size(), 6u);
    EXPECT_EQ(csv[0], "CalcNO ,    1");
    EXPECT_EQ(csv[2], "Model  ,TINY");
    EXPECT_TRUE(csv[5].starts_with("Time   ,D(O3-NO)  ,O3-NO     ,")) << csv[5];
    EXPECT_TRUE(csv[6].starts_with("    0.0, 0.000E+00,")) << csv[6];
    EXPECT_EQ(console().back(), "Calculations copied =   2");
}

}  // namespace
