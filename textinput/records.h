#pragma once
// Binary record files and byte-stream files.
//
//   textinput::RecordFile f;
//   f.open("CALC0001", platform::FileStatus::unknown);   // empty file: gets the marker 0xFC
//   f.write(int16_t(5), x, name, conc.from(1));           // one record per call, values in order
//   f.rewind();
//   if (f.read(n, y) != textinput::ReadStatus::ok) ...    // rest of the record skipped
//   while (f.read_or_end(n, y)) { ... }                   // short record: status 4
//
//   textinput::ByteStream lib;
//   lib.open("CALCLIB.DAT", platform::FileStatus::existing, platform::FileAccess::read_only);
//   lib.read_at(129, k, title);                          // 1-based byte position
//   lib.read(more);                                      // continues after the last byte read
//
// Records are written in the escaped form: the file starts with 0xFC, each data
// byte 0xFC or 0xFE is written as 0xFC followed by it, and 0xFE ends a record.
// Files beginning with 0xFD are read in the length-framed form (header of 1-4
// bytes holding length*4 + header size - 1, the data, and a reversed trailer
// holding length + header size coded the same way). Values are taken in memory
// order (little-endian): int16_t, int32_t, float, double, bool (one byte),
// char/uint8_t, FixedString<N> (N characters), std::string_view (written at its
// own length), and spans or whole one-based arrays of these.
// A write after an open or rewind cuts the file there: a file written from its
// start ends after the last record written.
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/array1.h"
#include "platform/files.h"
#include "platform/fixed_string.h"

namespace textinput {

static_assert(std::endian::native == std::endian::little, "record values are stored in memory order");

enum class ReadStatus {
    ok,       // the values were read
    end,      // end of the file: nothing read
    failure,  // the record ended before the values were filled, or the file is damaged
};

enum class RecordForm { escaped, framed };

namespace record_detail {

template <class T>
struct is_fixed_string : std::false_type {};
template <int N>
struct is_fixed_string<platform::FixedString<N>> : std::true_type {};

template <class T>
inline constexpr bool is_number =
    std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double> ||
    std::is_same_v<T, char> || std::is_same_v<T, uint8_t> || std::is_same_v<T, int8_t> || std::is_same_v<T, uint16_t> ||
    std::is_same_v<T, uint32_t>;

// A single value whose bytes are stored as they lie in memory.
template <class T>
inline constexpr bool is_plain = is_number<T> || is_fixed_string<T>::value;

// Arrays of it lie in memory as the record holds them.
template <class T>
constexpr bool packed_element() {
    if constexpr (is_fixed_string<T>::value)
        return sizeof(T) == static_cast<std::size_t>(T::length);
    else
        return true;
}
template <class T>
inline constexpr bool packed = packed_element<T>();

template <class T>
struct is_view : std::false_type {};
template <class T, std::size_t E>
struct is_view<std::span<T, E>> : std::true_type {};
template <class T>
struct is_view<platform::Span1<T>> : std::true_type {};

// Variables to read into: lvalues, or views of the caller's storage.
template <class V>
inline constexpr bool is_target = std::is_lvalue_reference_v<V> || is_view<std::remove_cvref_t<V>>::value;

// The elements of a span or of a whole array, as one contiguous std::span.
template <class T, std::size_t E>
std::span<T> elements(std::span<T, E> s) {
    return s;
}
template <class T>
std::span<T> elements(platform::Span1<T> s) {
    return {s.data(), static_cast<std::size_t>(s.size())};
}
template <class T, int N>
std::span<T> elements(platform::Array1<T, N>& a) {
    return {a.data(), static_cast<std::size_t>(N)};
}
template <class T, int N>
std::span<const T> elements(const platform::Array1<T, N>& a) {
    return {a.data(), static_cast<std::size_t>(N)};
}
template <class T, int N, int M>
std::span<T> elements(platform::Array2<T, N, M>& a) {
    return {a.data(), static_cast<std::size_t>(N) * M};
}
template <class T, int N, int M>
std::span<const T> elements(const platform::Array2<T, N, M>& a) {
    return {a.data(), static_cast<std::size_t>(N) * M};
}

}  // namespace record_detail

// Sends one value's bytes to `put(const void*, size)`, bools as one byte 0 or 1.
template <class Put, class T>
void put_value(Put& put, const T& v) {
    using namespace record_detail;
    if constexpr (std::is_same_v<T, bool>) {
        const uint8_t b = v ? 1 : 0;
        put(&b, 1);
    } else if constexpr (is_fixed_string<T>::value) {
        put(v.data(), static_cast<std::size_t>(T::length));
    } else if constexpr (is_number<T>) {
        put(&v, sizeof v);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        const std::string_view s = v;
        put(s.data(), s.size());
    } else {
        const auto e = record_detail::elements(v);
        using E = std::remove_cv_t<typename decltype(e)::element_type>;
        if constexpr (is_plain<E>) {
            static_assert(packed<E>);
            put(e.data(), e.size_bytes());
        } else {
            for (const auto& x : e) put_value(put, x);
        }
    }
}

// Fills one variable from `take(void*, size) -> bool`; false when the record ended.
template <class Take, class T>
bool take_value(Take& take, T& v) {
    using namespace record_detail;
    if constexpr (std::is_same_v<T, bool>) {
        uint8_t b = 0;
        if (!take(&b, 1)) return false;
        v = b != 0;
        return true;
    } else if constexpr (is_fixed_string<T>::value) {
        return take(v.data(), static_cast<std::size_t>(T::length));
    } else if constexpr (is_number<T>) {
        return take(&v, sizeof v);
    } else {
        const auto e = record_detail::elements(v);
        using E = std::remove_cv_t<typename decltype(e)::element_type>;
        static_assert(!std::is_const_v<typename decltype(e)::element_type>, "cannot read into a const view");
        if constexpr (is_plain<E>) {
            static_assert(packed<E>);
            return take(e.data(), e.size_bytes());
        } else {
            for (auto& x : e)
                if (!take_value(take, x)) return false;
            return true;
        }
    }
}

}  // namespace textinput

namespace textinput {

class RecordFile {
public:
    // Connects the file and checks its marker byte; an empty file gets 0xFC.
    // open() ends the program with status 4 when the file cannot be opened or
    // is not a binary record file; try_open() reports that with false.
    void open(std::string_view name, platform::FileStatus status,
              platform::FileAccess access = platform::FileAccess::read_write);
    bool try_open(std::string_view name, platform::FileStatus status,
                  platform::FileAccess access = platform::FileAccess::read_write);
    void close(platform::Disposition disposition = platform::Disposition::standard);

    bool is_open() const { return file_.is_open(); }
    const std::string& name() const { return file_.name(); }
    // Why the last try_open or read failed.
    const std::string& error_text() const { return error_; }
    RecordForm form() const { return form_; }

    // One record of the values given, in order.
    template <class... V>
    void write(const V&... values) {
        begin_write();
        [[maybe_unused]] auto put = [this](const void* p, std::size_t n) { put_escaped(p, n); };
        (put_value(put, values), ...);
        file_.put(record_end);
    }

    // One record into the variables, in order; the rest of a longer record is
    // skipped. With no variables, one record is skipped.
    template <class... V>
    ReadStatus read(V&&... values) {
        static_assert((record_detail::is_target<V> && ...), "read into variables or views");
        if (!begin_read()) return ReadStatus::end;
        [[maybe_unused]] auto take = [this](void* p, std::size_t n) { return take_data(p, n); };
        const bool filled = (take_value(take, values) && ...);
        if (!filled && error_.empty()) error_ = "record shorter than the values read";
        const bool finished = finish_read();
        return filled && finished ? ReadStatus::ok : ReadStatus::failure;
    }

    // As read(), for callers that handle only the end of the file: true when
    // read, false at the end; a failure ends the program with status 4.
    template <class... V>
    bool read_or_end(V&&... values) {
        const ReadStatus s = read(std::forward<V>(values)...);
        if (s == ReadStatus::failure) stop_on_failure();
        return s == ReadStatus::ok;
    }

    // The data bytes of one whole record, whatever its length: at most
    // `max_bytes` are kept, the rest of the record is skipped.
    ReadStatus read_record(std::string& bytes, std::size_t max_bytes);

    // Back to the first record.
    void rewind();
    // What was written is handed to the system.
    void flush() { file_.flush(); }

    static constexpr uint8_t escaped_marker = 0xFC;
    static constexpr uint8_t framed_marker = 0xFD;
    static constexpr uint8_t escape = 0xFC;
    static constexpr uint8_t record_end = 0xFE;

private:
    void begin_write();
    void put_escaped(const void* data, std::size_t n);
    bool begin_read();
    bool take_data(void* data, std::size_t n);
    bool finish_read();
    bool read_framed_header();
    [[noreturn]] void stop_on_failure();

    platform::ByteFile file_;
    RecordForm form_ = RecordForm::escaped;
    std::string error_;
    bool at_end_ = false;         // the position is the end of the file: a write needs no cut
    bool record_ended_ = false;   // the current record's end has been read
    int pending_ = -1;            // first byte of an escaped record, read to detect the end of the file
    std::int64_t remaining_ = 0;  // data bytes left in a framed record
    std::int64_t framed_length_ = 0;
    int framed_header_ = 0;
};

// A file read as plain bytes at 1-based positions.
class ByteStream {
public:
    void open(std::string_view name, platform::FileStatus status,
              platform::FileAccess access = platform::FileAccess::read_only);
    bool try_open(std::string_view name, platform::FileStatus status,
                  platform::FileAccess access = platform::FileAccess::read_only);
    void close(platform::Disposition disposition = platform::Disposition::standard);

    bool is_open() const { return file_.is_open(); }
    const std::string& name() const { return file_.name(); }

    // The values' bytes from byte `position` (1 = the first byte) on; `end`
    // when the file holds fewer, `failure` for a position below 1.
    template <class... V>
    ReadStatus read_at(std::int64_t position, V&&... values) {
        if (position < 1) return ReadStatus::failure;
        file_.seek(position - 1);
        return read(std::forward<V>(values)...);
    }
    // The same, continuing after the last byte read.
    template <class... V>
    ReadStatus read(V&&... values) {
        static_assert((record_detail::is_target<V> && ...), "read into variables or views");
        [[maybe_unused]] auto take = [this](void* p, std::size_t n) { return file_.read(p, n) == n; };
        return (take_value(take, values) && ...) ? ReadStatus::ok : ReadStatus::end;
    }

    // 1-based position of the next byte a read without position takes.
    std::int64_t position() const { return file_.tell() + 1; }

private:
    platform::ByteFile file_;
};

}  // namespace textinput
