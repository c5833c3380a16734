/*
 * Drives platform::Console over string streams, so that every byte it writes can be compared. The
 * first character of a record controls the spacing before its text, and the newline after a line
 * is held back until the next line, finish or error_line needs it. That owed newline is the state
 * shared by put_record, put_text, read_line, error_line and finish, so most checks compare the
 * output after each step.
 */
#include "platform/console.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Declared before the Console in each test, so the streams outlive the console that is built on
// them. Without an argument the input is empty.
struct Streams {
    std::ostringstream out, err;
    std::istringstream in;
    explicit Streams(std::string input = {}) : in(std::move(input)) {}
};

TEST(Console, CarriageControlSequences) {
    struct Case {
        std::vector<std::string> records;
        std::string before_finish;
    } cases[] = {
        {{" A", " B"}, "A\nB"},
        {{" A", "+B"}, "A\rB"},
        {{"+A"}, "A"},  // nothing to return over yet
        {{" A", "0B"}, "A\n\nB"},
        {{"0A"}, "\nA"},
        {{" A", "1B", " C"}, "A\nB\nC"},
        {{" A", "", " B"}, "A\n\nB"},
        {{"xA"}, "A"},  // other controls space like a blank
        {{" Calc 1", "+Calc 2", "+Calc 3", " Done"}, "Calc 1\rCalc 2\rCalc 3\nDone"},
    };
    // Each case needs a new console, because an owed newline would carry over. In {" A", "0B"} the
    // line A leaves one newline owed and the 0 control adds one more, which gives "A\n\nB".
    for (const auto& c : cases) {
        Streams s;
        platform::Console con(s.out, s.in, s.err);
        for (const auto& r : c.records) con.put_record(r);
        EXPECT_EQ(s.out.str(), c.before_finish) << testing::PrintToString(c.records);
        con.finish();
        EXPECT_EQ(s.out.str(), c.before_finish + "\n");
        con.finish();  // nothing owed any more
        EXPECT_EQ(s.out.str(), c.before_finish + "\n");
    }
}

TEST(Console, NewlineIsOwedUntilTheNextLine) {
    Streams s;
    platform::Console con(s.out, s.in, s.err);
    // Records sent through the base class and text sent through the console must share one owed
    // newline.
    platform::RecordSink& sink = con;
    sink.put_record(" Enter name:");
    EXPECT_EQ(s.out.str(), "Enter name:");
    // put_text continues the open line, so the newline stays owed.
    con.put_text(" more");
    EXPECT_EQ(s.out.str(), "Enter name: more");
    sink.put_record(" next");
    EXPECT_EQ(s.out.str(), "Enter name: more\nnext");
}

TEST(Console, BoundedReadLineKeepsAPartAndTellsTheLength) {
    Streams s("RUN5\r\n" + std::string(50, 'x') + "\nlast\r\n" + std::string(30, 'y'));
    platform::Console con(s.out, s.in, s.err);
    std::string line;
    std::size_t length = 0;
    ASSERT_TRUE(con.read_line(line, 8, 40, length));
    EXPECT_EQ(line, "RUN5");
    EXPECT_EQ(length, 4u);
    ASSERT_TRUE(con.read_line(line, 8, 40, length));
    EXPECT_EQ(line, "xxxxxxxx");
    // Finding the line too long takes 41 of its 50 characters, so the next call returns the other
    // 9 as a line of their own, again cut to 8.
    EXPECT_EQ(length, 41u);  // past the limit: the rest of that line is left unread
    ASSERT_TRUE(con.read_line(line, 8, 40, length));
    EXPECT_EQ(line, "xxxxxxxx");
    EXPECT_EQ(length, 9u);
    ASSERT_TRUE(con.read_line(line, 8, 40, length));
    EXPECT_EQ(line, "last");
    ASSERT_TRUE(con.read_line(line, 8, 40, length));
    // A last line without a line end still counts as a line, and only the call after it reports
    // the end.
    EXPECT_EQ(length, 30u);
    EXPECT_FALSE(con.read_line(line, 8, 40, length));
}

TEST(Console, ReadLineAndEchoingInput) {
    {
        Streams s("RUN5\r\nsecond\nlast");
        platform::Console con(s.out, s.in, s.err);
        std::string line;
        con.put_record(" Name?");
        ASSERT_TRUE(con.read_line(line));
        EXPECT_EQ(line, "RUN5");
        con.put_record(" Got it");
        EXPECT_EQ(s.out.str(), "Name?\nGot it");  // redirected input: the owed newline stays owed
        ASSERT_TRUE(con.read_line(line));
        EXPECT_EQ(line, "second");
        ASSERT_TRUE(con.read_line(line));
        EXPECT_EQ(line, "last");
        EXPECT_FALSE(con.read_line(line));
    }
    {
        Streams s("RUN5\n");
        // The fourth argument says that typed input shows on the screen, so a successful read_line
        // settles the owed newline.
        platform::Console con(s.out, s.in, s.err, true);
        std::string line;
        con.put_record(" Name?");
        ASSERT_TRUE(con.read_line(line));
        con.put_record(" Got it");
        EXPECT_EQ(s.out.str(), "Name?Got it");  // the user's Enter already moved to a new line
    }
}

TEST(Console, ErrorLineEndsOpenLineFirst) {
    Streams s;
    platform::Console con(s.out, s.in, s.err);
    con.put_record(" working");
    con.error_line("File = RUN5.INT does not exist.");
    EXPECT_EQ(s.out.str(), "working\n");
    EXPECT_EQ(s.err.str(), "File = RUN5.INT does not exist.\n");
    // error_line already ended the line on the output stream, so this record adds no second
    // newline.
    con.put_record(" after");
    EXPECT_EQ(s.out.str(), "working\nafter");
}

}  // namespace
