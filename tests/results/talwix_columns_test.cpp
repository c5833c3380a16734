// Column words of the summary program turned into columns.
#include "results/talwix_columns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using results::ColumnKind;
using results::ColumnTable;
using results::ColumnWordResult;

// Checks how a table of output columns grows as column words are added to it. Tests pass words to
// add_column_word and read the table back, where a plain word gives one column and a set word such
// as RCTC gives a whole run of them. Words accumulate in a table that starts empty, so their order
// fixes the column numbers, which count from 1.
struct Expected {
    const char* channel;
    ColumnKind kind;
    int n;
    const char* heading;
    bool rate;
};

void expect_columns(const ColumnTable& t, const std::vector<Expected>& want) {
    // A fatal check here leaves only this helper, before the loop could index past the end of
    // want.
    ASSERT_EQ(t.count, static_cast<int>(want.size()));
    for (int j = 1; j <= t.count; ++j) {
        const auto& w = want[static_cast<std::size_t>(j - 1)];
        SCOPED_TRACE(w.heading);
        // The expected text passes through the same fixed-length type, so both sides carry equal
        // padding and cut-off.
        EXPECT_EQ(t.col(j).channel.view(), platform::FixedString<8>(w.channel).view());
        EXPECT_EQ(t.col(j).kind, w.kind);
        EXPECT_EQ(t.col(j).n, w.n);
        EXPECT_EQ(t.col(j).heading.view(), platform::FixedString<10>(w.heading).view());
        EXPECT_EQ(t.col(j).rate, w.rate);
    }
}

TEST(SummaryColumns, EverySuffixForm) {
    ColumnTable t;
    for (const char* word : {"O3", "O3/1", "O3-6", "NO/F", "NO2/I", "PAN/A", "O3/D", "O3/0", "O3-0", "O3/B", "D/DTO3-2",
                             "LONGSPECIES", "NO"})
        ASSERT_EQ(results::add_column_word(t, word), ColumnWordResult::added) << word;
    // After a slash a digit is a day, after a hyphen an hour, and zero in either place falls back
    // to the plain maximum. Letters go on from 9, so O3/B gives 11, but PAN/A is the average and
    // not 10. The first slash of D/DTO3-2 stays in the channel name.
    expect_columns(t, {
                          {"O3", ColumnKind::maximum, 0, "O3", false},
                          {"O3", ColumnKind::maximum_to_day, 1, "O3/1", false},
                          {"O3", ColumnKind::at_hour, 6, "O3-6", false},
                          {"NO", ColumnKind::final, 0, "NO/F", false},
                          {"NO2", ColumnKind::initial, 0, "NO2/I", false},
                          {"PAN", ColumnKind::average, 0, "PAN/A", false},
                          {"O3", ColumnKind::dose, 0, "O3/D", false},
                          {"O3", ColumnKind::maximum, 0, "O3/0", false},
                          {"O3", ColumnKind::maximum, 0, "O3-0", false},
                          {"O3", ColumnKind::maximum_to_day, 11, "O3/B", false},
                          {"D/DTO3", ColumnKind::at_hour, 2, "D/DTO3-2", true},
                          // Ten characters are kept of a column word, eight name the channel.
                          {"LONGSPEC", ColumnKind::maximum, 0, "LONGSPECIE", false},
                          {"NO", ColumnKind::maximum, 0, "NO", false},
                      });
}

TEST(SummaryColumns, RctSetsAndTheirHourCounts) {
    struct Case {
        const char* word;
        int hours;
    };
    // The character after RCT sets the hours, letters going on from 9: a gives 10 and C gives 12.
    // F also ends at 12, while none, 0 or X gives 6.
    for (const Case c : {Case{"RCT", 6}, Case{"RCTC", 12}, Case{"RCTF", 12}, Case{"RCT0", 6}, Case{"RCTX", 6},
                         Case{"RCT3", 3}, Case{"RCTa", 10}}) {
        SCOPED_TRACE(c.word);
        ColumnTable t;
        ASSERT_EQ(results::add_column_word(t, c.word), ColumnWordResult::added);
        // The ozone column comes before the hourly ones, so RCT3 makes 1 + 3 = 4 columns.
        ASSERT_EQ(t.count, 1 + c.hours);
        EXPECT_EQ(t.col(1).heading.view(), "O3 (day1) ");
        EXPECT_EQ(t.col(1).kind, ColumnKind::maximum_to_day);
        EXPECT_EQ(t.col(1).n, 1);
        for (int h = 1; h <= c.hours; ++h) {
            EXPECT_EQ(t.col(1 + h).channel.view(), "D(O3-NO)");
            EXPECT_EQ(t.col(1 + h).kind, ColumnKind::at_hour);
            EXPECT_EQ(t.col(1 + h).n, h);
            EXPECT_EQ(t.col(1 + h).heading.view(), std::string("D(O3-NO)-") + "0123456789ABC"[h]);
        }
    }
}

TEST(SummaryColumns, UncrctGivesHoursEightToSeventeen) {
    ColumnTable t;
    ASSERT_EQ(results::add_column_word(t, "UNCRCT"), ColumnWordResult::added);
    // One ozone column plus the ten hours 8 to 17; column j from 2 on holds hour j + 6.
    ASSERT_EQ(t.count, 11);
    EXPECT_EQ(t.col(1).heading.view(), "O3 (day1) ");
    EXPECT_EQ(t.col(2).heading.view(), "dO3-NO_ 8 ");
    EXPECT_EQ(t.col(11).heading.view(), "dO3-NO_17 ");
    EXPECT_EQ(t.col(11).n, 17);
}

TEST(SummaryColumns, SetsThatPassSixteenColumnsAndUnknownSuffixesAreRefused) {
    ColumnTable t;
    ASSERT_EQ(results::add_column_word(t, "RCTC"), ColumnWordResult::added);  // 13 columns
    // RCT3 needs 4 columns and 13 + 4 = 17 passes the limit, so the whole set is refused and the
    // count stays 13.
    EXPECT_EQ(results::add_column_word(t, "RCT3"), ColumnWordResult::too_many);
    EXPECT_EQ(t.count, 13);
    ASSERT_EQ(results::add_column_word(t, "RCT2"), ColumnWordResult::added);  // exactly 16
    EXPECT_EQ(t.count, 16);
    ColumnTable u;
    EXPECT_EQ(results::add_column_word(u, "O3/X"), ColumnWordResult::unrecognized);
    EXPECT_EQ(results::add_column_word(u, "O3-G"), ColumnWordResult::unrecognized);
    EXPECT_EQ(results::add_column_word(u, "O3/i"), ColumnWordResult::unrecognized);
    EXPECT_EQ(u.count, 0);
}

}  // namespace
