/*
 * Checks the short names that ADDPRE defines with "@=KEY VALUE" and INBUF swaps in when the name
 * after an "@" starts with the key: "@SDX1.DAT" becomes the value of SD followed by X1.DAT. A
 * definition has to come before the lines that use it, and INITIN empties the table. Values are
 * cut to 40 characters, so a temporary directory path used as a value must be short enough to fit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "linereader_fixture.h"

namespace {

using Lines = std::vector<std::string>;
using textinput_test::LineReaderTest;

class LineReaderPrefix : public LineReaderTest {
protected:
    // The temporary directory written the old way, with backslashes.
    std::string dos_dir(const std::string& sub) const {
        // The slashes of the whole path are turned, not just the last one, so the file opens only
        // if the reader accepts backslashes throughout. The echoed header still shows them as
        // given.
        std::string d = dir.path.string() + "/" + sub + "/";
        for (char& c : d)
            if (c == '/') c = '\\';
        return d;
    }
};

TEST_F(LineReaderPrefix, DirectoryPrefixWithBackslashOpensThatDirectorysFile) {
    std::filesystem::create_directory(dir.path / "SUB");
    dir.write_text("SUB/X1.DAT", "X1 LINE\n");
    addpre("@=SD " + dos_dir("SUB"));
    ASSERT_EQ(in.INSTAT, 0);
    EXPECT_EQ(in.reader.npre, 1);
    type("@SDX1.DAT\n@sdX1.DAT\n");
    in.ECHO = true;
    EXPECT_EQ(next(), "X1 LINE");
    EXPECT_EQ(in.IU, 1);
    EXPECT_EQ(next(), "<end>");  // keys are compared case for case: "sdX1.DAT" is not found
    const Lines console = console_lines();
    // The count includes the blank lines after the header and after the closing line, at 1 and 4,
    // which are not compared.
    ASSERT_EQ(console.size(), 7u);
    EXPECT_EQ(console[2], " X1 LINE");
    EXPECT_EQ(console[3], "           UNIT = 1 CLOSED.");
    EXPECT_EQ(console[0], "---------- INPUT FROM FILE = " + dos_dir("SUB") + "X1.DAT,  UNIT =  1 ----------");
    EXPECT_EQ(console[5], "INBUF:  Error opening @file = sdX1.DAT");
    EXPECT_EQ(console[6], "Try again. ");
}

TEST_F(LineReaderPrefix, OnlyTheFirst80CharactersTakePart) {
    // After the "@", positions 1-2 are the key and 3-80 the rest of the name.
    const std::string name(100, 'N');
    // Of the 102 characters after the "@", 80 count: two for KY and 78 of the 100 N's, so the file
    // is created under 78 of them.
    const std::string kept = name.substr(0, 78);
    addpre("@=KY " + dir.path.string() + "/");
    dir.write_text(kept, "CUT NAME\n");
    type("@KY" + name + "\n");
    EXPECT_EQ(next(), "CUT NAME");
    EXPECT_EQ(console_lines(), Lines{});
}

TEST_F(LineReaderPrefix, FirstMatchingKeyInDefinitionOrderApplies) {
    dir.write_text("LONG.DAT", "FROM LONG\n");
    dir.write_text("SHORT.DAT", "FROM SHORT\n");
    addpre("@=AB " + dir.path.string() + "/SHORT");
    addpre("@=ABC " + dir.path.string() + "/LONG");
    // The longer key does not win over the earlier one. After the failed open the same call reads
    // on to "@AB.DAT", which becomes SHORT.DAT.
    type("@ABC.DAT\n@AB.DAT\n");
    // "ABC.DAT" starts with "AB", defined first: "SHORT" + "C.DAT" does not exist.
    EXPECT_EQ(next(), "FROM SHORT");
    EXPECT_EQ(console_lines(),
              (Lines{"INBUF:  Error opening @file = " + dir.path.string() + "/SHORTC.DAT", "Try again. "}));
}

TEST_F(LineReaderPrefix, RedefinitionReplacesTheValue) {
    dir.write_text("NEW.DAT", "NEW\n");
    addpre("@=F " + dir.path.string() + "/OLD.DAT");
    // The value ends at the next blank, so the trailing words are dropped, and the key that is
    // already there gets the new value without a second entry.
    addpre("@=F " + dir.path.string() + "/NEW.DAT trailing words");
    EXPECT_EQ(in.INSTAT, 0);
    EXPECT_EQ(in.reader.npre, 1);
    // The definition's split is left in the caller's field table.
    EXPECT_EQ(fields.count, 2);
    type("@F\n");
    EXPECT_EQ(next(), "NEW");
}

TEST_F(LineReaderPrefix, FullTableRefusesEvenARedefinition) {
    for (int i = 1; i <= textinput::MAXPRE; ++i) {
        addpre("@=K" + std::to_string(i) + " V" + std::to_string(i));
        ASSERT_EQ(in.INSTAT, 0) << i;
    }
    addpre("@=NEW VALUE");
    EXPECT_EQ(in.INSTAT, 1);
    // A full table is refused before an existing key is considered, so K1 keeps V1 although its
    // redefinition needs no new entry.
    addpre("@=K1 OTHER");
    EXPECT_EQ(in.INSTAT, 1);
    EXPECT_EQ(in.reader.npre, textinput::MAXPRE);
    EXPECT_EQ(in.reader.value(1), "V1");
    const Lines expected = {
        "TOO MANY \"@\" SUBSTITUTIONS.  INCREASE MAXPRE IN NEWINBUF",
        "@=NEW VALUE IGNORED.",
        "TOO MANY \"@\" SUBSTITUTIONS.  INCREASE MAXPRE IN NEWINBUF",
        "@=K1 OTHER IGNORED.",
    };
    EXPECT_EQ(console_lines(), expected);
    // INITIN empties the table.
    textinput::INITIN(in, 3);
    addpre("@=NEW VALUE");
    EXPECT_EQ(in.INSTAT, 0);
}

TEST_F(LineReaderPrefix, BadCallsAreRefused) {
    struct Case {
        std::string str;
        int16_t l;
        std::string message;
    };
    // The length passed as L decides, not the size of the text: the first definition is well
    // formed and fails on L = 0 alone. In "@= SD" the blank right after "@=" leaves no key.
    const std::vector<Case> cases = {
        {"@=SD X", 0, "Bad call to ADDPRE.  L=0."},
        {"X=SD DIR", 8, "Bad call to ADDPRE.  Arg = \"X=SD DIR\""},
        {"@= SD", 5, "Bad call to ADDPRE.  Arg = \"@= SD\""},
        {"@=", 2, "Bad call to ADDPRE.  Arg = \"@=\""},
        {"@=,DIR", 6, "Bad call to ADDPRE.  Arg = \"@=,DIR\""},  // no key
    };
    for (const auto& c : cases) {
        out.str("");
        textinput::ADDPRE(in, con, fields, c.str, c.l);
        EXPECT_EQ(in.INSTAT, 1) << c.str;
        EXPECT_EQ(console_lines(), Lines{c.message}) << c.str;
    }
    // A refused call must not leave a half-made entry behind.
    EXPECT_EQ(in.reader.npre, 0);
    // Keys are cut to 8 characters, values to 40.
    addpre("@=ABCDEFGHIJ " + std::string(50, 'V'));
    EXPECT_EQ(in.INSTAT, 0);
    EXPECT_EQ(in.reader.key(1), "ABCDEFGH");
    EXPECT_EQ(in.reader.key_length(1), 8);
    EXPECT_EQ(in.reader.value(1), std::string(40, 'V'));
    EXPECT_EQ(in.reader.value_length(1), 40);
}

}  // namespace
