// Every text read keeps a bounded part of a line: long lines are cut and the
// next line is read whole, and a file without line ends is read in bounded
// memory and time.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"
#include "tests/platform/scratch_dir.h"

namespace {

using platform::FileAccess;
using platform::FileStatus;
using platform::TextFile;

constexpr std::size_t K = TextFile::kept_line_length;

class TextFileBounds : public platform_test::InScratchDir {
protected:
    // The lines of `path` through the record interface and through read_line;
    // both must agree.
    std::vector<std::string> lines_of(const std::string& path) {
        TextFile a, b;
        a.open(path, FileStatus::existing, FileAccess::read_only);
        b.open(path, FileStatus::existing, FileAccess::read_only);
        std::vector<std::string> records, lines;
        std::string_view r;
        while (a.next_record(r)) records.emplace_back(r);
        std::string line;
        while (b.read_line(line)) lines.push_back(line);
        EXPECT_EQ(records, lines);
        return records;
    }
};

TEST_F(TextFileBounds, LongLinesKeepTheBoundAndTheNextLineIsWhole) {
    using V = std::vector<std::string>;
    const std::string a(K, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        V lines;
    } cases[] = {
        {"two long lines", std::string(150000, 'a') + "\r\n" + std::string(70000, 'b') + "\nend",
         {a, std::string(K, 'b'), "end"}},
        {"CR LF right after the cut", a + "\r\nnext\r\n", {a, "next"}},
        {"CR the last kept character", std::string(K - 1, 'a') + "\r\nnext\n", {std::string(K - 1, 'a'), "next"}},
        {"CR LF past the cut", a + "x\r\nnext", {a, "next"}},
        {"a CR in the dropped part is no line end", a + "\rb\r\nnext\r\n", {a, "next"}},
        {"LF only past the cut", std::string(3 * K, 'a') + "\nnext\n", {a, "next"}},
        {"last line without end, Ctrl-Z", "x\r\n" + std::string(100000, 'c') + "\x1A", {"x", std::string(K, 'c')}},
        {"CR and Ctrl-Z at the cut", std::string(K - 2, 'c') + "\r\x1A", {std::string(K - 2, 'c')}},
        {"long line, then Ctrl-Z alone", std::string(100000, 'c') + "\r\n\x1A", {std::string(K, 'c')}},
    };
    for (const auto& c : cases) {
        write_bytes("IN.TXT", c.bytes);
        EXPECT_EQ(lines_of("IN.TXT"), c.lines) << c.name;
    }
}

// A line without an end within the limit ends the file: what follows it is
// not read, the file stays at its end, and a rewind reads it again.
TEST_F(TextFileBounds, LineWithoutEndWithinTheLimitEndsTheFile) {
    const std::size_t limit = TextFile::unended_line_limit;
    struct Case {
        const char* name;
        std::size_t length;
        std::vector<std::string> lines;
    } cases[] = {
        {"exactly the limit", limit, {std::string(K, 'z'), "after"}},
        {"one more", limit + 1, {std::string(K, 'z')}},
    };
    for (const auto& c : cases) {
        write_bytes("ONE.TXT", std::string(c.length, 'z') + "\r\nafter\r\n");
        EXPECT_EQ(lines_of("ONE.TXT"), c.lines) << c.name;
    }
    TextFile f;
    f.open("ONE.TXT", FileStatus::existing, FileAccess::read_only);
    std::string line;
    std::size_t length = 0;
    ASSERT_TRUE(f.read_line(line, 10, 1000, length));
    EXPECT_EQ(line, std::string(10, 'z'));
    EXPECT_EQ(length, 1001u);
    EXPECT_FALSE(f.read_line(line, 10, 1000, length));
    f.rewind();
    ASSERT_TRUE(f.read_line(line));
    EXPECT_EQ(line.size(), K);
}

// Resident size of a running process in kilobytes (0 once it has gone).
long resident_kilobytes(pid_t pid) {
    std::ifstream statm("/proc/" + std::to_string(pid) + "/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Peak resident size (kilobytes) of a child that reads /dev/zero through
// `read`, or -1 when it fails, does not end within a minute or grows past
// 512 MiB (a reader that holds the whole line would take all memory).
template <class Read>
long child_peak_reading_zero(Read read) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        TextFile f;
        f.open("/dev/zero", FileStatus::existing, FileAccess::read_only);
        ::_exit(read(f) ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (::wait4(pid, &status, WNOHANG, &usage) != pid) {
        if (std::chrono::steady_clock::now() > until || resident_kilobytes(pid) > 512 * 1024) {
            ::kill(pid, SIGKILL);
            ::wait4(pid, &status, 0, &usage);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
}

TEST_F(TextFileBounds, EndlessLineIsReadInBoundedMemory) {
    rusage self{};
    ::getrusage(RUSAGE_SELF, &self);
    // One record of the kept length, then the end of the file, both ways.
    const auto one_record = [](TextFile& f) {
        std::string_view r;
        return f.next_record(r) && r == std::string(K, '\0') && !f.next_record(r);
    };
    const auto one_line = [](TextFile& f) {
        std::string line;
        return f.read_line(line) && line.size() == K && !f.read_line(line);
    };
    for (const long peak : {child_peak_reading_zero(one_record), child_peak_reading_zero(one_line)}) {
        ASSERT_GT(peak, 0);
        // The child starts as a copy of this process; reading 16 MiB may add
        // little beyond its buffers.
        EXPECT_LT(peak, self.ru_maxrss + 8 * 1024);
    }
}

}  // namespace
