// Starting a calculation from a stored one: record search, species loading
// and the result codes.
#include <gmock/gmock.h>

#include "boxmodel/run/getcal.h"
#include "rdvco_fixture.h"

namespace vcotest {
namespace {

using ::testing::HasSubstr;

// The tests write small stored calculations, ask GETCAL for one by number and time, and check the
// result code in IERR, the start time and the species values. SetUp first fills the state with
// marker values, so whatever GETCAL leaves alone can be told from what it loads. The codes covered
// are 0 for success, 2 for a bad number, 3 for a file that does not open, 4 for a read error, 5
// for no data and 6 for no record at the time.
class Getcal : public VcoTest {
protected:
    void SetUp() override {
        VcoTest::SetUp();
        for (int i = 1; i <= 8; ++i) s().model.C(i) = -1.0f * i;  // values set earlier in the block
        // No record in these tests has time 7, so a 7 found afterwards means that no start time
        // was taken over.
        s().run.T0 = 7;
    }
    // Channels of every species class, one that names no species, and STEPS.
    void stored(const std::vector<float>& times, int number = 21) {
        std::vector<StoredRecord> r;
        // Each value tells its record and its channel: the fourth channel, UNCL, of the record at
        // 60 holds 60.4.
        for (float t : times) r.push_back({t, {t + 0.1f, t + 0.2f, t + 0.3f, t + 0.4f, t + 0.5f, t + 0.6f, t + 0.7f}});
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "CALC%04d.CDT", number);
        write_cdt(leaf, {"O3", "CO2BU", "NOSPECIES", "UNCL", "H2O", "OH", "STEPS"}, r);
    }
    const boxmodel::BoxState& cs() { return s(); }
};

TEST_F(Getcal, TimeZeroTakesTheLastRecord) {
    stored({0, 10, 20, 35.5f});
    // The file does have a record at time 0, but a request for 0 means the last one, here 35.5,
    // whose O3 channel holds 35.6.
    boxmodel::GETCAL(s(), 21, 0.0f);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.T0, 35.5f);
    EXPECT_FLOAT_EQ(s().model.C(5), 35.6f);  // O3
    EXPECT_FALSE(s().io.record9.is_open());
}

TEST_F(Getcal, SpeciesTakeTheirChannelsOthersKeepTheirValues) {
    stored({0, 60});
    boxmodel::GETCAL(s(), 21, 60.0f);
    ASSERT_EQ(s().run.IERR, 0);
    const auto& C = s().model.C;
    // H2O is the fifth channel, so loading it by name would have given 60.5 here; likewise OH
    // would have become 60.6.
    EXPECT_EQ(C(1), -1.0f);              // constant H2O: untouched although a channel has its name
    EXPECT_EQ(C(2), -2.0f);              // constant
    EXPECT_FLOAT_EQ(C(3), 60.2f);        // build-up
    EXPECT_FLOAT_EQ(C(4), 60.4f);        // unclassed
    EXPECT_FLOAT_EQ(C(5), 60.1f);        // active O3
    EXPECT_EQ(C(6), -6.0f);              // active NO: no channel
    EXPECT_EQ(C(7), -7.0f);              // active NO2: no channel
    EXPECT_EQ(C(8), -8.0f);              // steady-state OH: untouched
}

TEST_F(Getcal, TimeToleranceIsAHundredthOfTheOutputInterval) {
    // With DPRN 10 the tolerance is 0.1: 59.95 is 0.05 away from 60 and matches, 59.8 is 0.2 away
    // and gives 6. With DPRN 30 it is 0.3, so 59.8 matches; a negative DPRN counts by its size.
    const struct {
        float stored, asked, dprn;
        int ierr;
    } cases[] = {
        {59.95f, 60, 10, 0}, {59.8f, 60, 10, 6}, {60.05f, 60, 10, 0}, {60.3f, 60, 10, 6},
        {59.8f, 60, 30, 0},  {59.8f, 60, -30, 0}, {0, 0.05f, 10, 0}, {0, 1, 10, 6},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // For a nonzero time a record 50 earlier comes first, so the search has to pass one that
        // does not match.
        stored({0.0f == c.stored ? 0.0f : c.stored - 50, c.stored});
        s().run.DPRN = c.dprn;
        boxmodel::GETCAL(s(), 21, c.asked);
        EXPECT_EQ(s().run.IERR, c.ierr) << c.stored << " for " << c.asked << " DPRN " << c.dprn;
        if (c.ierr == 0) {
            // The start time is that of the record found, 59.95 for example, and not the 60 asked
            // for.
            EXPECT_EQ(s().run.T0, c.stored);
        }
    }
}

TEST_F(Getcal, FirstMatchingRecordIsTaken) {
    // An appended calculation repeats its start time: the first record wins.
    std::vector<StoredRecord> r = {{0, {1}}, {30, {2}}, {30, {3}}, {60, {4}}};
    // The values 1 to 4 number the records, so asking for 30 must give 2 and not 3, and asking for
    // 0 must give 4.
    write_cdt("CALC0002.CDT", {"O3"}, r);
    boxmodel::GETCAL(s(), 2, 30.0f);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().model.C(5), 2.0f);
    boxmodel::GETCAL(s(), 2, 0.0f);
    EXPECT_EQ(s().model.C(5), 4.0f);
    EXPECT_EQ(s().run.T0, 60.0f);
}

TEST_F(Getcal, StartTimeOfTheStoredCalculationIsFound) {
    stored({15, 25, 35});
    boxmodel::GETCAL(s(), 21, 15.0f);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.T0, 15.0f);
    EXPECT_FLOAT_EQ(s().model.C(5), 15.1f);
}

TEST_F(Getcal, NegativeTimeAsksForThatTime) {
    stored({-10, 0, 10});
    // Only zero stands for the last record. -10 is looked up like any other time, and -5, which
    // has no record near it, gives 6.
    boxmodel::GETCAL(s(), 21, -10.0f);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().run.T0, -10.0f);
    boxmodel::GETCAL(s(), 21, -5.0f);
    EXPECT_EQ(s().run.IERR, 6);
}

TEST_F(Getcal, FailuresLeaveT0AndSpeciesAlone) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        int number;
        float time;
        int ierr;
        const char* listing;  // expected listing text ("" when the message goes to the console)
        const char* console;
    };
    // The case of number 12345 stores a file 2345, so cutting the number down to four digits would
    // find data instead of giving 2. The missing-file case uses number 8, which no other case
    // writes.
    const Case cases[] = {
        {"number zero", [] {}, 0, 0, 2, "BAD RUN NO. FOR CALCULATED DATA", ""},
        {"negative number", [] {}, -3, 0, 2, "BAD RUN NO. FOR CALCULATED DATA", ""},
        {"number beyond the stored range", [&] { stored({0}, 2345); }, 12345, 0, 2,
         "BAD RUN NO. FOR CALCULATED DATA", ""},
        {"missing file", [] {}, 8, 0, 3, " ERROR IN OPENING CALCULATION DATA FILE:", ""},
        {"not a record file", [&] { std::ofstream(path("CALC0021.CDT")) << "text"; }, 21, 0, 3,
         " ERROR IN OPENING CALCULATION DATA FILE:", ""},
        {"header cut short",
         [&] {
             textinput::RecordFile f;
             f.open(path("CALC0021.CDT"), platform::FileStatus::unknown);
             // A proper record file whose header stops after two values: it opens, so the code is
             // 4 and not 3.
             f.write(int16_t(1), int16_t(21));
             f.close();
         },
         21, 0, 4, "ERROR IN READING CALCULATION DATA FILE", ""},
        {"short data record",
         [&] { write_cdt("CALC0021.CDT", {"O3", "NO"}, {{5, {1, 2}}, {10, {1}}}); }, 21, 10, 4,
         "ERROR IN READING CALCULATION DATA FILE", ""},
        {"short record while seeking the last",
         [&] { write_cdt("CALC0021.CDT", {"O3", "NO"}, {{5, {1, 2}}, {10, {1}}}); }, 21, 0, 4,
         "ERROR IN READING CALCULATION DATA FILE", ""},
        {"no data record", [&] { write_cdt("CALC0021.CDT", {"O3"}, {}); }, 21, 0, 5, "",
         "NO DATA POINTS IN CALCULATION FILE"},
        {"no record at the time", [&] { stored({0, 10, 20}); }, 21, 15, 6, "GETCAL:  NO DATA FOR TIME SPECIFIED.", ""},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // Both outputs are emptied for each case, since the checks below look at the first listing
        // line and at whether there is any.
        listing.clear();
        console_out.str("");
        c.prepare();
        boxmodel::GETCAL(s(), c.number, c.time);
        EXPECT_EQ(s().run.IERR, c.ierr) << c.what;
        EXPECT_EQ(s().run.T0, 7.0f) << c.what;
        // In the short-record cases the record at 5 is complete, yet none of its values may reach
        // the species once the next one fails.
        for (int i = 1; i <= 8; ++i) EXPECT_EQ(s().model.C(i), -1.0f * i) << c.what << " species " << i;
        EXPECT_FALSE(s().io.record9.is_open()) << c.what;
        if (*c.listing) {
            ASSERT_FALSE(listing_lines().empty()) << c.what;
            EXPECT_EQ(listing_lines().front(), c.listing) << c.what;
        } else {
            EXPECT_TRUE(listing_lines().empty()) << c.what;
        }
        if (*c.console) {
            EXPECT_THAT(console_out.str(), HasSubstr(c.console)) << c.what;
        }
    }
}

TEST_F(Getcal, OpenFailureNamesTheFile) {
    boxmodel::GETCAL(s(), 8, 0);
    const auto l = listing_lines();
    ASSERT_EQ(l.size(), 2u);
    const std::string name = path("CALC0008.CDT");
    // The name is padded to 80 characters after one leading blank. The subtraction needs a scratch
    // path that keeps the name within 80.
    EXPECT_EQ(l[1], " " + name + std::string(80 - name.size(), ' '));
}

TEST_F(Getcal, ChannelLimit) {
    // 140 channels are read; the species' channels may lie at the end.
    std::vector<std::string> names(140, "FILLER");
    // Index 139 is the 140th and last channel allowed; its 3.0 differs from the 0.5 of the
    // fillers.
    names[139] = "O3";
    std::vector<float> v(140, 0.5f);
    v[139] = 3.0f;
    write_cdt("CALC0030.CDT", names, {{0, v}});
    boxmodel::GETCAL(s(), 30, 0);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().model.C(5), 3.0f);
    // One more stops the program.
    names.push_back("NO");
    v.push_back(1.0f);
    write_cdt("CALC0031.CDT", names, {{0, v}});
    // With 141 channels the run stops before any species is loaded, so NO keeps its marker -6, and
    // the file is closed all the same.
    expect_stop([&] { boxmodel::GETCAL(s(), 31, 0); }, "INCREASE MAXNS (GETCAL)");
    EXPECT_FALSE(s().io.record9.is_open());
    EXPECT_EQ(s().model.C(6), -6.0f);
}

TEST_F(Getcal, FileNameUsesFourDigitsInTheCalculationDirectory) {
    EXPECT_EQ(boxmodel::calculation_file_name(cs(), 7, ".CDT"), path("CALC0007.CDT"));
    EXPECT_EQ(boxmodel::calculation_file_name(cs(), 9999, ".CDA"), path("CALC9999.CDA"));
    EXPECT_EQ(boxmodel::calculation_file_name(cs(), 123, ".RDT"), path("CALC0123.RDT"));
    // With no directory set, the name stands alone without a separator in front.
    s().files.CALDIR.clear();
    EXPECT_EQ(boxmodel::calculation_file_name(cs(), 1, ".CDT"), "CALC0001.CDT");
}

TEST_F(Getcal, LowerCaseFileIsFound) {
    // The name built for number 4 is CALC0004.CDT, so where file names are case-sensitive the file
    // is found only if the lower-case spelling is tried too.
    write_cdt("calc0004.cdt", {"O3"}, {{0, {1.5f}}});
    boxmodel::GETCAL(s(), 4, 0);
    EXPECT_EQ(s().run.IERR, 0);
    EXPECT_EQ(s().model.C(5), 1.5f);
}

}  // namespace
}  // namespace vcotest
