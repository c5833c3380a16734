// The ".VARYCO" text: dropped coefficients, empty blocks, refused lines and
// the stops of malformed input.
#include <gmock/gmock.h>

#include "boxmodel/run/rdvco.h"
#include "rdvco_fixture.h"

namespace vcotest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Feeds ".VARYCO" lines to RDVCO and checks what it keeps, what it counts as an error and what
// makes it stop. The lines go into VCO.TMP through copy_varyco, and where pieces result they are
// decoded from that same path, so the text must be copied before the call and the pieces read
// after it. Coefficients with too few points and temperatures not above zero raise NERR and let
// the run go on, while malformed text ends in a stop. The constant is the end time of the closing
// piece, which no breakpoint follows.
constexpr float kLast = 1.0e30f;

class RdvcoInput : public VcoTest {};

// TEMP has one point and VOL none, and both count as the same error, so NERR is 2. EMIS between
// them still gets its pieces: at time 15, halfway from (10, 1) to (20, 3), its value is 2.
TEST_F(RdvcoInput, CoefficientWithOnePointIsDroppedOthersStillWork) {
    copy_varyco({"L#TEMP", "10 300", "L#EMIS", "10 1.0", "20 3.0", "C#VOL"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().run.NERR, 2);
    EXPECT_TRUE(listing_has(" NO DATA INPUT OR ONLY ONE POINT FOR VARIABLE COEF = TEMP    .  INPUT IGNORED."));
    EXPECT_TRUE(listing_has(" NO DATA INPUT OR ONLY ONE POINT FOR VARIABLE COEF = VOL     .  INPUT IGNORED."));
    EXPECT_EQ(s().model.NVC, 1);
    // EMIS becomes varying coefficient 1, and IVC leads from that number back to its place in
    // CONAM, which is 3.
    EXPECT_EQ(s().model.IVC(1), 3);
    const auto p = pieces();
    ASSERT_THAT(end_times(p), ElementsAre(10.0f, 20.0f, kLast));
    for (const auto& x : p) EXPECT_EQ(x.ab.size(), 2u);
    EXPECT_FLOAT_EQ(value_at(p, 1, 15), 2.0f);
}

TEST_F(RdvcoInput, DroppedCoefficientLeavesNoRoleToItsSuccessor) {
    // The dropped temperature was number 1; EMIS takes that number and must not drive the temperature,
    // and the volume's number must stay that of the volume.
    copy_varyco({"L#TEMP", "10 300", "L#EMIS", "10 1", "20 2", "L#VOL", "0 1", "10 2"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().run.IVCTEMP, 0);
    EXPECT_EQ(s().run.IVCDIL, 2);
    EXPECT_EQ(s().model.IVC(2), 2);
    // The second half needs a fresh state and an empty directory. Calling the fixture's two
    // methods by hand gives both, in this order, because the files must be closed before the state
    // that owns them is replaced.
    TearDown();
    SetUp();
    copy_varyco({"L#VOL", "10 300", "L#EMIS", "10 1", "20 2"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().run.IVCDIL, 0);
    EXPECT_EQ(s().model.NVC, 1);
}

// With no coefficient left there is nothing to integrate over, so VCO.TMP must be gone and its
// unit closed, not left behind as an empty piece file.
TEST_F(RdvcoInput, OnlyDroppedCoefficientsLeaveNoneVarying) {
    copy_varyco({"L#EMIS", "10 1.0"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.NVC, 0);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_FALSE(s().io.vco.is_open());
    EXPECT_FALSE(std::filesystem::exists(vco_path()));
}

// Blank lines are skipped without an error of their own: two of them still give an NERR of 1, for
// the block as a whole.
TEST_F(RdvcoInput, BlockWithoutCoefficientsIsOneError) {
    copy_varyco({"", "   "});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.NVC, 0);
    EXPECT_EQ(s().run.NERR, 1);
    EXPECT_TRUE(listing_has(" .VCO SPECIFIED, BUT NO VAR COEF  DATA"));
    EXPECT_FALSE(std::filesystem::exists(vco_path()));
}

// The limit is strict, so 0.0 is refused as well as -5. Each refused point adds one to NERR, and
// the coefficient survives because two good points remain.
TEST_F(RdvcoInput, TemperatureNotAboveZeroIsABadLine) {
    copy_varyco({"L#TEMP", "0 300", "10 0.0", "20 -5", "30 310"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().run.NERR, 2);
    EXPECT_TRUE(listing_has("VCOEF TEMPERATURE NOT ABOVE ZERO"));
    EXPECT_TRUE(listing_has(" VAR. COEF INPUT = 'TEMP    '.  BAD LINE ="));
    EXPECT_THAT(console_out.str(), HasSubstr("INPUT ERROR.  BAD LINE = \"10 0.0\""));
    // The refused points are left out: the temperature stays positive throughout.
    const auto p = pieces();
    // Times 10 and 20 leave no breakpoint. The middle piece runs straight from 300 at time 0 to
    // 310 at time 30.
    ASSERT_THAT(end_times(p), ElementsAre(0.0f, 30.0f, kLast));
    for (float t = 0; t < 40; t += 1) EXPECT_GT(value_at(p, 1, t), 299.0f) << t;
    EXPECT_EQ(s().run.IVCTEMP, 1);
}

// The check for values above zero belongs to the temperature alone. EMIS runs from 0 to -1 over
// ten time units, so it is -0.5 at time 5.
TEST_F(RdvcoInput, ZeroIsAcceptedForOtherCoefficients) {
    copy_varyco({"L#EMIS", "0 0", "10 -1"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().run.NERR, 0);
    EXPECT_FLOAT_EQ(value_at(pieces(), 1, 5), -0.5f);
}

// The header and the first data line both carry text from column 81 on, which must change neither
// the name nor the point (10, 1). The value at time 0 is the first point's value held backwards.
TEST_F(RdvcoInput, OnlyColumnsOneToEightyCount) {
    std::string line = "L#EMIS";
    line.resize(80, ' ');
    line += "IGNORED";
    std::string data = "10 1";
    data.resize(80, ' ');
    data += "99";
    copy_varyco({line, data, "20 2"});
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().run.NERR, 0);
    EXPECT_FLOAT_EQ(value_at(pieces(), 1, 0), 1.0f);
}

TEST_F(RdvcoInput, LongConstantNamesAreNotFound) {
    // "LONGCONSTANT" has more than 8 characters: its first 8 name nothing.
    copy_varyco({"L#LONGCONS", "0 1", "10 2"});
    expect_stop([&] { boxmodel::RDVCO(s()); }, "VAR COEF NAME NOT FOUND");
    EXPECT_TRUE(listing_has(" COEF OR CONSTANT SPECIES NAME = 'LONGCONS' NOT FOUND"));
}

// One malformed input. The stop message must match exactly, while the listing text is looked for
// anywhere in the joined listing; `what` only labels a failure.
struct StopCase {
    const char* what;
    std::vector<std::string> lines;
    const char* stop;
    const char* listing;  // first characters of a listing line
};

TEST_F(RdvcoInput, MalformedInputStops) {
    // 75 complete blocks are one more than the 74 allowed. They all name EMIS, so the limit counts
    // blocks and not distinct names.
    std::vector<std::string> many;
    for (int i = 0; i < 75; ++i) {
        many.push_back("L#EMIS");
        many.push_back("0 1");
        many.push_back("1 2");
    }
    // 1601 points with rising times are one more than the limit of 1600, so the count is the only
    // thing wrong with them.
    std::vector<std::string> points = {"L#EMIS"};
    for (int i = 1; i <= 1601; ++i) points.push_back(std::to_string(i) + " 1");
    // Equal times are refused just like falling ones. In the expected texts a name is padded to 8
    // characters and a bad header to 16.
    const StopCase cases[] = {
        {"unknown name", {"L#NOSUCH", "0 1"}, "VAR COEF NAME NOT FOUND",
         " COEF OR CONSTANT SPECIES NAME = 'NOSUCH  ' NOT FOUND"},
        {"data before a header", {"10 1.0", "L#EMIS"}, "BAD VAR COEF NAME INPUT",
         " VAR. COEF NAME SPECIFICATION ERROR.  INPUT = '10 1.0          '"},
        {"bad kind letter", {"X#EMIS", "0 1"}, "BAD VAR COEF NAME INPUT",
         " VAR. COEF NAME SPECIFICATION ERROR.  INPUT = 'X#EMIS          '"},
        {"undecodable value", {"L#EMIS", "0 1", "10 ABC"}, "BAD VAR COEF INPUT", "INPUT ERROR READING VCOEF DATA"},
        {"times out of order", {"L#EMIS", "0 1", "10 2", "10 3"}, "BAD VAR COEF INPUT", "VCOEF TIMES OUT OF ORDER"},
        {"times going back", {"L#EMIS", "0 1", "10 2", "5 3"}, "BAD VAR COEF INPUT", "VCOEF TIMES OUT OF ORDER"},
        {"too many coefficients", many, "TOO MANY VAR. COEF'S", "TOO MANY VAR. COEF'S.  MAX =     74"},
        {"too many points", points, "TOO MANY VAR COEF TIMES", " TOO MANY TIMES FOR VAR COEF = 'EMIS    '.  MAX =1600"},
    };
    for (const auto& c : cases) {
        TearDown();
        SetUp();
        // SetUp does not touch the listing, so without this a case could pass on a line left by
        // the one before it.
        listing.clear();
        copy_varyco(c.lines);
        expect_stop([&] { boxmodel::RDVCO(s()); }, c.stop);
        EXPECT_THAT(listing_text(), HasSubstr(c.listing)) << c.what;
    }
}

TEST_F(RdvcoInput, BadLineNamesTheCoefficientAndTheLine) {
    copy_varyco({"C#VOL", "0 1", "10 2", "8 3"});
    expect_stop([&] { boxmodel::RDVCO(s()); }, "BAD VAR COEF INPUT");
    const auto l = listing_lines();
    ASSERT_GE(l.size(), 3u);
    EXPECT_EQ(l[l.size() - 3], "VCOEF TIMES OUT OF ORDER");
    EXPECT_EQ(l[l.size() - 2], " VAR. COEF INPUT = 'VOL     '.  BAD LINE =");
    // The bad line is listed as one leading blank and its 80 columns: " 8 3" is 4 characters, and
    // 77 blanks bring it to 81.
    EXPECT_EQ(l[l.size() - 1], " 8 3" + std::string(77, ' '));
}

// This is the largest accepted count, the other side of the limit tested above. Steps and lines
// alternate and the times are staggered by one, so the merge has many different breakpoints to
// handle.
TEST_F(RdvcoInput, SeventyFourCoefficientsAreAccepted) {
    std::vector<std::string> lines;
    for (int i = 0; i < 74; ++i) {
        lines.push_back(i % 2 ? "C#EMIS" : "L#VOL");
        lines.push_back(std::to_string(i) + " 1");
        lines.push_back(std::to_string(i + 100) + " 2");
    }
    copy_varyco(lines);
    boxmodel::RDVCO(s());
    EXPECT_EQ(s().model.NVC, 74);
    const auto p = pieces();
    ASSERT_FALSE(p.empty());
    // Each of the 74 coefficients has an A and a B, which makes 148 values after the end time.
    EXPECT_EQ(p.front().ab.size(), 148u);
    EXPECT_EQ(p.back().tend, kLast);
}

// The input reader leaves the text file open, but RDVCO must also manage when it is closed and
// kept on disk, which means opening it again by itself.
TEST_F(RdvcoInput, TextFileIsReadAlsoWhenNotLeftOpen) {
    copy_varyco({"L#EMIS", "10 1.0", "20 3.0"});
    s().io.vco_text.close(platform::Disposition::keep);
    boxmodel::RDVCO(s());
    EXPECT_THAT(end_times(pieces()), ElementsAre(10.0f, 20.0f, kLast));
}

}  // namespace
}  // namespace vcotest
