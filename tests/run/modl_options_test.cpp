// Run options of a model section: matching by prefix, values after blanks or
// "=", option errors, SAVE words, LOGEXT= and the defaults of every section.
#include <functional>

#include "boxmodel/run/modl.h"
#include "driver_fixture.h"

namespace {

using drivertest::DriverTest;
using drivertest::ending_of;

// Feeds option lines to modl_options as a model section would. Blank, tab and "=" separate fields,
// so a comma does not.
class OptionTest : public DriverTest {
protected:
    void SetUp() override {
        DriverTest::SetUp();
        textinput::PARSE0(s().io.fields, -1, " \t=", 3);
    }
    // Appends the line with a single dot that ends the options. Every call is a complete section
    // and puts the options back to their defaults first, so a test sees just the lines of its
    // latest call.
    void options(const std::string& lines) {
        input_from(lines + "\n.\n");
        boxmodel::modl_options(s(), setup);
    }
    boxmodel::SectionSetup setup;
};

// One option line, the number of errors it must add to NERR, and a condition on the state
// afterwards.
struct OptionCase {
    const char* line;
    int errors;
    std::function<bool(const boxmodel::BoxState&)> holds;
};

TEST_F(OptionTest, TableOfOptionLines) {
    using boxmodel::BoxState;
    // Names differ in how strictly they match: EPSILON is taken as EPS, whereas NOOUTPUT is
    // refused and SAVE ASCII does not count as ASC. A refused line leaves the default, 1e-4 for
    // EPS or 500 for MAXSTP. A line that begins with a blank is passed over without an error.
    // DEBUG must not be mistaken for DECAY, so its case also checks that DEC kept 23.5.
    const OptionCase cases[] = {
        {"EPS=1E-5", 0, [](const BoxState& b) { return b.run.EPS == 1e-5f; }},
        {"EPS 1E-5", 0, [](const BoxState& b) { return b.run.EPS == 1e-5f; }},
        {"EPS = 1E-5", 0, [](const BoxState& b) { return b.run.EPS == 1e-5f; }},
        {"EPSILON 1E-5", 0, [](const BoxState& b) { return b.run.EPS == 1e-5f; }},
        {"EPS,1E-5", 1, [](const BoxState& b) { return b.run.EPS == 1e-4f; }},
        {"EPS", 1, [](const BoxState& b) { return b.run.EPS == 1e-4f; }},
        {"EPS X", 1, [](const BoxState& b) { return b.run.EPS == 1e-4f; }},
        {" EPS 1E-5", 0, [](const BoxState& b) { return b.run.EPS == 1e-4f; }},
        {"DECAY 5", 0, [](const BoxState& b) { return b.run.DEC == 5.0f; }},
        {"DEBUG", 0, [](const BoxState& b) { return b.run.DEBUG && b.run.DEC == 23.5f; }},
        {"CMAX 2", 0, [](const BoxState& b) { return b.run.CMAX == 2.0f; }},
        {"CMIN 0.5", 0, [](const BoxState& b) { return b.run.CMIN == 0.5f; }},
        {"LAT 40", 0, [](const BoxState& b) { return b.run.LAT == 40.0f; }},
        {"CZMIN 0.01", 0, [](const BoxState& b) { return b.run.COSZMIN == 0.01f; }},
        {"UVFAC 0.5", 0, [](const BoxState& b) { return b.run.UVFAC == 0.5f; }},
        {"MAXSTP 2000", 0, [](const BoxState& b) { return b.run.MAXSTP == 2000; }},
        {"MAXSTP 1.5", 1, [](const BoxState& b) { return b.run.MAXSTP == 500; }},
        {"NSAVSS 3", 0, [](const BoxState& b) { return b.run.NSAVSS == 3; }},
        {"TEMP 298", 0, [](const BoxState& b) { return b.run.TEMP == 298.0f; }},
        {"ERROK", 0, [](const BoxState& b) { return !b.run.LSTOPERR; }},
        {"NOCLOSE", 0, [](const BoxState& b) { return b.run.LECHO; }},
        {"NOOUT", 0,
         [](const BoxState& b) { return !b.run.LECHO && b.run.NPMODL && b.run.NOPRNT && !b.run.WRITR; }},
        {"NOOUTPUT", 1, [](const BoxState& b) { return b.run.LECHO; }},
        {"NOPRINTT", 0, [](const BoxState& b) { return b.run.NOPRNT && !b.run.WRITCO; }},
        {"NPMODL", 0, [](const BoxState& b) { return b.run.NPMODL; }},
        {"NOSHOWT", 0, [](const BoxState& b) { return !b.run.SHOWT; }},
        {"SHOWT", 0, [](const BoxState& b) { return b.run.SHOWT; }},
        {"SUN", 0, [](const BoxState& b) { return b.run.VARYHV && b.run.LSUN; }},
        {"WRITCO", 0, [](const BoxState& b) { return b.run.WRITCO && !b.run.NOPRNT; }},
        {"WRITDY", 0, [](const BoxState& b) { return b.run.WRITDY; }},
        {"WRITR", 0, [](const BoxState& b) { return b.run.WRITR; }},
        {"INTRATE", 0, [](const BoxState& b) { return b.run.INTRATE; }},
        {"NOCHEM", 0, [](const BoxState& b) { return b.run.NOCHEM; }},
        {"SAVLST", 0, [](const BoxState& b) { return !b.run.LSTORE; }},
        {"SAVE", 0, [](const BoxState& b) { return b.run.LSTORE && !b.run.LASC && !b.run.LCSV; }},
        {"SAVE CSV RATE", 0,
         [](const BoxState& b) { return b.run.LSTORE && b.run.LCSV && b.run.LRATE && !b.run.LASC; }},
        {"SAVE ASCII", 0, [](const BoxState& b) { return b.run.LSTORE && !b.run.LASC; }},
        {"SAVE ASC INTRATE", 0, [](const BoxState& b) { return b.run.LASC && b.run.INTRATE; }},
        {"MUSTSAVE", 0, [](const BoxState& b) { return b.run.LSTORE && b.run.NCALC == -1; }},
        {"FOO", 1, [](const BoxState&) { return true; }},
        {"MODEL TINY", 0, [](const BoxState&) { return true; }},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.line);
        // Reset here so that the count belongs to this line alone.
        s().run.NERR = 0;
        options(c.line);
        EXPECT_EQ(s().run.NERR, c.errors);
        EXPECT_TRUE(c.holds(s()));
    }
}

TEST_F(OptionTest, OptionErrorIsReportedInListingAndConsole) {
    options("EPS,1E-5");
    // The bad line is quoted whole, comma included, not as the fields it was split into.
    EXPECT_NE(listing_text().find(" MODL ERROR. BAD LINE = \"EPS,1E-5\"\n"), std::string::npos) << listing_text();
    EXPECT_NE(console_out.str().find("Unrecognized option line: EPS,1E-5"), std::string::npos);
}

TEST_F(OptionTest, EchoAndParameterSummary) {
    // EPS shows its new value in the summary, while CMIN, CMAX and MAXSTP show their defaults. The
    // echoed lines are shifted right by one blank.
    options("EPS=1E-5\nXTRA 0");
    const auto l = listing_lines();
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[0], " EPS=1E-5");
    EXPECT_EQ(l[1], " XTRA 0");
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], " INTEGRATION PARAMETERS USED:");
    EXPECT_EQ(l[4], "");
    EXPECT_EQ(l[5], "      EPS =  1.000E-05                           CMIN =  1.000E-02");
    EXPECT_EQ(l[6], "      XTRA =   0.00          CMAX =   1.00       MAXSTP =  500");
}

TEST_F(OptionTest, QuietAndChemistryOffLines) {
    // The notice about the chemistry appears even though NOOUT has turned LECHO off.
    options("NOOUT\nNOCHEM");
    // Only the NOOUT line itself is echoed; the summary needs LECHO.
    EXPECT_EQ(listing_lines(), (std::vector<std::string>{" NOOUT", "****** CHEMISTRY TURNED OFF ******"}));
}

TEST_F(OptionTest, SaveIsRefusedInAFittingRun) {
    // LOPT makes it a fitting run, in which each of the three storage options counts as an error
    // and LSTORE stays off.
    s().run.LOPT = true;
    // The log has to be open beforehand, as modl_options writes the model name to it and then
    // closes it.
    s().io.unit12.open("fit.log", platform::FileStatus::unknown);
    options("SAVE\nSAVLST\nMUSTSAVE");
    EXPECT_EQ(s().run.NERR, 3);
    EXPECT_FALSE(s().run.LSTORE);
    // The log gets the model's name and is closed with the options.
    EXPECT_FALSE(s().io.unit12.is_open());
    EXPECT_EQ(drivertest::file_lines("fit.log"), std::vector<std::string>{"Model used = TINY"});
}

TEST_F(OptionTest, TitleTakesTheNextLine) {
    // The line after TITLE is taken as text and not matched against the option names, so it may
    // hold any words.
    options("TITLE\nSMOG CHAMBER RUN 12");
    EXPECT_EQ(s().names.TITLEDEF.trimmed(), "SMOG CHAMBER RUN 12");
}

TEST_F(OptionTest, ZenithFitFileIsJoinedToTheModelDirectory) {
    s().files.MODDIR = "/models/";
    // The order matters: SUN sets both flags, then P(Z)= clears LSUN again and leaves VARYHV on.
    // The file name is built from MODDIR, the given name and the ending .FZS.
    options("SUN\nP(Z)=LAFITS");
    EXPECT_TRUE(s().run.VARYHV);
    EXPECT_FALSE(s().run.LSUN);
    EXPECT_EQ(setup.pzfile.trimmed(), "/models/LAFITS.FZS");
}

TEST_F(OptionTest, IndexFileIsCreatedOnceWithItsHeader) {
    // The ending .EXT is added to the name, and a new file gets a header of three lines.
    options("LOGEXT=RUNS");
    EXPECT_EQ(s().files.LOGEXTF.trimmed(), "RUNS.EXT");
    EXPECT_EQ(drivertest::file_lines("RUNS.EXT"),
              (std::vector<std::string>{"Created by INT: 06/30/94 (10:15)", ".", "3  1"}));
    EXPECT_NE(console_out.str().find("File = RUNS.EXT created."), std::string::npos);
    // Other contents stand in for an index already in use; the second LOGEXT= must leave them as
    // they are instead of writing the header again.
    write_file("RUNS.EXT", "kept\r\n");
    options("LOGEXT=RUNS");
    EXPECT_EQ(drivertest::slurp("RUNS.EXT"), "kept\r\n");
    EXPECT_EQ(s().run.NERR, 0);
    // A missing name is an error. NERR was still 0 just before, so the count of 1 comes from this
    // line.
    options("LOGEXT=");
    EXPECT_EQ(s().run.NERR, 1);
}

TEST_F(OptionTest, EverySectionStartsFromTheDefaults) {
    options("EPS 1E-6\nSAVE CSV\nNOSHOWT\nTEMP 310\nXTRA 4");
    // Set by hand, since no option line here changes it; the next section must clear it as well.
    s().model.NVC = 3;
    // The second section names CMIN alone, so everything the first one changed has to be back at
    // its default, including XTRA, which lives in setup and not in the state.
    options("CMIN 1");
    const auto& r = s().run;
    EXPECT_EQ(r.EPS, 1e-4f);
    EXPECT_FALSE(r.LSTORE);
    EXPECT_FALSE(r.LCSV);
    EXPECT_TRUE(r.SHOWT);
    EXPECT_EQ(r.TEMP, 0.0f);
    EXPECT_EQ(setup.XTRA, 0.0f);
    EXPECT_EQ(s().model.NVC, 0);
    EXPECT_EQ(r.CMIN, 1.0f);
}

TEST_F(OptionTest, EndOfInputInTheOptionsIsStatus2) {
    // Uses input_from directly because options() would add the closing dot. The second input ends
    // where TITLE expects its text, which gives the same status.
    input_from("EPS 1E-5\n");
    const auto e = ending_of([&] { boxmodel::modl_options(s(), setup); });
    EXPECT_TRUE(e.stopped);
    EXPECT_EQ(e.status, 2);
    input_from("TITLE\n");
    EXPECT_EQ(ending_of([&] { boxmodel::modl_options(s(), setup); }).status, 2);
}

TEST_F(OptionTest, ModelNameMismatchIsOnlyAWarning) {
    options("MODEL OTHERM");
    // The differing name goes into the listing but is not counted, so it does not add to the input
    // errors.
    EXPECT_EQ(s().run.NERR, 0);
    EXPECT_NE(listing_text().find(" Model specified (OTHERM) differs from model used (TINY)"), std::string::npos);
}

}  // namespace
