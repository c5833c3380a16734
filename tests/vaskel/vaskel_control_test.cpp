// The assignment control file read in-process: substitutions kept resolved,
// model species declared or not, the limits and the bad lines.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FENDRIL/lump_ends.h"
#include "VASKEL/rdlump.h"
#include "VASKEL/vaskel_engine.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "tests/support/scratch_files.h"

namespace {

using vaskel::Name8;

// The console keeps references to the three streams, so they are declared ahead of it, and t is
// bound to the tables inside engine, so it comes after engine. Members are built in this order and
// destroyed in reverse; moving one above what it refers to would leave a dangling reference.
class ControlFile : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"vaskel-control"};
    std::ostringstream out, err;
    std::istringstream keyboard;
    platform::Console con{out, keyboard, err};
    std::unique_ptr<lumping::LumpProgram> prog = std::make_unique<lumping::LumpProgram>();
    vaskel::VaskelEngine engine;
    vaskel::AssignmentTables& t = engine.state().tables;

    // The program holds a plain pointer to con. Since prog is declared later it is destroyed
    // first, so the pointer stays valid for its whole life.
    ControlFile() { prog->con = &con; }

    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }

    // The exit status of a stop, or -1 when the file was read; an error end is thrown on.
    int read_control(const std::string& text) {
        // Repeated calls in one test overwrite this file but go on using the same engine and
        // output stream, so console() also returns what earlier reads printed.
        write("CTL.LCC", text);
        platform::TextFile file;
        file.open("CTL.LCC", platform::FileStatus::existing, platform::FileAccess::read_only);
        try {
            engine.RDLUMP(*prog, file, 3);
        } catch (const lumping::ErrorEnd&) {
            // An error end leaves as an exception so that a test can look at its keep_output flag.
            // The status tests rely on this too: an error end fails them instead of passing as
            // status 2.
            throw;
        } catch (const platform::ProgramStop& e) {
            return e.status;
        }
        return -1;
    }
    std::string console() const { return out.str(); }

    // The name and factor a mixture line of `name` ends with after the substitutions.
    std::pair<std::string, float> substituted(const std::string& name) const {
        // One forward pass is enough only if the table is stored resolved. With the raw rows B to
        // C, then A to B, the pass would turn A into B and end there, having gone by the row for B
        // already.
        Name8 n(name);
        float f = 1;
        for (int s = 1; s <= t.NSUB; ++s) {
            // The search goes on after a match, now with the new name, so rows further down can
            // still rename it and multiply the factor.
            if (t.SUBFRM(s) != n) continue;
            n = t.SUBTO(s);
            f *= t.SUBFAC(s);
        }
        return {std::string(n.trimmed()), f};
    }
};

// Every order of the lines of one chain gives every name of it the product
// of the factors down the chain.
TEST_F(ControlFile, ChainsMultiplyTheirFactorsInEveryOrder) {
    std::vector<std::string> lines{"A B 2", "B C 3", "C D 5"};
    // next_permutation steps upwards and returns false when it wraps, so the lines must start
    // sorted for the loop to reach all 3! = 6 orders.
    std::sort(lines.begin(), lines.end());
    do {
        std::string text = "REPLACE\n";
        for (const auto& l : lines) text += l + "\n";
        ASSERT_EQ(read_control(text + "END\n"), -1);
        SCOPED_TRACE(text);
        // A takes the whole chain, 2 * 3 * 5 = 30; B starts one link lower with 3 * 5 = 15.
        EXPECT_EQ(substituted("A"), (std::pair<std::string, float>{"D", 30}));
        EXPECT_EQ(substituted("B"), (std::pair<std::string, float>{"D", 15}));
        EXPECT_EQ(substituted("C"), (std::pair<std::string, float>{"D", 5}));
    } while (std::next_permutation(lines.begin(), lines.end()));
}

TEST_F(ControlFile, SubstitutionBackOntoItsOwnNameIsDropped) {
    // Once A stands for B, the line "B A" resolves to B for B and is dropped, as is "Q Q". That
    // leaves the rows for A and X, hence NSUB 2.
    ASSERT_EQ(read_control("REPLACE\nA B\nB A\nX Y 0\nQ Q\nEND\n"), -1);
    EXPECT_EQ(t.NSUB, 2);
    EXPECT_EQ(substituted("A"), (std::pair<std::string, float>{"B", 1}));
    EXPECT_EQ(substituted("B"), (std::pair<std::string, float>{"B", 1}));
    EXPECT_EQ(substituted("X"), (std::pair<std::string, float>{"Y", 1}));  // a factor 0 counts as 1
}

TEST_F(ControlFile, TooManySubstitutionsIsAnErrorEnd) {
    std::string text = "REPLACE\n";
    // All names differ, so no line can chain with another or drop out, and the table must take 201
    // separate rows.
    for (int k = 1; k <= 201; ++k) text += "F" + std::to_string(k) + " T" + std::to_string(k) + "\n";
    try {
        read_control(text + "END\n");
        // Reached when the text is accepted and also when another kind of stop comes back as a
        // status, so this test insists on the exception type.
        FAIL() << "read on";
    } catch (const lumping::ErrorEnd& e) {
        EXPECT_EQ(e.status, 2);
        EXPECT_FALSE(e.keep_output);
    }
    EXPECT_NE(console().find("TOO MANY SUBSTITUTIONS"), std::string::npos);
}

TEST_F(ControlFile, MoreThan400DetailedSpeciesIsAnErrorEnd) {
    std::string text = "ASSIGN\n";
    // The name is padded to 8 columns: k = 7 gives "D7", 6 blanks and then " M1". The message
    // expected below quotes the name with the same padding.
    for (int k = 1; k <= 401; ++k) text += "D" + std::to_string(k) + std::string(8 - std::to_string(k).size() - 1, ' ') + " M1\n";
    EXPECT_THROW(read_control(text + "END\n"), lumping::ErrorEnd);
    EXPECT_NE(console().find("SPECIES \"D401    \" AND THOSE FOLLOWING IGNORED.  INCRESE MAXDMS."),
              std::string::npos)
        << console();
}

TEST_F(ControlFile, SpeciesOnlyNamedInAssignmentsAreDeclaredWithoutASpeciesBlock) {
    ASSERT_EQ(read_control("ASSIGN\nD1      #0.5 M1 M2\nD2\nEND\n"), -1);
    EXPECT_EQ(t.NSPE, 2);
    EXPECT_EQ(t.NDECL, 2);
    EXPECT_EQ(t.NDMS, 2);
    // The assignments of species k run from IFIRST(k) up to, but not including, IFIRST(k + 1). An
    // entry after the last species is therefore needed to close its range.
    EXPECT_EQ(t.IFIRST(2) - t.IFIRST(1), 2);
    EXPECT_FLOAT_EQ(t.ASCOEF(1), 0.5f);
    EXPECT_FLOAT_EQ(t.ASCOEF(2), 1.0f);  // the coefficient returns to 1 after each use
    EXPECT_EQ(t.IFIRST(3), t.IFIRST(2));  // D2 has no assignments

    // With a SPECIES block NDECL counts just M1, while M2, met in an assignment, still raises NSPE
    // to 2. The counts of the first read must not carry over.
    ASSERT_EQ(read_control("SPECIES\nM1\nEND\nASSIGN\nD1 M2\nEND\n"), -1);
    EXPECT_EQ(t.NSPE, 2);
    EXPECT_EQ(t.NDECL, 1);
}

TEST_F(ControlFile, BlocksComeFromFilesInTheMechanismDirectory) {
    std::filesystem::create_directory("MECH");
    write("MECH/SUBS.TXT", "A B 2\n");
    write("MECH/ASG.TXT", "A       M1\n");
    prog->shared.MECHDR = "MECH/";
    // The block files hold data lines without END, so the end of the file closes the block. INTFMT
    // must then be read as the next control line.
    ASSERT_EQ(read_control("REPLACE SUBS.TXT\nASSIGN ASG.TXT\nINTFMT\n"), -1);
    EXPECT_EQ(t.NSUB, 1);
    EXPECT_EQ(t.NDMS, 1);
    EXPECT_TRUE(prog->shared.INTFMT);
}

TEST_F(ControlFile, LineCutInsideANameIsAWarning) {
    // 8 + 60 + 11 characters make 79, so the "I" added below lands in column 80 and "ES" is cut
    // off. In the D2 line columns 80 and 81 are both blank, so M2 is lost without splitting a
    // name.
    const std::string assign = "D1      " + std::string(60, ' ') + "M1 LONGSPEC";  // LONGSPEC spans column 80
    ASSERT_EQ(assign.size(), 79u);
    ASSERT_EQ(read_control("ASSIGN\n" + assign + "IES\nD2      M1" + std::string(70, ' ') + " M2\nEND\n"), -1);
    EXPECT_NE(console().find("Warning:  line cut at column 80 in the middle of a name in CTL.LCC:"), std::string::npos);
    EXPECT_NE(console().find("M1 LONGSPECI"), std::string::npos) << console();
    EXPECT_EQ(console().find("LONGSPECIE"), std::string::npos);
    EXPECT_EQ(console().find("D2"), std::string::npos);  // cut between names: no warning
}

// One bad control file: name becomes the suffix of the test's name and so must be letters and
// digits, and message is a part of the expected console text.
struct Failure {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this function by argument lookup and uses it to print the parameter; without it
// a failure would show the raw bytes of the struct.
void PrintTo(const Failure& c, std::ostream* os) { *os << c.name; }

// WithParamInterface is used because ControlFile already derives from ::testing::Test, and
// TestWithParam would bring in that base a second time.
class ControlFailure : public ControlFile, public ::testing::WithParamInterface<Failure> {};

TEST_P(ControlFailure, AbortsWithItsMessage) {
    // Written for all cases, though just the one that names MECH.TXT reads it.
    write("MECH.TXT", "A       #x M1\n");
    EXPECT_EQ(read_control(GetParam().text), 2);
    EXPECT_NE(console().find(GetParam().message), std::string::npos) << console();
    EXPECT_NE(console().find("PROGRAM ABORTED."), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlFailure,
    ::testing::Values(
        Failure{"IntohWithoutBlank", "INTOHX 1\n", "ERROR READING DATA FROM LUMPING CONTROL FILE:"},
        Failure{"UnknownKeyword", "FIXKOH A 1\n", "FIXKOH A 1"},
        Failure{"MissingBlockFile", "SPECIES NONE.TXT\n", "ERROR OPENING LUMPING PARM FILE = NONE.TXT"},
        Failure{"BadCoefficient", "ASSIGN\nA       #x M1\nEND\n", "BAD RECORD = A       #x M1"},
        Failure{"BadCoefficientInAFile", "ASSIGN MECH.TXT\n", "FROM FILE = MECH.TXT"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlFile, BadLineIsShownWholeOnTheLineAfterTheHeading) {
    EXPECT_EQ(read_control("INTOHX 1\n"), 2);
    // "INTOHX 1" has 8 characters, so 72 blanks fill it up to the 80 columns of a line; the blank
    // in front belongs to the printed line.
    EXPECT_NE(console().find("ERROR READING DATA FROM LUMPING CONTROL FILE:\n INTOHX 1" + std::string(72, ' ') + "\n"),
              std::string::npos)
        << console();
}

TEST_F(ControlFile, TooManyModelSpeciesAborts) {
    std::string text = "SPECIES\n";
    for (int k = 1; k <= 61; ++k) text += "M" + std::to_string(k) + "\n";
    // Too many model species stop with a plain status, unlike too many detailed species, which
    // raise an error end.
    EXPECT_EQ(read_control(text + "END\n"), 2);
    EXPECT_NE(console().find("TOO MANY LUMPED MODEL SPECIES.  INCREASE MAXSPE"), std::string::npos);
}

TEST_F(ControlFile, TooManyAssignmentsAborts) {
    std::string text = "ASSIGN\n";
    // 76 lines of 16 give 1216 assignments, while 76 detailed and 16 model species stay below the
    // counts that trip the other limits. A line takes at most 63 columns, so none is cut at column
    // 80.
    for (int k = 1; k <= 76; ++k) {
        std::string name = "D" + std::to_string(k);
        text += name + std::string(8 - name.size(), ' ');
        for (int m = 1; m <= 16; ++m) text += " M" + std::to_string(m);
        text += "\n";
    }
    EXPECT_EQ(read_control(text + "END\n"), 2);
    EXPECT_NE(console().find("TOO MANY ASSIGNMENTS.  INCREASE MAXAST."), std::string::npos) << console();
}

}  // namespace
