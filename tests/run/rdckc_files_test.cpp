// Commands of a block that reach files: stored calculations (".GET",
// ".GETALO"), the varying-coefficient text (".VARYCO", ".NOVCO") and the
// optimisation log's comment block (".OPTLOG").
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files.h"
#include "rdckc_fixture.h"
#include "textinput/records.h"

namespace rdckctest {
namespace {

// Binary mode keeps the "\r\n" line ends, which the callers compare byte for byte. A file that
// can't be opened gives an empty string.
std::string file_text(const std::string& name) {
    std::ifstream f(name, std::ios::binary);
    std::ostringstream t;
    t << f.rdbuf();
    return t.str();
}

class StoredTest : public BlockTest {
protected:
    // CALCnnnn.CDT with channels NO2, O3 and XYZ and one record per time.
    void store(int number, const std::vector<float>& times) {
        textinput::RecordFile f;
        char leaf[32];
        std::snprintf(leaf, sizeof leaf, "CALC%04d.CDT", number);
        f.open(path(leaf), platform::FileStatus::unknown);
        // The order of these writes is the layout the reader expects: number, titles, channel
        // count with names, then the data records.
        f.write(int16_t(1), int16_t(number));
        f.write(platform::FixedString<80>("STORED"), platform::FixedString<16>("TINY"));
        f.write(int16_t(3), platform::FixedString<16>("NO2"), platform::FixedString<16>("O3"),
                platform::FixedString<16>("XYZ"));
        // The values encode time and channel: the record at 120 holds 0.12, 0.24 and 9. A test can
        // thus tell from a concentration which record and which channel it came from.
        for (float t : times) f.write(t, t / 1000.0f, 2 * t / 1000.0f, 9.0f);
        // The file has to be closed before a block opens it for reading.
        f.close();
    }
};

// A calculation number above 0 is used as it stands, while 0 or less counts back from NCALC: with
// NCALC 3, 0 means 3 and -1 means 2. A time of 0 selects the last record, 120 here, although a
// record at time 0 exists.
TEST_F(StoredTest, GetResolvesNumbers) {
    store(2, {0, 30, 60});
    store(3, {0, 60, 120});
    s().run.NCALC = 3;
    s().run.DPRN = 10;
    block(".GET 0 0\n.INT\n");
    EXPECT_EQ(s().run.NGET, 3);
    EXPECT_EQ(s().run.T0, 120.0f);
    EXPECT_FLOAT_EQ(s().model.C(NO2), 0.12f);
    EXPECT_FLOAT_EQ(s().model.C(O3), 0.24f);
    block(".GET -1 60\n.INT\n");
    EXPECT_EQ(s().run.NGET, 2);
    EXPECT_EQ(s().run.T0, 60.0f);
    EXPECT_FLOAT_EQ(s().model.C(NO2), 0.06f);
    // Lines are applied in order, so the O3 line replaces the 0.06 just read from the record at
    // 30.
    block(".GET 2 30\nO3 0.5\n.INT\n");
    EXPECT_EQ(s().run.T0, 30.0f);
    EXPECT_EQ(s().model.C(O3), 0.5f);
    EXPECT_EQ(s().run.NERR, 0);
}

// With NCALC 1, ".GET -1" resolves to 0, which is no calculation, and the report shows that
// resolved number instead of the line as typed. The time must match a record: 45 is refused, not
// replaced by the nearest one.
TEST_F(StoredTest, GetFailures) {
    store(2, {0, 30});
    s().run.NCALC = 1;
    struct Case {
        const char* line;
        const char* reported;
    } cases[] = {
        {".GET -1 60", ".GET    0"},
        {".GET 0 0", ".GET 0 0"},  // calculation 1 was not stored
        {".GET X 0", ".GET X 0"},
        {".GET 2", ".GET 2"},
        {".GET 2 45", ".GET 2 45"},  // no record at that time
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A recognisable start time, to show below that a failed ".GET" leaves T0 alone.
        s().run.T0 = 15;
        s().run.NERR = 0;
        listing.clear();
        block(std::string(c.line) + "\n.INT\n");
        EXPECT_EQ(s().run.NERR, 1);
        EXPECT_TRUE(listed(" BAD LINE = \"" + std::string(c.reported) + "\"")) << listing_text();
        EXPECT_EQ(s().run.T0, 15.0f);
    }
}

// Numbers count back from NCALC as for ".GET": with 5, 0 gives 5, -1 gives 4, and -5 gives 0,
// which is refused. No calculation is stored here, so the block only settles the number and
// doesn't need the file.
TEST_F(StoredTest, GetaloResolvesNumbers) {
    s().run.NCALC = 5;
    struct Case {
        const char* line;
        int igetalo;
        int nerr;
        const char* reported;
    } cases[] = {
        {".GETALO 3", 3, 0, nullptr},
        {".GETALO 0", 5, 0, nullptr},
        {".GETALO -1", 4, 0, nullptr},
        {".GETALO -5", -9999, 1, ".GETALO    0"},
        {".GETALO ABC", -9999, 1, ".GETALO ABC"},
        {".GETALO", -9999, 1, ".GETALO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        s().run.NERR = 0;
        listing.clear();
        block(std::string(c.line) + "\n.INT\n");
        // The first failing row comes after one that left 4, so -9999 shows that an old number
        // doesn't survive a failure.
        EXPECT_EQ(s().model.IGETALO, c.igetalo);
        EXPECT_EQ(s().run.NERR, c.nerr);
        if (c.reported) {
            EXPECT_TRUE(listed(" BAD LINE = \"" + std::string(c.reported) + "\"")) << listing_text();
        }
    }
}

// The lines up to "#END" are copied unchanged, blanks and comma included, and not interpreted yet.
// "#END" itself is not copied, and normal reading resumes with the NO2 line.
TEST_F(BlockTest, VaryingCoefficientText) {
    const std::string name = path("VCO.TMP");
    block(".VARYCO\nL#DILUT\n  0  1.0E-3\n 60, 2.0E-3\n#END\nNO2 0.1\n.INT\n");
    EXPECT_TRUE(s().run.LRDVCO);
    EXPECT_EQ(s().model.C(NO2), 0.1f);
    ASSERT_TRUE(s().io.vco_text.is_open());
    // The text file is still open for writing, so its buffer must reach the disk before a second
    // stream reads it.
    s().io.vco_text.flush();
    EXPECT_EQ(file_text(name), "L#DILUT\r\n  0  1.0E-3\r\n 60, 2.0E-3\r\n");

    // A second block drops it with ".NOVCO".
    block(".NOVCO\n.INT\n");
    EXPECT_FALSE(s().run.LRDVCO);
    EXPECT_FALSE(s().io.vco_text.is_open());
    EXPECT_FALSE(platform::file_exists(name));
}

// The text is of no use if no calculation follows. It must be closed and deleted both when ".END"
// comes after a complete text and when the input stops before "#END".
TEST_F(BlockTest, VaryingCoefficientTextOfAnAbandonedBlock) {
    const std::string name = path("VCO.TMP");
    block(".VARYCO\nC#DILUT\n0 1\n10 2\n#END\n.END\n");
    EXPECT_TRUE(s().run.LNEWMOD);
    EXPECT_FALSE(s().io.vco_text.is_open());
    EXPECT_FALSE(platform::file_exists(name));
    block(".VARYCO\nC#DILUT\n0 1\n");
    EXPECT_TRUE(s().run.LEOF);
    EXPECT_FALSE(platform::file_exists(name));
}

TEST_F(BlockTest, PiecesFollowTheStartTime) {
    // Two pieces of one coefficient: to minute 10 and to the end.
    s().io.vco.open(path("VCO.TMP"), platform::FileStatus::scratch);
    // A record is the end time of a piece, then A and B for each coefficient, whose value at time
    // t is A + B*t.
    s().io.vco.write(10.0f, 1.0f, 0.0f);
    s().io.vco.write(1.0e30f, 2.0f, 0.5f);
    s().model.NVC = 1;
    s().run.T0 = 0;
    block(".INT\n");
    EXPECT_EQ(s().model.TVC, 10.0f);
    EXPECT_EQ(s().solver.VCA(1), 1.0f);
    // Minute 25 is past the end of the first piece, so the second is loaded, with its slope of
    // 0.5.
    block(".T0 25\n.INT\n");
    EXPECT_EQ(s().model.TVC, 1.0e30f);
    EXPECT_EQ(s().solver.VCA(1), 2.0f);
    EXPECT_EQ(s().solver.VCB(1), 0.5f);
    // A continuation keeps the piece in force and moves on from there.
    s().run.TEND = 5;
    block(".CONT\n.T0 5\n.INT\n");
    // The block before had gone on to the last piece, yet a start at minute 5 must have the piece
    // ending at 10 in force.
    EXPECT_EQ(s().model.TVC, 10.0f);
    // TearDown makes this call again, so dropping must also work when nothing is left.
    boxmodel::drop_varying_coefficients(s());
    EXPECT_EQ(s().model.NVC, 0);
    EXPECT_FALSE(platform::file_exists(path("VCO.TMP")));
}

// Comments are added after the existing log text, behind a line with one blank. Trailing blanks
// are cut and leading ones kept, in the log and in the listing. "*END" closes the comments, and a
// ".CONT" after them still counts as the first command.
TEST_F(BlockTest, CommentBlockOfAFittingRun) {
    const std::string log = path("FIT.LOG");
    write_file("FIT.LOG", "EARLIER\r\n");
    s().fitlog.OPTLOGF = log;
    s().run.LOPT = true;
    block(".OPTLOG\nFIRST COMMENT\n  SECOND   \n*END\n.CONT\n.INT\n");
    EXPECT_TRUE(s().run.LCONT);
    EXPECT_EQ(file_text(log), "EARLIER\r\n \r\nFIRST COMMENT\r\n  SECOND\r\n");
    EXPECT_TRUE(listed(" LOG COMMENTS:"));
    EXPECT_TRUE(listed("                    FIRST COMMENT"));
    EXPECT_TRUE(listed("                      SECOND"));
    // The log is closed again within the block, so its text is complete on disk when read above.
    EXPECT_FALSE(s().io.log10.is_open());

    // Outside a fitting run the comment lines are read as commands.
    s().run.LOPT = false;
    block(".OPTLOG\nNO2 0.3\n*END\n.INT\n");
    EXPECT_EQ(s().model.C(NO2), 0.3f);
    // ".OPTLOG" takes no lines here, which leaves "*END" to be read as input and counted as the
    // one error.
    EXPECT_EQ(s().run.NERR, 1);
}

}  // namespace
}  // namespace rdckctest
