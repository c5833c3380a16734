/*
 * Reads binary record files in two forms, told apart by the first byte, and prepares them for
 * writing in the escaped form. A read goes through begin_read, take_data and finish_read in that
 * order, and read_record runs all three for one record. Between these calls pending_ and
 * record_ended_ carry the state of an escaped record, remaining_ and framed_length_ that of a
 * framed one. at_end_ tells begin_write whether old data must be cut off first. ByteStream passes
 * its calls straight to the file.
 */
#include "textinput/records.h"

#include "platform/stop.h"

namespace textinput {

namespace {

// Bytes a framed header or trailer needs for `value` with its size in the low two bits.
int framed_size(std::int64_t value) {
    for (int n = 1; n <= 4; ++n)
        if (((value << 2) | (n - 1)) < (std::int64_t{1} << (8 * n))) return n;
    return 0;
}

}  // namespace

bool RecordFile::try_open(std::string_view name, platform::FileStatus status, platform::FileAccess access) {
    error_.clear();
    form_ = RecordForm::escaped;
    record_ended_ = false;
    pending_ = -1;
    remaining_ = 0;
    if (!file_.try_open(name, status, access)) {
        error_ = file_.error_text();
        return false;
    }
    const std::int64_t size = file_.size();
    if (size == 0) {
        // A read-only empty file has no records and cannot take a marker.
        if (access != platform::FileAccess::read_only) file_.put(escaped_marker);
        at_end_ = true;
        return true;
    }
    file_.seek(0);
    const int marker = file_.get();
    if (marker == framed_marker) {
        form_ = RecordForm::framed;
    } else if (marker != escaped_marker) {
        error_ = "not a binary record file (first byte is neither 0xFC nor 0xFD)";
        file_.close(platform::Disposition::keep);
        return false;
    }
    // Appending to a framed file that holds records opens here but stops in begin_write, since the
    // position is not 1.
    if (access == platform::FileAccess::append) {
        file_.seek(size);
        at_end_ = true;
    } else {
        file_.seek(1);
        // A file of one byte holds just the marker, so there is nothing to cut off before a write.
        at_end_ = size == 1;
    }
    return true;
}

void RecordFile::open(std::string_view name, platform::FileStatus status, platform::FileAccess access) {
    if (!try_open(name, status, access))
        platform::file_failure("open", file_.name().empty() ? name : file_.name(), error_);
}

void RecordFile::close(platform::Disposition disposition) {
    file_.close(disposition);
}

void RecordFile::rewind() {
    // Position 1 is the first byte after the marker.
    file_.seek(1);
    at_end_ = false;
    pending_ = -1;
}

// Writing in the middle of a file drops everything from that point on. The cut is made once;
// at_end_ then lets further writes follow until a read or rewind clears it.
void RecordFile::begin_write() {
    pending_ = -1;
    if (form_ == RecordForm::framed) {
        // Only a framed file rewritten from its start can become an escaped one.
        if (file_.tell() != 1)
            platform::file_failure("write", name(), "a length-framed file can only be rewritten from its start");
        // The new marker leaves the position at 1, and clearing at_end_ makes the truncation below
        // remove the old framed records.
        file_.seek(0);
        file_.put(escaped_marker);
        form_ = RecordForm::escaped;
        at_end_ = false;
    }
    if (at_end_) return;
    file_.truncate();
    at_end_ = true;
}

void RecordFile::put_escaped(const void* data, std::size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        const uint8_t b = p[i];
        // A data byte equal to either control byte gets an escape before it, so a bare record_end
        // can only mean the end of the record.
        if (b == escape || b == record_end) file_.put(escape);
        file_.put(b);
    }
}

bool RecordFile::begin_read() {
    at_end_ = false;
    record_ended_ = false;
    error_.clear();
    if (form_ == RecordForm::framed) return read_framed_header();
    // One byte is read ahead to tell the end of the file from an empty record; take_data or
    // finish_read uses it first.
    pending_ = file_.get();
    return pending_ >= 0;
}

bool RecordFile::read_framed_header() {
    const int first = file_.get();
    if (first < 0) return false;
    // The low two bits of the first byte hold the header size less one, the other bits the length,
    // lowest byte first. Bytes 0x91 0x01 give size 2 and value 401, so the length is 401 >> 2 =
    // 100.
    framed_header_ = (first & 3) + 1;
    std::int64_t value = first;
    for (int i = 1; i < framed_header_; ++i) {
        const int b = file_.get();
        if (b < 0) {
            // Ends up as a failure: nothing can be taken from this record.
            remaining_ = 0;
            // The -1 makes finish_read fail, while returning true keeps this from being taken for
            // a normal end of file.
            framed_length_ = -1;
            error_ = "file ends inside a record header";
            return true;
        }
        value |= static_cast<std::int64_t>(b) << (8 * i);
    }
    framed_length_ = value >> 2;
    remaining_ = framed_length_;
    return true;
}

bool RecordFile::take_data(void* data, std::size_t n) {
    auto* p = static_cast<uint8_t*>(data);
    if (form_ == RecordForm::framed) {
        // A request larger than what is left is refused before any byte is read, so finish_read
        // can still skip to the trailer.
        if (static_cast<std::int64_t>(n) > remaining_) return false;
        const std::size_t got = file_.read(p, n);
        remaining_ -= static_cast<std::int64_t>(got);
        return got == n;
    }
    if (record_ended_) return false;
    for (std::size_t i = 0; i < n; ++i) {
        int b = pending_ >= 0 ? pending_ : file_.get();
        pending_ = -1;
        // The byte after an escape is taken as data, even when it equals record_end; hence that
        // test is made only on unescaped bytes.
        if (b == escape) {
            b = file_.get();
        } else if (b == record_end) {
            record_ended_ = true;
            return false;
        }
        if (b < 0) {
            record_ended_ = true;
            return false;
        }
        p[i] = static_cast<uint8_t>(b);
    }
    return true;
}

bool RecordFile::finish_read() {
    if (form_ == RecordForm::framed) {
        if (framed_length_ < 0) return false;
        // Data the caller did not take is read past here, because the trailer comes right after
        // it.
        for (; remaining_ > 0; --remaining_)
            if (file_.get() < 0) {
                error_ = "file ends inside a record";
                return false;
            }
        // The trailer repeats length + header size, its bytes in reverse order.
        const std::int64_t total = framed_length_ + framed_header_;
        // The size is worked out from the total, which can need more bytes than the header did.
        // For length 100 with a 2-byte header the total is 102 and the value 409, stored as 0x01
        // 0x99.
        const int n = framed_size(total);
        const std::int64_t expected = (total << 2) | (n - 1);
        std::int64_t value = 0;
        for (int i = n - 1; i >= 0; --i) {
            const int b = file_.get();
            if (b < 0) {
                error_ = "file ends inside a record trailer";
                return false;
            }
            value |= static_cast<std::int64_t>(b) << (8 * i);
        }
        if (value != expected) {
            error_ = "record trailer does not match its header";
            return false;
        }
        return true;
    }
    // A record whose file ends before its end byte still gave its values.
    while (!record_ended_) {
        // Skips the rest of the record with the same escape rule as take_data, so an escaped
        // record_end does not stop it early.
        int b = pending_ >= 0 ? pending_ : file_.get();
        pending_ = -1;
        if (b == escape)
            b = file_.get();
        else if (b == record_end)
            break;
        if (b < 0) break;
    }
    record_ended_ = true;
    return true;
}

// Bytes beyond max_bytes are skipped by finish_read and the status is still ok. On failure, bytes
// keeps what was read up to then.
ReadStatus RecordFile::read_record(std::string& bytes, std::size_t max_bytes) {
    bytes.clear();
    if (!begin_read()) return ReadStatus::end;
    uint8_t b = 0;
    while (bytes.size() < max_bytes && (form_ != RecordForm::framed || remaining_ > 0) && take_data(&b, 1))
        bytes.push_back(static_cast<char>(b));
    return finish_read() ? ReadStatus::ok : ReadStatus::failure;
}

void RecordFile::stop_on_failure() {
    platform::file_failure("read", name(), error_);
}

void ByteStream::open(std::string_view name, platform::FileStatus status, platform::FileAccess access) {
    file_.open(name, status, access);
}

bool ByteStream::try_open(std::string_view name, platform::FileStatus status, platform::FileAccess access) {
    return file_.try_open(name, status, access);
}

void ByteStream::close(platform::Disposition disposition) {
    file_.close(disposition);
}

}  // namespace textinput
