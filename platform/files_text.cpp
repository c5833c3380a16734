/*
 * Reads and writes lines through one buffer that is either read-ahead or pending output, as
 * writing_ tells. Each public call first switches to the mode it needs: going to output cuts the
 * file at the reader's position, and going back to input flushes. pos_ is the file offset of the
 * buffer's start in both modes. Lines are assembled piece by piece from chunks, with their line
 * ends and a final Ctrl-Z stripped.
 */
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/files_closing.h"
#include "platform/stop.h"

namespace platform {

namespace {

// The size of one read, and the amount of pending output that triggers a write.
constexpr std::size_t chunk = 65536;
constexpr char ctrl_z = '\x1A';

}  // namespace

TextFile::~TextFile() { close_reporting_failure(*this); }

TextFile& TextFile::operator=(TextFile&& o) noexcept {
    if (this != &o) {
        close_reporting_failure(*this);
        file_ = std::move(o.file_);
        pos_ = o.pos_;
        buf_ = std::move(o.buf_);
        next_ = o.next_;
        record_ = std::move(o.record_);
        writing_ = o.writing_;
        at_end_ = o.at_end_;
    }
    return *this;
}

bool TextFile::try_open(std::string_view name, FileStatus status, FileAccess access) {
    if (is_open()) close();
    buf_.clear();
    next_ = 0;
    writing_ = false;
    at_end_ = false;
    pos_ = 0;
    if (!file_.open(name, status, access)) return false;
    if (access == FileAccess::append) pos_ = file_.file_size();
    return true;
}

void TextFile::open(std::string_view name, FileStatus status, FileAccess access) {
    if (!try_open(name, status, access)) open_failure(file_, name);
}

void TextFile::close(Disposition disposition) {
    if (!is_open()) return;
    flush();
    file_.close(disposition);
}

void TextFile::flush() {
    if (!writing_ || buf_.empty()) return;
    if (!file_.write_at(pos_, buf_.data(), buf_.size())) file_failure("write", name(), std::strerror(errno));
    pos_ += static_cast<std::int64_t>(buf_.size());
    buf_.clear();
}

void TextFile::start_writing() {
    if (writing_) return;
    if (file_.read_only()) file_failure("write", name(), "opened read-only");
    // A sequential write makes its line the last one of the file.
    pos_ += static_cast<std::int64_t>(next_);
    buf_.clear();
    next_ = 0;
    if (!file_.cut_at(pos_)) file_failure("write", name(), std::strerror(errno));
    writing_ = true;
    // Nothing follows the written line, so a read after it reports the end until a rewind.
    at_end_ = true;
}

void TextFile::truncate() {
    if (!is_open()) file_failure("truncate", "(no file)", "not open");
    if (file_.read_only()) file_failure("truncate", name(), "opened read-only");
    // Entering write mode already cuts the file at the current position.
    if (!writing_) return start_writing();
    flush();
    if (!file_.cut_at(pos_)) file_failure("truncate", name(), std::strerror(errno));
}

void TextFile::start_reading() {
    if (!writing_) return;
    flush();
    // at_end_ stays set from the writing; only rewind() or a new open clears it.
    writing_ = false;
}

void TextFile::put_record(std::string_view record) {
    if (!is_open()) file_failure("write", "(no file)", "not open");
    start_writing();
    buf_.append(record);
    buf_.append("\r\n", 2);
    if (buf_.size() >= chunk) flush();
}

bool TextFile::fill() {
    if (at_end_) return false;
    // Keep the unread tail, then read a further chunk behind it.
    pos_ += static_cast<std::int64_t>(next_);
    buf_.erase(0, next_);
    next_ = 0;
    const std::size_t have = buf_.size();
    buf_.resize(have + chunk);
    // The read starts behind the bytes still held: pos_ 1000 with 20 left reads from 1020.
    const long got = file_.read_at(pos_ + static_cast<std::int64_t>(have), buf_.data() + have, chunk);
    if (got < 0) file_failure("read", name(), std::strerror(errno));
    buf_.resize(have + static_cast<std::size_t>(got));
    if (got == 0) at_end_ = true;
    return got > 0;
}

bool TextFile::next_record(std::string_view& record) {
    if (!read_line(record_)) return false;
    record = record_;
    return true;
}

bool TextFile::read_line(std::string& line) {
    std::size_t length = 0;
    return read_line(line, kept_line_length, unended_line_limit, length);
}

bool TextFile::read_line(std::string& line, std::size_t keep, std::size_t limit, std::size_t& length) {
    if (!is_open()) file_failure("read", "(no file)", "not open");
    start_reading();
    line.clear();
    length = 0;
    char last = 0, before = 0;  // the line's last two characters so far
    bool any = false, line_end = false;
    // The buffer is consumed piece by piece, so a long line never grows it.
    while (!line_end) {
        if (next_ >= buf_.size() && !fill()) break;
        const std::size_t lf = buf_.find('\n', next_);
        const std::size_t end = lf == std::string::npos ? buf_.size() : lf;
        const std::size_t n = end - next_;
        if (line.size() < keep) line.append(buf_, next_, std::min(n, keep - line.size()));
        if (n >= 1) {
            // A piece of one character leaves the character before it in the previous piece. After
            // "abc", a piece holding only Ctrl-Z gives before 'c' and last Ctrl-Z.
            before = n >= 2 ? buf_[end - 2] : last;
            last = buf_[end - 1];
        }
        length += n;
        // An empty piece counts too, so a bare LF is an empty line and not the end of the file.
        any = true;
        line_end = lf != std::string::npos;
        next_ = line_end ? lf + 1 : end;
        // A CR before the LF belongs to the line end: with limit 80, 80 characters and CR LF count
        // 81 less 1 and pass.
        if (length - (line_end && last == '\r' ? 1 : 0) > limit) {
            // No line end within the limit: not a file of lines, so it ends here.
            length = limit + 1;
            next_ = buf_.size();
            at_end_ = true;
            return true;
        }
    }
    if (!any) return false;
    auto drop_last = [&] {
        --length;
        // length may exceed what was kept, so line is shortened only when it really holds the
        // dropped character.
        if (line.size() > length) line.resize(length);
    };
    if (!line_end && last == ctrl_z) {
        // The last piece without a line end: a DOS end-of-file mark is no data.
        drop_last();
        // A Ctrl-Z alone after the last line end is no line at all.
        if (length == 0) return false;
        // The character before the mark is now last, so a CR there goes as well: "AB", CR, Ctrl-Z
        // shrinks from length 4 to 3 to 2.
        last = before;
    }
    if (length > 0 && last == '\r') drop_last();
    return true;
}

void TextFile::rewind() {
    if (!is_open()) return;
    // Pending output must be written while pos_ still says where it belongs; after that the buffer
    // and both flags start afresh.
    flush();
    writing_ = false;
    at_end_ = false;
    buf_.clear();
    next_ = 0;
    pos_ = 0;
}

}  // namespace platform
