/*
 * Checks TextFile, which reads and writes text files line by line, by comparing its results with
 * the raw bytes on disk. Written lines end in CR LF, while reading accepts LF or CR LF and drops a
 * closing Ctrl-Z. A file has one current position shared by reading and writing: a write or
 * truncate there discards everything after it, and rewind moves it back to the start. The status
 * given to open decides whether a file may or must exist already, and the disposition given to
 * close decides whether it stays.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/stop.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform::Disposition;
using platform::FileAccess;
using platform::FileStatus;
using platform::TextFile;

class TextFileTest : public platform_test::InScratchDir {
protected:
    // Reads the whole file through a separate read-only TextFile, which closes when it goes out of
    // scope.
    std::vector<std::string> lines_of(const std::string& path) {
        TextFile f;
        f.open(path, FileStatus::existing, FileAccess::read_only);
        std::vector<std::string> out;
        std::string line;
        while (f.read_line(line)) out.push_back(line);
        return out;
    }
};

TEST_F(TextFileTest, WritesEveryLineWithCrLfExactlyAsGiven) {
    TextFile f;
    f.open("OUT.TXT", FileStatus::new_file);
    // The leading blank is stored as text: unlike the console, a text file gives the first
    // character no special meaning.
    f.put_record(" INT QURN1");
    f.put_record("");
    f.put_record("trailing   ");
    f.close();
    EXPECT_EQ(read_bytes("OUT.TXT"), " INT QURN1\r\n\r\ntrailing   \r\n");
}

TEST_F(TextFileTest, ReadsLfCrLfAndDropsTrailingCtrlZ) {
    using V = std::vector<std::string>;
    struct Case {
        std::string bytes;
        V lines;
    } cases[] = {
        {"A\nB\n", {"A", "B"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB\r\nC", {"A", "B", "C"}},
        {"A\r\n\x1A", {"A"}},
        {"A\r\nB\x1A", {"A", "B"}},
        {"A\r\nB\r\x1A", {"A", "B"}},
        {"", {}},
        {"\r\n", {""}},
        {"\r\n\r\nX  \r\n", {"", "", "X  "}},
        {"tab\there\n", {"tab\there"}},
    };
    // A last line without an end still counts, but a Ctrl-Z alone after the last line end adds no
    // line. In "B\r\x1A" both the Ctrl-Z and the CR before it go, leaving "B".
    for (const auto& c : cases) {
        write_bytes("IN.TXT", c.bytes);
        EXPECT_EQ(lines_of("IN.TXT"), c.lines) << testing::PrintToString(c.bytes);
    }
}

// The bounded read gives the same lines, keeps at most `keep` characters of
// each, tells the whole length and stops reading a line past `limit`.
TEST_F(TextFileTest, BoundedReadKeepsAPartAndTellsTheLength) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
        // The length of each line before cutting, without its line end.
        std::vector<std::size_t> lengths;
    } cases[] = {
        {"A\r\nB\r\nC", {"A", "B", "C"}, {1, 1, 1}},
        {"A\r\nB\r\x1A", {"A", "B"}, {1, 1}},
        {"A\r\n\x1A", {"A"}, {1}},
        {"\r\n\r\nX  \r\n", {"", "", "X  "}, {0, 0, 3}},
        {std::string(70000, 'a') + "\r\nbcdefgh\n", {"aaaa", "bcde"}, {70000, 7}},
        {"abcd\r\n", {"abcd"}, {4}},
        {std::string(200000, 'z'), {"zzzz"}, {100001}},
    };
    for (const auto& c : cases) {
        write_bytes("IN.TXT", c.bytes);
        TextFile f;
        f.open("IN.TXT", FileStatus::existing, FileAccess::read_only);
        std::vector<std::string> lines;
        std::vector<std::size_t> lengths;
        std::string line;
        std::size_t length = 0;
        // Keeps 4 characters and reads at most 100000 of a line. The 70000 a's are within that
        // limit, so their full length is told and the next line starts at its own beginning. The
        // count of five stops the loop if the end of the file is never reported.
        while (f.read_line(line, 4, 100000, length) && lines.size() < 5) {
            lines.push_back(line);
            lengths.push_back(length);
            // A length of 100001 means only that the line is longer than the limit; the 200000 z's
            // are reported this way.
            if (length > 100000) break;
        }
        // Only the first 20 bytes go into the failure message, as some inputs are very long.
        EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes.substr(0, 20));
        EXPECT_EQ(lengths, c.lengths) << testing::PrintToString(c.bytes.substr(0, 20));
    }
}

TEST_F(TextFileTest, RecordSourceViewGivesSameLinesAndEndStaysEnd) {
    write_bytes("IN.TXT", "ONE\r\nTWO\r\n");
    TextFile f;
    f.open("IN.TXT", FileStatus::existing, FileAccess::read_only);
    platform::RecordSource& src = f;
    std::string_view r;
    ASSERT_TRUE(src.next_record(r));
    EXPECT_EQ(r, "ONE");
    ASSERT_TRUE(src.next_record(r));
    EXPECT_EQ(r, "TWO");
    EXPECT_FALSE(src.next_record(r));
    // Asking again at the end must give the same answer; only the rewind below makes lines
    // available again.
    EXPECT_FALSE(src.next_record(r));
    f.rewind();
    ASSERT_TRUE(src.next_record(r));
    EXPECT_EQ(r, "ONE");
}

TEST_F(TextFileTest, WriteCutsFileAtCurrentLine) {
    write_bytes("F.TXT", "OLD1\r\nOLD2\r\nOLD3\r\n");
    {
        // The inner scope closes the file before its bytes are read back.
        TextFile f;
        f.open("F.TXT", FileStatus::unknown);  // overwritten from its start
        f.put_record("NEW");
    }
    EXPECT_EQ(read_bytes("F.TXT"), "NEW\r\n");

    write_bytes("F.TXT", "L1\r\nL2\r\nL3\r\n");
    TextFile f;
    f.open("F.TXT", FileStatus::existing);
    std::string line;
    ASSERT_TRUE(f.read_line(line));
    // The position is just after L1, so X replaces both L2 and L3.
    f.put_record("X");
    EXPECT_FALSE(f.read_line(line));  // the written line is the last
    f.rewind();
    f.put_record("Y");  // rewinding and writing starts the file over
    f.put_record("Z");
    // Reading back needs the rewind, because the position stands after Z.
    f.rewind();
    ASSERT_TRUE(f.read_line(line));
    EXPECT_EQ(line, "Y");
    f.close();
    EXPECT_EQ(read_bytes("F.TXT"), "Y\r\nZ\r\n");
}

TEST_F(TextFileTest, TruncateEndsTheFileWhereItStands) {
    write_bytes("F.TXT", "OLD1\r\nOLD2\r\n");
    {
        TextFile f;
        f.open("F.TXT", FileStatus::unknown);
        f.truncate();  // nothing written: the old lines are gone all the same
    }
    EXPECT_EQ(read_bytes("F.TXT"), "");

    write_bytes("F.TXT", "L1\r\nL2\r\nL3\r\n");
    TextFile f;
    f.open("F.TXT", FileStatus::existing);
    std::string line;
    ASSERT_TRUE(f.read_line(line));
    // Cuts after L1, the line just read, so the file ends there before X is added.
    f.truncate();
    f.put_record("X");
    // The position is already at the end, so this cut must leave X in place.
    f.truncate();
    f.close();
    EXPECT_EQ(read_bytes("F.TXT"), "L1\r\nX\r\n");
}

TEST_F(TextFileTest, AppendAddsAtTheEndAndCreatesWhenUnknown) {
    write_bytes("LOG.TXT", "A\r\n");
    {
        TextFile f;
        f.open("LOG.TXT", FileStatus::existing, FileAccess::append);
        f.put_record("B");
    }
    {
        // Opening for append starts at the end of the file, so C follows B without any reading
        // first.
        TextFile f;
        f.open("log.txt", FileStatus::existing, FileAccess::append);  // case rule
        f.put_record("C");
    }
    EXPECT_EQ(read_bytes("LOG.TXT"), "A\r\nB\r\nC\r\n");
    TextFile g;
    // With unknown, append creates the file when no name matches; the two opens above used
    // existing and relied on the file being there.
    g.open("NEWLOG.TXT", FileStatus::unknown, FileAccess::append);
    g.put_record("first");
    g.close();
    EXPECT_EQ(read_bytes("NEWLOG.TXT"), "first\r\n");
}

TEST_F(TextFileTest, NewFileIsCreatedUnderTheNameAsGivenAndUnknownUsesCaseVariant) {
    write_bytes("run5.out", "old\r\n");
    TextFile f;
    // unknown takes over the file that differs only in case, and name() tells which spelling was
    // really opened. Its old contents are replaced by the first write.
    f.open("RUN5.OUT", FileStatus::unknown);
    EXPECT_EQ(f.name(), "run5.out");
    f.put_record("new");
    f.close();
    EXPECT_EQ(read_bytes("run5.out"), "new\r\n");

    // A closed TextFile can be opened again. new_file keeps the case of the name as given and
    // drops only the drive letter.
    f.open("C:MIXED.Out", FileStatus::new_file);
    EXPECT_EQ(f.name(), "MIXED.Out");
    f.close(Disposition::remove);
    TextFile g;
    g.open("Fresh.OUT", FileStatus::unknown);
    // Nothing was written, yet opening alone must have created the file under the given spelling.
    g.close();
    EXPECT_TRUE(present("Fresh.OUT"));
}

TEST_F(TextFileTest, OpenFailuresAreStatusFourOrReportedWhenAsked) {
    TextFile f;
    // try_open reports failure by returning false and leaves the object closed, with the reason in
    // error_text, so the same object serves for the next attempt.
    EXPECT_FALSE(f.try_open("MISSING.INT", FileStatus::existing));
    EXPECT_FALSE(f.error_text().empty());
    EXPECT_FALSE(f.is_open());
    try {
        f.open("MISSING.INT", FileStatus::existing);
        FAIL() << "no failure";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.status, 4);
        EXPECT_NE(s.message.find("open"), std::string::npos) << s.message;
        EXPECT_NE(s.message.find("MISSING.INT"), std::string::npos) << s.message;
    }
    write_bytes("THERE.TXT", "x");
    // new_file demands that the name is free; an existing file is refused and its contents stay.
    EXPECT_FALSE(f.try_open("THERE.TXT", FileStatus::new_file));
    EXPECT_EQ(read_bytes("THERE.TXT"), "x");
    ::mkdir("ADIR", 0755);
    // POSIX lets a directory be opened for reading, so success of the system call alone is not
    // enough to accept it.
    EXPECT_FALSE(f.try_open("ADIR", FileStatus::existing, FileAccess::read_only));
}

TEST_F(TextFileTest, NewFileRefusesPlantedLink) {
    // The link points at a name that does not exist, so following it would create VICTIM. The open
    // has to fail on the link itself.
    ASSERT_EQ(::symlink((dir_ / "VICTIM").c_str(), "NEW.TXT"), 0);
    TextFile f;
    EXPECT_FALSE(f.try_open("NEW.TXT", FileStatus::new_file));
    EXPECT_FALSE(present("VICTIM"));
}

TEST_F(TextFileTest, WritingReadOnlyFileIsStatusFour) {
    write_bytes("RO.TXT", "x\r\n");
    TextFile f;
    f.open("RO.TXT", FileStatus::existing, FileAccess::read_only);
    try {
        // The failure must come from this call and not wait until close, since the next line fails
        // the test.
        f.put_record("y");
        FAIL() << "no failure";
    } catch (const platform::ProgramStop& s) {
        EXPECT_EQ(s.status, 4);
        EXPECT_NE(s.message.find("RO.TXT"), std::string::npos);
    }
    f.close();
    EXPECT_EQ(read_bytes("RO.TXT"), "x\r\n");
}

TEST_F(TextFileTest, UnknownReadOnlyCreatesMissingFileEmpty) {
    TextFile f;
    // unknown creates a missing file even for reading only, and the first read then finds the end
    // at once.
    f.open("MODELING.PRM", FileStatus::unknown, FileAccess::read_only);
    std::string line;
    EXPECT_FALSE(f.read_line(line));
    f.close();
    EXPECT_TRUE(present("MODELING.PRM"));
    EXPECT_EQ(read_bytes("MODELING.PRM"), "");
}

TEST_F(TextFileTest, CloseKeepsOrDeletesAndScratchDefaultsToDelete) {
    struct Case {
        FileStatus status;
        Disposition disposition;
        // Whether the file is still there after close. The standard disposition follows the
        // status: scratch files are deleted, others stay, and an explicit keep or remove overrides
        // that.
        bool kept;
    } cases[] = {
        {FileStatus::unknown, Disposition::standard, true},
        {FileStatus::unknown, Disposition::keep, true},
        {FileStatus::unknown, Disposition::remove, false},
        {FileStatus::scratch, Disposition::standard, false},
        {FileStatus::scratch, Disposition::keep, true},
        {FileStatus::scratch, Disposition::remove, false},
    };
    // Every round uses the same name, so a kept file is unlinked at the end to give the next round
    // a fresh start.
    for (const auto& c : cases) {
        TextFile f;
        f.open("C.TMP", c.status);
        f.put_record("data");
        f.close(c.disposition);
        EXPECT_EQ(present("C.TMP"), c.kept) << static_cast<int>(c.status) << " " << static_cast<int>(c.disposition);
        ::unlink("C.TMP");
    }
    // A missing file opened and closed with deletion leaves nothing behind.
    TextFile f;
    f.open("ABSQY.TMP", FileStatus::unknown);
    f.close(Disposition::remove);
    EXPECT_FALSE(present("ABSQY.TMP"));
}

TEST_F(TextFileTest, ScratchIsPrivateAndReplacesPlantedLinkWithoutTouchingTarget) {
    write_bytes("VICTIM", "precious");
    ASSERT_EQ(::symlink((dir_ / "VICTIM").c_str(), "OPTDAT0.TMP"), 0);
    TextFile f;
    // The link at this name is replaced by a new file; writing through it would change VICTIM.
    f.open("OPTDAT0.TMP", FileStatus::scratch);
    f.put_record("scratch data");
    // The file is still open when read_bytes looks at it by name, so buffered text has to be
    // written out first.
    f.flush();
    struct stat st;
    // lstat examines the name itself, where stat would follow a link and could report its target
    // as a regular file.
    ASSERT_EQ(::lstat("OPTDAT0.TMP", &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // Mode 0600 lets only the owner read and write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read_bytes("VICTIM"), "precious");
    EXPECT_EQ(read_bytes("OPTDAT0.TMP"), "scratch data\r\n");
    // A scratch file can be read back through the same object, up to the close that deletes it.
    f.rewind();
    std::string line;
    ASSERT_TRUE(f.read_line(line));
    EXPECT_EQ(line, "scratch data");
    f.close();
    EXPECT_FALSE(present("OPTDAT0.TMP"));
    EXPECT_EQ(read_bytes("VICTIM"), "precious");
}

TEST_F(TextFileTest, OpenFilesAreIndependentStreams) {
    TextFile a, b;
    a.open("A.TXT", FileStatus::new_file);
    b.open("B.TXT", FileStatus::new_file);
    a.put_record("a1");
    b.put_record("b1");
    a.put_record("a2");
    // The move hands over the open file with its position, so b2 lands after b1 and b is left
    // closed.
    TextFile moved = std::move(b);
    moved.put_record("b2");
    a.close();
    EXPECT_FALSE(b.is_open());
    moved.close();
    EXPECT_EQ(read_bytes("A.TXT"), "a1\r\na2\r\n");
    EXPECT_EQ(read_bytes("B.TXT"), "b1\r\nb2\r\n");
}

}  // namespace
