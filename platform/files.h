#pragma once
// Files of the programs: text files (CR LF lines, formatted records) and raw
// byte files (the binary record and byte-stream forms are built on them).
//
//   platform::TextFile out;
//   out.open("RUN5.OUT", platform::FileStatus::unknown);   // created, or overwritten from its start
//   out.put_record(" INT QURN1");                          // one line, CR LF appended
//   out.close();                                           // keep (scratch files: delete)
//
//   platform::TextFile in;
//   if (!in.try_open("TMP.PRM", platform::FileStatus::existing, platform::FileAccess::read_only)) { ... }
//   std::string_view line;
//   while (in.next_record(line)) { ... }                   // LF or CR LF, a trailing Ctrl-Z dropped,
//                                                          // at most TextFile::kept_line_length kept
//
//   platform::ByteFile b;
//   b.open("CALC0001", platform::FileStatus::unknown);
//   b.put(0xFC); b.write(bytes, n); b.truncate(); b.close();
//
// Names follow platform/names.h: existing files are found with the case rule,
// new files are created under the name as given. A file is written from where
// it stands: a sequential write after opening or rewinding cuts the file there
// (a text write makes its line the last; ByteFile cuts only on truncate()).
// open() ends the program with status 4 (platform::file_failure) when the file
// cannot be opened; try_open() reports that with false and error_text() instead.
// Failures of reading or writing an open file always end with status 4.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/records.h"

namespace platform {

enum class FileStatus {
    existing,  // must exist
    new_file,  // must not exist; created exclusively
    unknown,   // opened when it exists, else created
    scratch,   // any old file removed, then created exclusively (no links followed, mode 0600)
};

enum class FileAccess {
    read_write,  // positioned at the start
    read_only,   // positioned at the start; writing is a failure
    append,      // positioned at the end
};

enum class Disposition {
    standard,  // keep, except scratch files, which are deleted
    keep,
    remove,
};

// Existence, deletion and renaming, all with the case rule for the existing file.
bool file_exists(std::string_view name);
// True when a file was removed; a missing file is not an error.
bool remove_file(std::string_view name);
// Replaces `to` atomically; the program ends with status 4 when it cannot.
void rename_file(std::string_view from, std::string_view to);
bool try_rename_file(std::string_view from, std::string_view to);
// Gives `to` the read, write and execute bits of `from`, so that a file
// rewritten under a scratch name (created 0600) keeps the access its old
// version had. False when either file cannot be reached.
bool copy_permissions(std::string_view from, std::string_view to);

// An open POSIX file descriptor with its name and the rules above; shared by both file classes.
class FileHandle {
public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(FileHandle&& o) noexcept;
    FileHandle& operator=(FileHandle&& o) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    bool open(std::string_view name, FileStatus status, FileAccess access);
    void close(Disposition disposition);

    bool is_open() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }
    const std::string& error_text() const { return error_; }
    bool read_only() const { return read_only_; }
    bool scratch() const { return scratch_; }

    // Whole transfers at a byte offset; false with errno kept on failure.
    bool write_at(std::int64_t offset, const void* data, std::size_t n);
    // Bytes read (fewer at the end of the file); -1 on failure.
    long read_at(std::int64_t offset, void* data, std::size_t n);
    bool cut_at(std::int64_t offset);
    std::int64_t file_size();

private:
    int fd_ = -1;
    std::string path_;
    std::string error_;
    bool read_only_ = false;
    bool scratch_ = false;
};

class TextFile final : public RecordSink, public RecordSource {
public:
    TextFile() = default;
    ~TextFile();  // closes with Disposition::standard
    TextFile(TextFile&&) noexcept = default;
    TextFile& operator=(TextFile&&) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;

    void open(std::string_view name, FileStatus status, FileAccess access = FileAccess::read_write);
    bool try_open(std::string_view name, FileStatus status, FileAccess access = FileAccess::read_write);
    void close(Disposition disposition = Disposition::standard);

    bool is_open() const { return file_.is_open(); }
    // The path actually opened (after the name rules).
    const std::string& name() const { return file_.path(); }
    const std::string& error_text() const { return file_.error_text(); }

    // Every read keeps at most this much of a line and reads and drops the
    // rest, so that no file can make memory grow: far above the widest record
    // any reader uses (a few thousand characters).
    static constexpr std::size_t kept_line_length = 65536;
    // A line with no end within this many characters (a device such as
    // /dev/zero, a binary or damaged file) ends there, and so does the file:
    // reads give false from then on until a rewind. Far above any real line,
    // and a bound on the time a read can take.
    static constexpr std::size_t unended_line_limit = std::size_t{1} << 24;

    // One line: the record as given, then CR LF.
    void put_record(std::string_view record) override;
    // Next line without its line end, at most kept_line_length characters of
    // it; false at the end of the file.
    bool next_record(std::string_view& record) override;
    // The same into a string of the caller's.
    bool read_line(std::string& line);
    // Next line with at most `keep` of its characters in `line` (the rest is
    // read and dropped); `length` is the line's whole length. A line longer
    // than `limit` gives length = limit + 1 (no line end within the limit), and
    // the file counts as ended after it. False at the end.
    bool read_line(std::string& line, std::size_t keep, std::size_t limit, std::size_t& length);

    void rewind();
    void flush();
    // The file ends at the current position (an output that is to be replaced
    // holds none of its old lines, even when nothing is written to it).
    void truncate();

private:
    void start_reading();
    void start_writing();
    bool fill();

    FileHandle file_;
    std::int64_t pos_ = 0;  // file offset of buf_[0]
    std::string buf_;       // read-ahead or pending output
    std::size_t next_ = 0;  // first unread byte of buf_ when reading
    std::string record_;    // the line next_record gave last
    bool writing_ = false;
    bool at_end_ = false;
};

class ByteFile {
public:
    ByteFile() = default;
    ~ByteFile();  // closes with Disposition::standard
    ByteFile(ByteFile&&) noexcept = default;
    ByteFile& operator=(ByteFile&&) noexcept;
    ByteFile(const ByteFile&) = delete;
    ByteFile& operator=(const ByteFile&) = delete;

    void open(std::string_view name, FileStatus status, FileAccess access = FileAccess::read_write);
    bool try_open(std::string_view name, FileStatus status, FileAccess access = FileAccess::read_write);
    void close(Disposition disposition = Disposition::standard);

    bool is_open() const { return file_.is_open(); }
    const std::string& name() const { return file_.path(); }
    const std::string& error_text() const { return file_.error_text(); }

    // Next byte, or -1 at the end of the file.
    int get() {
        if (rnext_ < rlen_) return static_cast<unsigned char>(rbuf_[rnext_++]);
        return get_slow();
    }
    // Up to n bytes; fewer only at the end of the file.
    std::size_t read(void* data, std::size_t n);
    void put(std::uint8_t byte) {
        if (wlen_ < sizeof wbuf_ && rlen_ == 0) {
            wbuf_[wlen_++] = static_cast<char>(byte);
            return;
        }
        write(&byte, 1);
    }
    void write(const void* data, std::size_t n);

    // Byte offsets from 0.
    void seek(std::int64_t offset);
    std::int64_t tell() const { return base_ + static_cast<std::int64_t>(rnext_) + static_cast<std::int64_t>(wlen_); }
    void rewind() { seek(0); }
    // The file ends at the current position.
    void truncate();
    std::int64_t size();
    void flush();

private:
    int get_slow();
    void drop_read_ahead();

    FileHandle file_;
    std::int64_t base_ = 0;  // file offset of the buffer's first byte
    std::size_t rnext_ = 0, rlen_ = 0;
    std::size_t wlen_ = 0;
    char rbuf_[8192];
    char wbuf_[8192];
};

}  // namespace platform
