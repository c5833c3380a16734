// The calculation index file as the summary program reads it.
#include "results/talwix_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/string_records.h"

namespace {

using results::IndexResult;
using results::IndexTable;

// Exercises the reading of a calculation index from text in memory and the look-up of run IDs in
// it. The helper read_index gathers the table, the result code and the console lines in one Read
// for the tests to check. Library lines decide where the entries after them belong, so the order
// of lines in the text matters.
struct Read {
    std::unique_ptr<IndexTable> table = std::make_unique<IndexTable>();
    IndexResult result = IndexResult::read;
    std::vector<std::string> console;
};

Read read_index(const std::string& text) {
    Read r;
    platform::StringSource lines(text);
    platform::StringSink console;
    // IDX.EXT is the name that the console messages quote; the text itself comes from the string.
    r.result = results::read_calc_index(lines, *r.table, console, "IDX.EXT");
    r.console = console.lines();
    return r;
}

TEST(CalcIndex, HeaderDirectivesAndEntries) {
    const Read r = read_index(
        "Created by INT: 12/01/26 (10:00)\n"
        "RUNZ    99\n"  // still header: not an entry
        ".\n"
        "3  1\n"
        "RUNA       1\n"
        "RUNB    12\n"            // (A8,I4) as the box model writes it
        "! RUNC   3\n"            // comment
        " RUND   4\n"             // blank first column
        "RUNE    x5\n"            // cannot be read: skipped
        "CDL\n"                   // the model's library, short line
        "RUNF             129\n"  // (A8,I12)
        "CDL=LIBS/SECOND\n"
        "RUNG               1\n"
        "NOCDL\n"
        "RUNH     7\n");
    ASSERT_EQ(r.result, IndexResult::read);
    EXPECT_TRUE(r.console.empty());
    const IndexTable& t = *r.table;
    // The six are the version line, RUNA, RUNB, RUNF, RUNG and RUNH.
    ASSERT_EQ(t.count, 6);
    EXPECT_EQ(t.entry(1).run.view(), "3  1    ");  // the version line reads as an entry, as it always has
    EXPECT_EQ(t.entry(2).run.view(), "RUNA    ");
    EXPECT_EQ(t.entry(2).number, 1);
    EXPECT_FALSE(t.entry(2).in_library);
    EXPECT_EQ(t.entry(3).number, 12);
    EXPECT_EQ(t.entry(4).run.view(), "RUNF    ");
    EXPECT_TRUE(t.entry(4).in_library);
    // For a library entry the number on the line becomes the position, and the entry's number
    // tells which library: 0 for the plain CDL line, 1 for the first CDL= line.
    EXPECT_EQ(t.entry(4).number, 0);
    EXPECT_EQ(t.entry(4).position, 129);
    EXPECT_EQ(t.entry(5).number, 1);
    EXPECT_EQ(t.entry(5).position, 1);
    // Only the CDL= line is counted here; the plain CDL line takes no place in the list.
    ASSERT_EQ(t.libraries, 1);
    EXPECT_EQ(t.library(1).trimmed(), "LIBS/SECOND.CDL");
    EXPECT_FALSE(t.entry(6).in_library);
    EXPECT_EQ(t.entry(6).number, 7);
}

TEST(CalcIndex, LaterEntryOfARunIdWins) {
    const Read r = read_index(".\nRUNA     1\nRUNB     2\nRUNA     3\n");
    // Both RUNA entries stay in the table, and the look-up returns the index of the later one. As
    // entries count from 1, 0 is free to mean not found.
    EXPECT_EQ(results::find_entry(*r.table, "RUNA"), 3);
    EXPECT_EQ(r.table->entry(3).number, 3);
    EXPECT_EQ(results::find_entry(*r.table, "RUNB"), 2);
    EXPECT_EQ(results::find_entry(*r.table, "RUNX"), 0);
}

TEST(CalcIndex, ElevenLibrariesStopTheReadingButKeepTheEntries) {
    std::string text = ".\n";
    // Each round writes a library line and then one entry, so stopping at the eleventh library
    // leaves exactly ten entries.
    for (int i = 1; i <= 11; ++i) text += "CDL=LIB" + std::to_string(i) + "\nRUN" + std::to_string(i) + "       5\n";
    const Read r = read_index(text);
    EXPECT_EQ(r.result, IndexResult::read);
    EXPECT_EQ(r.table->libraries, 10);
    EXPECT_EQ(r.table->count, 10);
    EXPECT_EQ(r.console,
              (std::vector<std::string>{" Too many \"CDL=\" references in IDX.EXT", " Increase MAXCDL in TALWIX."}));
}

TEST(CalcIndex, ThreeThousandEntriesFitAndOneMoreEndsTheProgram) {
    std::string text = ".\n";
    for (int i = 1; i <= 3000; ++i) {
        std::string id = "R" + std::to_string(i);
        // The ID is padded to 8 characters so that the number starts in the ninth column.
        id.resize(8, ' ');
        text += id + std::to_string(i % 9999 + 1) + "\n";
    }
    const Read full = read_index(text);
    EXPECT_EQ(full.result, IndexResult::read);
    EXPECT_EQ(full.table->count, 3000);
    EXPECT_EQ(results::find_entry(*full.table, "R3000"), 3000);
    // The 3001st entry changes the result code, unlike the eleventh library, which still reports a
    // normal read.
    const Read over = read_index(text + "R3001      1\n");
    EXPECT_EQ(over.result, IndexResult::too_many_calcs);
    EXPECT_EQ(over.console, std::vector<std::string>{" Too many calcs in IDX.EXT Increase MAXLIS"});
}

TEST(CalcIndex, NoSeparatorLineMeansNoEntries) {
    // Without a line holding just a dot, the whole text counts as header.
    const Read r = read_index("RUNA     1\nRUNB     2\n");
    EXPECT_EQ(r.table->count, 0);
}

}  // namespace
