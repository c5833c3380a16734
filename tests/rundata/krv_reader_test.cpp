// The binary run file reader: fix-ups of old files, every limit, read
// errors, and a read that starts from an empty data set.
#include <functional>

#include "platform/stop.h"
#include "tests/rundata/krv_test_support.h"

namespace rundata_test {
namespace {

// The sample file with one header change, or a record edited.
std::string sample_with(const std::function<void(Header&)>& edit_header,
                        const std::function<void(std::vector<Rec>&)>& edit = nullptr) {
    // The header is rebuilt from the sample's values with the caller's change. The record edit
    // runs last, so it sees the new header in record 0. Elsewhere in this file the order of
    // records matters: 1 and 2 aux, 3 spectrum, 4 time set, 5 to 7 the first channel with its data
    // and flags, 8 and 9 the second, 10 the third, 11 the instrument.
    auto recs = sample_records();
    Header h;
    edit_header(h);
    recs[0] = h.rec();
    if (edit) edit(recs);
    return escaped_file(recs);
}

// One odd value and what the reader makes of it. The records function may be null, but header is
// called without a check, so a row with no header change still needs an empty function.
struct FixUp {
    const char* what;
    std::function<void(Header&)> header;
    std::function<void(std::vector<Rec>&)> records;
    std::function<void(const RUNSET&)> check;
    const char* message;  // "" when the console gets nothing
};

class KrvFixUps : public KrvFiles, public ::testing::WithParamInterface<FixUp> {};

TEST_P(KrvFixUps, OldOrOddValuesAreMended) {
    auto rs = fresh();
    // A mended value is not an error, so the status stays 0 even when a note is printed.
    ASSERT_EQ(load(*rs, sample_with(GetParam().header, GetParam().records)), 0);
    GetParam().check(*rs);
    // An empty message is a stricter test, not a skipped one: the console must then hold nothing
    // at all.
    if (*GetParam().message)
        EXPECT_TRUE(has(console(), GetParam().message)) << console();
    else
        EXPECT_EQ(console(), "");
}

// A four-digit run id has its first digit moved up one place: 9999 becomes 9*10000 + 999 = 90999,
// and 1234 becomes 10234, while 10000 is left alone. An end time of 52359 is kept, but 52400 and
// 60000 become 0.
INSTANTIATE_TEST_SUITE_P(
    Table, KrvFixUps,
    ::testing::Values(
        FixUp{"old run id", [](Header& h) { h.irunid = 9999; }, nullptr,
              [](const RUNSET& rs) { EXPECT_EQ(rs.IRUNID, 90999); }, "Note:  This run has old RunID format."},
        FixUp{"old run id 1234", [](Header& h) { h.irunid = 1234; }, nullptr,
              [](const RUNSET& rs) { EXPECT_EQ(rs.IRUNID, 10234); }, "Note:  This run has old RunID format."},
        FixUp{"new run id", [](Header& h) { h.irunid = 10000; }, nullptr,
              [](const RUNSET& rs) { EXPECT_EQ(rs.IRUNID, 10000); }, ""},
        FixUp{"end at 24:00", [](Header& h) { h.tend = 52400; }, nullptr,
              [](const RUNSET& rs) { EXPECT_EQ(rs.TEND, 0); }, ""},
        FixUp{"end on day 6", [](Header& h) { h.tend = 60000; }, nullptr,
              [](const RUNSET& rs) { EXPECT_EQ(rs.TEND, 0); }, ""},
        FixUp{"latest end", [](Header& h) { h.tend = 52359; }, nullptr,
              [](const RUNSET& rs) { EXPECT_EQ(rs.TEND, 52359); }, ""},
        FixUp{"units 0", [](Header&) {},
              [](std::vector<Rec>& r) {
                  Chan c;
                  c.name = "O3";
                  // The sample's flag record still follows the data, so the new channel record
                  // must announce one flag. With 0 the reader would take the flag record for the
                  // next channel.
                  c.w[kNflg] = 1;
                  c.w[kUnits] = 0;
                  r[5] = c.rec();
              },
              [](const RUNSET& rs) { EXPECT_EQ(rs.UNITS(1), 8); }, "O3      , UNITS SET TO BLANK"},
        FixUp{"word 16 of 0", [](Header&) {},
              [](std::vector<Rec>& r) {
                  Chan c;
                  c.name = "O3";
                  c.w[kNflg] = 1;
                  // Unlike units of 0, this change is made without a console line.
                  c.w[kChw16] = 0;
                  r[5] = c.rec();
              },
              [](const RUNSET& rs) { EXPECT_EQ(rs.CHW16(1), -9999); }, ""},
        FixUp{"format type 1",
              [](Header& h) {
                  h.fmttyp = 1;
                  // In format 1 this counts name and value pairs, not aux records.
                  h.naux = 2;
              },
              [](std::vector<Rec>& r) {
                  r[1] = Rec{}.text("OLD1", 8).r32(1.5f).text("OLD2", 8).r32(2.5f);
                  // Both pairs sit in one record, so the sample's second aux record has to go or
                  // it would be read as the next section.
                  r.erase(r.begin() + 2);
              },
              [](const RUNSET& rs) {
                  EXPECT_EQ(rs.NAUXC(1), 0);
                  EXPECT_EQ(rs.NAUXC(2), 0);
                  // The pairs' names are read into NAME, the same table the channels use, so OLD1
                  // and OLD2 are gone by the end of the read.
                  EXPECT_EQ(rs.NAME(1), "O3");  // the channel records overwrite the pairs
                  EXPECT_EQ(rs.NAME(2), "NO");
              },
              "File format type =       1"}),
    WhatName());

// A count just past a limit, or out of range. cap picks the table sizes of the run being filled,
// since the same file can fit one set and not the other.
struct Limit {
    const char* what;
    krovsubs::Capacities cap;
    std::function<void(Header&)> header;
    std::function<void(std::vector<Rec>&)> records;
    const char* message;
};

class KrvLimits : public KrvFiles, public ::testing::WithParamInterface<Limit> {};

// These limits end the read with a returned -1, so the caller keeps control. Damaged records,
// tested further down, throw a stop.
TEST_P(KrvLimits, ExceededLimitIsReportedWithStatusMinusOne) {
    auto rs = fresh(GetParam().cap);
    EXPECT_EQ(load(*rs, sample_with(GetParam().header, GetParam().records)), -1);
    EXPECT_TRUE(has(console(), GetParam().message)) << console();
}

// The time set record with `n` times.
Rec times_record(int n) {
    // The record is built at full length, 2 + 4*n bytes, so a refusal comes from the count and not
    // from a record that is too short.
    Rec r;
    r.i16(n);
    for (int j = 1; j <= n; ++j) r.i32(10930 + j);
    return r;
}

// The console names the table size and the count that did not fit. The times rows show that the
// sizes differ: 351 is too many for the converter, while the builder is tested at 401. A count of
// -1 gets the same message as one that is too large, so the check covers both ends. The last two
// rows try flag indexes 0 and 4 on a channel with 3 values, where 1 to 3 are valid.
INSTANTIATE_TEST_SUITE_P(
    Table, KrvLimits,
    ::testing::Values(
        Limit{"channels", krovsubs::kConverter, [](Header& h) { h.nchan = 81; }, nullptr, "MAXC <      81"},
        Limit{"channels builder", krovsubs::kBuilder, [](Header& h) { h.nchan = 81; }, nullptr, "MAXC <      81"},
        Limit{"time sets", krovsubs::kConverter, [](Header& h) { h.ntset = 41; }, nullptr, "MAXT <     41"},
        Limit{"time sets builder", krovsubs::kBuilder, [](Header& h) { h.ntset = 41; }, nullptr, "MAXT <     41"},
        Limit{"negative channels", krovsubs::kBuilder, [](Header& h) { h.nchan = -1; }, nullptr, "MAXC <      -1"},
        Limit{"times converter", krovsubs::kConverter, [](Header&) {},
              [](std::vector<Rec>& r) { r[4] = times_record(351); }, "MAXN <     351"},
        Limit{"times builder", krovsubs::kBuilder, [](Header&) {},
              [](std::vector<Rec>& r) { r[4] = times_record(401); }, "MAXN <     401"},
        Limit{"spectrum points", krovsubs::kConverter, [](Header& h) { h.nsdist = 46; }, nullptr, "MAXW <      46"},
        Limit{"instruments", krovsubs::kConverter, [](Header& h) { h.ninst = 21; }, nullptr, "MAXI <      21"},
        Limit{"values of a channel", krovsubs::kBuilder, [](Header&) {},
              [](std::vector<Rec>& r) {
                  Chan c;
                  c.name = "O3";
                  // The channel's own count is checked, though its time set has just 3 times. The
                  // data record is left short because the refusal comes before it is read.
                  c.w[kNdat] = 401;
                  r[5] = c.rec();
              },
              "MAXN <     401"},
        Limit{"aux entries builder", krovsubs::kBuilder, [](Header&) {},
              [](std::vector<Rec>& r) {
                  Rec a;
                  // Channel 1 with 11 entries, one more than the builder has room for. An entry is
                  // two 16-bit numbers and a 32-bit value.
                  a.i16(1).i16(11);
                  for (int k = 0; k < 11; ++k) a.i16(1).i16(1).r32(0.0f);
                  r[1] = a;
              },
              "INCREASE MAXAUX TO     11"},
        Limit{"aux pairs", krovsubs::kConverter,
              [](Header& h) {
                  // Pairs are limited by the channel table because their names go into it, which
                  // is why the message says MAXC.
                  h.fmttyp = 1;
                  h.naux = 81;
              },
              nullptr, "MAXC <      81"},
        Limit{"flags builder", krovsubs::kBuilder, [](Header&) {},
              [](std::vector<Rec>& r) {
                  Chan c;
                  c.name = "O3";
                  // One flag more than the builder holds; the refusal comes from the count in the
                  // channel record, before the flag record is used.
                  c.w[kNflg] = 101;
                  r[5] = c.rec();
              },
              "MAXFLG <     101"},
        Limit{"flag index 0", krovsubs::kConverter, [](Header&) {},
              [](std::vector<Rec>& r) { r[7] = Rec{}.i16(0).text("R ", 2); }, "NDAT <       0"},
        Limit{"flag index past the values", krovsubs::kConverter, [](Header&) {},
              [](std::vector<Rec>& r) { r[7] = Rec{}.i16(4).text("R ", 2); }, "NDAT <       4"}),
    WhatName());

// The same record makes the builder's read return -1, but with the converter's sizes the program
// stops. The stop carries status 2 and an empty message, so the reason has to be looked for on the
// console.
TEST_F(KrvFiles, ConverterStopsOnTooManyAuxEntries) {
    auto recs = sample_records();
    Rec a;
    a.i16(1).i16(11);
    for (int k = 0; k < 11; ++k) a.i16(1).i16(1).r32(0.0f);
    recs[1] = a;
    auto rs = fresh(krovsubs::kConverter);
    try {
        load(*rs, escaped_file(recs));
        // FAIL records the failure and returns from the test; with default settings it does not
        // throw, so the handler below sees just the reader's stop.
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.message, "");
    }
    EXPECT_TRUE(has(console(), "INCREASE MAXAUX TO     11"));
}

// One edit that spoils the sample file, and the console text that must name the section and, where
// it has one, the number of the item.
struct Damage {
    const char* what;
    std::function<void(std::vector<Rec>&)> edit;
    const char* message;
};

class KrvReadErrors : public KrvFiles, public ::testing::WithParamInterface<Damage> {};

// A record that can't be read ends in a thrown stop with status 2 and a fixed message. The detail
// goes to the console, so both are checked.
TEST_P(KrvReadErrors, DamagedSectionStopsWithStatus2) {
    auto recs = sample_records();
    GetParam().edit(recs);
    auto rs = fresh();
    try {
        load(*rs, escaped_file(recs));
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.status, 2);
        EXPECT_EQ(s.message, "KROVPRO ABORTED");
    }
    EXPECT_TRUE(has(console(), GetParam().message)) << console();
}

// Most rows shorten a record below what its counts promise: the time set says 3 times and holds 1,
// and the data record has 1 value of 3. The aux row instead names channel 4 in a run of 3. Cutting
// the file to 10 records leaves two full channels, so the error falls on channel 3, whose record
// would have been index 10.
INSTANTIATE_TEST_SUITE_P(
    Table, KrvReadErrors,
    ::testing::Values(
        Damage{"aux channel", [](std::vector<Rec>& r) { r[1] = Rec{}.i16(4).i16(1).i16(1).i16(1).r32(0.0f); },
               "ERROR READING AUX MODELING PARM INPUT."},
        Damage{"spectrum", [](std::vector<Rec>& r) { r[3] = Rec{}.i16(300).r32(1.0f); }, "ERROR READING SDIST"},
        Damage{"time set", [](std::vector<Rec>& r) { r[4] = Rec{}.i16(3).i32(10930); },
               "ERROR READING TIMESET      1, NPT=      3"},
        Damage{"channel", [](std::vector<Rec>& r) { r[5] = Rec{}.i16(1); }, "ERROR READING CHAN INFO       1"},
        Damage{"data", [](std::vector<Rec>& r) { r[6] = Rec{}.r32(1.0f); },
               "ERROR READING CHAN DATA       1      3O3      "},
        Damage{"flags", [](std::vector<Rec>& r) { r[7] = Rec{}.i16(2); }, "ERROR READING CHAN FLAGS       1"},
        Damage{"instrument", [](std::vector<Rec>& r) { r[11] = Rec{}.i16(5); }, "ERROR READING INST DATA       1"},
        Damage{"file ends", [](std::vector<Rec>& r) { r.resize(10); }, "ERROR READING CHAN INFO       3"}),
    WhatName());

TEST_F(KrvFiles, MissingHeaderIsAFileFailure) {
    auto rs = fresh();
    try {
        // The file opens like the escaped form but has too few bytes for a header. That gives
        // status 4, unlike the status 2 of a damaged later section.
        load(*rs, std::string(1, '\xFC') + "\x01\x02\xFE");
        FAIL() << "no stop";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.status, 4);
    }
}

TEST_F(KrvFiles, SecondReadKeepsNothingOfTheFirst) {
    auto rs = fresh();
    ASSERT_EQ(load(*rs, escaped_file(sample_records())), 0);
    // These two checks prove that the first read left a flag and an aux entry behind; without them
    // the blanks and zeros expected later would show nothing.
    ASSERT_EQ(rs->DFLAG(2, 1), "R ");
    ASSERT_EQ(rs->NAUXC(2), 1);
    Header h;
    // With these counts at 0 the reader skips the matching sections, so their tables are cleared
    // only if the read starts by emptying the run.
    h.naux = 0;
    h.nsdist = 0;
    h.ninst = 0;
    h.nchan = 2;
    Chan a, b;
    a.name = "O3";
    b.name = "NO";
    const Rec data = Rec{}.r32(1.0f).r32(2.0f).r32(3.0f);
    // The record list must agree with the header: one time set, then two channels with data. No
    // flag records follow the data, because neither channel announces flags.
    ASSERT_EQ(load(*rs, escaped_file({h.rec(), sample_records()[4], a.rec(), data, b.rec(), data})), 0);
    EXPECT_EQ(rs->DFLAG(2, 1), "  ");
    EXPECT_EQ(rs->NAUXC(1), 0);
    EXPECT_EQ(rs->NAUXC(2), 0);
    EXPECT_EQ(rs->NCMT, 0);
    // The first file had a third channel and this one has two, so its name must be blank again.
    EXPECT_EQ(rs->NAME(3), "        ");
    EXPECT_TRUE(comments.lines().empty());
}

TEST_F(KrvFiles, ValuesPastTheChannelsCountAreMissing) {
    auto rs = fresh();
    ASSERT_EQ(load(*rs, escaped_file(sample_records())), 0);  // leaves values behind
    Header h;
    h.naux = 0;
    h.nsdist = 0;
    h.ninst = 0;
    h.nchan = 1;
    Chan a;
    a.name = "O3";
    // Two values on a time set of three times, so the third has no value in the file.
    a.w[kNdat] = 2;
    ASSERT_EQ(rs->NPT(1), 3);
    ASSERT_EQ(load(*rs, escaped_file({h.rec(), sample_records()[4], a.rec(), Rec{}.r32(1.0f).r32(2.0f)})), 0);
    EXPECT_EQ(rs->DATA(2, 1), 2.0f);
    // The value past the count must be MISSING, not 0, which would pass for a measured value.
    EXPECT_EQ(rs->DATA(3, 1), krovsubs::MISSING);
    EXPECT_EQ(rs->DFLAG(3, 1), "  ");
}

TEST_F(KrvFiles, CommentsAreSkippedWhenAsked) {
    auto rs = fresh();
    // Set before the read because it is a request to the reader. It holds for one read: the reader
    // turns it off again, so a later load takes comments as usual.
    rs->LNOCMT = true;
    ASSERT_EQ(load(*rs, escaped_file(sample_records())), 0);
    EXPECT_TRUE(comments.lines().empty());
    EXPECT_TRUE(has(console(), "Comments in .KRV file are not read."));
    EXPECT_FALSE(rs->LNOCMT);
}

}  // namespace
}  // namespace rundata_test
