// The binary run file: the writer's bytes against the layout, round trips,
// the reader's fix-ups and limits, both record forms, reads in a row.
#include <functional>

#include "platform/stop.h"
#include "tests/rundata/krv_test_support.h"

namespace rundata_test {
namespace {

using krovsubs::MISSING;

// Compares the writer's output byte for byte with records assembled field by field, so a wrong
// width or order shows up even if the reader makes the same mistake. Saving also changes the run
// in memory: the format type and the counts of aux entries and comments are brought into line with
// what was written.
TEST_F(KrvFiles, WriterLaysOutEverySectionRecordByRecord) {
    auto rs = fresh();
    fill_sample(*rs);
    const std::string bytes = save(*rs, kSampleComments);
    EXPECT_EQ(bytes, escaped_file(sample_records()));
    EXPECT_EQ(rs->FMTTYP, 2);
    EXPECT_EQ(rs->NAUX, 2);
    EXPECT_EQ(rs->NAUXC(1), 1);  // the entry of code 0 dropped
    EXPECT_EQ(rs->NCMT, 2);
    EXPECT_TRUE(has(console(), "Warning:  This run has      1 special channel(s), which are ignored."));
}

TEST_F(KrvFiles, ChangedRunIsStampedWhenWritten) {
    auto rs = fresh();
    fill_sample(*rs);
    rs->LCHNGD = true;
    save(*rs);
    EXPECT_EQ(rs->UPDATED, "12/01/94 (10:30)");
    // The text "old" serves as a marker: with LCHNGD off, the second save has to leave it alone.
    rs->UPDATED = "old";
    rs->LCHNGD = false;
    save(*rs);
    EXPECT_EQ(rs->UPDATED, "old");
}

TEST_F(KrvFiles, ReadingTheWrittenFileGivesTheSameRunAndComments) {
    auto rs = fresh();
    fill_sample(*rs);
    // The save comes before the comparison because it adjusts fields of *rs; the run read back is
    // compared with the adjusted one.
    const std::string bytes = save(*rs, kSampleComments);
    auto back = fresh();
    ASSERT_EQ(load(*back, bytes), 0);
    expect_same_run(*rs, *back);
    EXPECT_EQ(back->NCMT, 2);
    EXPECT_EQ(comments.lines(), (std::vector<std::string>{". Present (0): O3", "  checked by hand"}));
    // The file holds flags as index and text pairs, so value 1, which has no pair, must come back
    // as two blanks.
    EXPECT_EQ(back->DFLAG(1, 1), "  ");
    EXPECT_EQ(back->DFLAG(2, 1), "R ");
    EXPECT_EQ(back->DATA(3, 1), MISSING);
}

TEST_F(KrvFiles, LengthFramedFormReadsAsTheEscapedForm) {
    auto a = fresh(), b = fresh();
    ASSERT_EQ(load(*a, escaped_file(sample_records())), 0);
    // Copied now because the second load puts its comments into the same sink.
    const auto escaped_comments = comments.lines();
    ASSERT_EQ(load(*b, framed_file(sample_records())), 0);
    expect_same_run(*a, *b);
    EXPECT_EQ(comments.lines(), escaped_comments);
}

// A starting run for the round trip: fill gets an empty run and sets what the case needs.
struct RoundTrip {
    const char* what;
    std::function<void(RUNSET&)> fill;
};

class KrvRoundTrips : public KrvFiles, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(KrvRoundTrips, WriteReadWriteKeepsTheRunAndTheBytes) {
    auto rs = fresh();
    GetParam().fill(*rs);
    const std::string first = save(*rs);
    auto back = fresh();
    ASSERT_EQ(load(*back, first), 0);
    expect_same_run(*rs, *back);
    // Writing the run a second time catches a field that the reader changed but expect_same_run
    // does not compare.
    EXPECT_EQ(save(*back), first);
}

void one_channel(RUNSET& rs, int npt) {
    rs.TZERO = 10000;
    rs.NTSET = 1;
    rs.NPT(1) = static_cast<int16_t>(npt);
    // Times rise by 10 from 10010, so 6 points end at 10060. NPT and NDAT both get npt, which
    // keeps the channel in step with its time set.
    for (int j = 1; j <= npt; ++j) rs.TIMES(j, 1) = 10000 + 10 * j;
    rs.NCHAN = 1;
    rs.NAME(1) = "NO2";
    rs.ITSET(1) = 1;
    rs.NDAT(1) = static_cast<int16_t>(npt);
    // Units and word 16 must not be 0: the reader turns 0 into 8 and -9999, and the run would no
    // longer match after a round trip.
    rs.UNITS(1) = 1;
    rs.CHW16(1) = 1;
    for (int j = 1; j <= npt; ++j) rs.DATA(j, 1) = 0.01f * j;
}

INSTANTIATE_TEST_SUITE_P(
    Runs, KrvRoundTrips,
    ::testing::Values(RoundTrip{"empty run", [](RUNSET& rs) { rs.FMTTYP = 2; }},
                      RoundTrip{"time set 0",
                                [](RUNSET& rs) {
                                    // ITSET is left at 0, so the channel has no time set and no
                                    // values, just its initial value.
                                    rs.NCHAN = 1;
                                    rs.NAME(1) = "K1";
                                    rs.UNITS(1) = 8;
                                    rs.CHW16(1) = -9999;
                                    rs.INIT(1) = 0.25f;
                                    rs.SDEV(1) = krovsubs::INITIAL_SDEV;
                                }},
                      RoundTrip{"missing values",
                                [](RUNSET& rs) {
                                    // Gaps at both ends of the series, and one in a header value,
                                    // must survive as MISSING.
                                    one_channel(rs, 4);
                                    rs.DATA(1, 1) = MISSING;
                                    rs.DATA(4, 1) = MISSING;
                                    rs.K1 = MISSING;
                                }},
                      RoundTrip{"sparse flags",
                                [](RUNSET& rs) {
                                    one_channel(rs, 6);
                                    rs.DFLAG(1, 1) = "X ";
                                    rs.DFLAG(5, 1) = "*B";
                                }},
                      RoundTrip{"the largest builder run",
                                [](RUNSET& rs) {
                                    // 350 points is one less than the count the converter refuses,
                                    // and 100 flags is one less than the count the builder
                                    // refuses. The last flag sits on value 300.
                                    one_channel(rs, 350);
                                    for (int j = 1; j <= 100; ++j) rs.DFLAG(3 * j, 1) = "Q ";
                                }}),
    WhatName());

TEST_F(KrvFiles, SparseFlagsAreWrittenInValueOrder) {
    auto rs = fresh();
    one_channel(*rs, 6);
    // Set in reverse, 5 before 1, so the expected order can't come from the order of assignment.
    rs->DFLAG(5, 1) = "*B";
    rs->DFLAG(1, 1) = "X ";
    const std::string bytes = save(*rs);
    const std::string pairs = Rec{}.i16(1).text("X ", 2).i16(5).text("*B", 2).b;
    // The first byte opens the file, so it is dropped to let the rest match in the middle of a
    // longer file. NFLG was not set by the test; the save counts the flags itself.
    EXPECT_NE(bytes.find(escaped_file({Rec{pairs}}).substr(1)), std::string::npos);
    EXPECT_EQ(rs->NFLG(1), 2);
}

TEST_F(KrvFiles, TimeSetsWithoutChannelsAreNotStored) {
    auto rs = fresh();
    rs->NTSET = 2;
    rs->NPT(1) = 2;
    rs->TIMES(1, 1) = 10100;
    rs->TIMES(2, 1) = 10200;
    rs->NINST = 1;
    rs->INST(1).INSNUM = 3;
    const std::string bytes = save(*rs);
    // A new Header carries the sample run's values, so the fields that differ in an almost empty
    // run have to be cleared by hand.
    Header h;
    h.irunid = 0;
    h.updated = h.title = h.rundate = "";
    h.tzero = h.tend = 0;
    h.pstpdt = h.icomp = h.charset = 0;
    h.k1 = h.srate = h.pr = h.temp = h.h2o = h.sdfac = 0.0f;
    for (float& x : h.hdrx) x = 0.0f;
    h.naux = h.sides = h.nchan = h.nsdist = h.sdstus = h.itsprt = 0;
    // The header still says 2 time sets although no time records follow. The reader has to know
    // this rule too, or it would take the instrument record for times.
    h.ntset = 2;
    h.ninst = 1;
    const Rec inst = Rec{}.i16(3).i16(0).i16(0).i16(0).i16(0).i16(0).i16(0).text("", 8).text("", 40).r32(0.0f);
    EXPECT_EQ(bytes, escaped_file({h.rec(), inst}));
    auto back = fresh();
    ASSERT_EQ(load(*back, bytes), 0);
    EXPECT_EQ(back->NINST, 1);
    EXPECT_EQ(back->INST(1).INSNUM, 3);
    EXPECT_EQ(back->NPT(1), 0);
}

TEST_F(KrvFiles, ChannelOutsideItsTablesIsWrittenWithoutThem) {
    auto rs = fresh();
    one_channel(*rs, 2);
    // Time set 4 and instrument 7 do not exist in this run. The channel is kept, but both
    // references are stored as 0 and its values are dropped, with a console line for each.
    rs->ITSET(1) = 4;
    rs->INSTIX(1) = 7;
    const std::string bytes = save(*rs);
    EXPECT_TRUE(has(console(), "NO2 has time set 4 of none; written without values."));
    EXPECT_TRUE(has(console(), "NO2 has instrument 7 of none; written with none."));
    auto back = fresh();
    ASSERT_EQ(load(*back, bytes), 0);
    EXPECT_EQ(back->ITSET(1), 0);
    EXPECT_EQ(back->NDAT(1), 0);
    EXPECT_EQ(back->INSTIX(1), 0);
}

// The count comes from the time set. If 9 were stored with 3 values, the reader would find the
// data record too short and stop.
TEST_F(KrvFiles, NdatWrittenIsTheNumberOfValuesWritten) {
    auto rs = fresh();
    one_channel(*rs, 3);
    rs->NDAT(1) = 9;  // stale: the time set holds 3
    auto back = fresh();
    ASSERT_EQ(load(*back, save(*rs)), 0);
    EXPECT_EQ(back->NDAT(1), 3);
}

}  // namespace
}  // namespace rundata_test
