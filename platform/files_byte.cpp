/*
 * Buffers byte reads and writes over a FileHandle. One position, base_, serves both buffers, and
 * at most one of them holds data: reading first writes out pending output, and writing first gives
 * up the read-ahead. That is why tell() can simply add both counts to base_. A failed transfer
 * ends the program, except when a destructor or move assignment closes the file.
 */
#include <cerrno>
#include <cstring>

#include "platform/files.h"
#include "platform/files_closing.h"
#include "platform/stop.h"

namespace platform {

ByteFile::~ByteFile() { close_reporting_failure(*this); }

ByteFile& ByteFile::operator=(ByteFile&& o) noexcept {
    if (this != &o) {
        close_reporting_failure(*this);
        file_ = std::move(o.file_);
        base_ = o.base_;
        rnext_ = o.rnext_;
        rlen_ = o.rlen_;
        wlen_ = o.wlen_;
        // The whole filled part is copied, bytes already read included, because rnext_ is an index
        // from the buffer's start.
        std::memcpy(rbuf_, o.rbuf_, rlen_);
        std::memcpy(wbuf_, o.wbuf_, wlen_);
    }
    return *this;
}

bool ByteFile::try_open(std::string_view name, FileStatus status, FileAccess access) {
    if (is_open()) close();
    base_ = 0;
    rnext_ = rlen_ = wlen_ = 0;
    if (!file_.open(name, status, access)) return false;
    if (access == FileAccess::append) base_ = file_.file_size();
    return true;
}

void ByteFile::open(std::string_view name, FileStatus status, FileAccess access) {
    if (!try_open(name, status, access)) open_failure(file_, name);
}

void ByteFile::close(Disposition disposition) {
    if (!is_open()) return;
    flush();
    file_.close(disposition);
}

void ByteFile::flush() {
    if (wlen_ == 0) return;
    // base_ moves only after the write succeeds; until then it is the offset of wbuf_[0].
    if (!file_.write_at(base_, wbuf_, wlen_)) file_failure("write", name(), std::strerror(errno));
    base_ += static_cast<std::int64_t>(wlen_);
    wlen_ = 0;
}

void ByteFile::drop_read_ahead() {
    // Only bytes handed out count as passed. With base_ 100 and 3 of 8192 bytes read, the next
    // transfer starts at 103.
    base_ += static_cast<std::int64_t>(rnext_);
    rnext_ = rlen_ = 0;
}

int ByteFile::get_slow() {
    if (!is_open()) file_failure("read", "(no file)", "not open");
    // Pending output goes out first, so that the read starts behind it and sees the file as
    // written.
    flush();
    drop_read_ahead();
    const long got = file_.read_at(base_, rbuf_, sizeof rbuf_);
    if (got < 0) file_failure("read", name(), std::strerror(errno));
    if (got == 0) return -1;
    rlen_ = static_cast<std::size_t>(got);
    return static_cast<unsigned char>(rbuf_[rnext_++]);
}

std::size_t ByteFile::read(void* data, std::size_t n) {
    char* p = static_cast<char*>(data);
    std::size_t done = 0;
    while (done < n) {
        if (rnext_ < rlen_) {
            const std::size_t k = std::min(n - done, rlen_ - rnext_);
            std::memcpy(p + done, rbuf_ + rnext_, k);
            rnext_ += k;
            done += k;
            continue;
        }
        const int c = get_slow();
        if (c < 0) break;
        // get_slow has refilled the buffer while giving this byte, so the next turn copies the
        // rest in bulk.
        p[done++] = static_cast<char>(c);
    }
    return done;
}

void ByteFile::write(const void* data, std::size_t n) {
    if (!is_open()) file_failure("write", "(no file)", "not open");
    if (file_.read_only()) file_failure("write", name(), "opened read-only");
    drop_read_ahead();
    const char* p = static_cast<const char*>(data);
    // With 8000 bytes waiting, 300 more would make 8300, over 8192: the 8000 are written and the
    // 300 start a fresh buffer. A block of 8192 or more skips the buffer, after the flush that
    // keeps the bytes in order.
    if (wlen_ + n > sizeof wbuf_) {
        flush();
        if (n >= sizeof wbuf_) {
            if (!file_.write_at(base_, p, n)) file_failure("write", name(), std::strerror(errno));
            base_ += static_cast<std::int64_t>(n);
            return;
        }
    }
    std::memcpy(wbuf_ + wlen_, p, n);
    wlen_ += n;
}

void ByteFile::seek(std::int64_t offset) {
    if (!is_open()) file_failure("seek", "(no file)", "not open");
    if (offset < 0) file_failure("seek", name(), "negative position");
    flush();
    // The read-ahead is dropped without moving base_, which the new offset replaces anyway.
    rnext_ = rlen_ = 0;
    base_ = offset;
}

void ByteFile::truncate() {
    if (!is_open()) file_failure("truncate", "(no file)", "not open");
    if (file_.read_only()) file_failure("truncate", name(), "opened read-only");
    flush();
    drop_read_ahead();
    if (!file_.cut_at(base_)) file_failure("truncate", name(), std::strerror(errno));
}

std::int64_t ByteFile::size() {
    if (!is_open()) file_failure("size", "(no file)", "not open");
    // Waiting bytes are written first so that the size includes them.
    flush();
    return file_.file_size();
}

}  // namespace platform
