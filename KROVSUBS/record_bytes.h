#pragma once
// The values of a binary record of variable length, taken from or put into
// its bytes (little-endian, as they lie in memory).
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/fixed_string.h"

namespace krovsubs {

class RecordBytes {
public:
    explicit RecordBytes(std::string_view bytes) : b_(bytes) {}

    template <class T>
    bool take(T& v) {
        if (b_.size() - pos_ < sizeof v) return false;
        std::memcpy(&v, b_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return true;
    }
    template <int N>
    bool take(platform::FixedString<N>& s) {
        if (b_.size() - pos_ < static_cast<std::size_t>(N)) return false;
        s = b_.substr(pos_, N);
        pos_ += N;
        return true;
    }
    std::size_t left() const { return b_.size() - pos_; }
    std::string_view rest() const { return b_.substr(pos_); }

private:
    std::string_view b_;
    std::size_t pos_ = 0;
};

template <class T>
void put_bytes(std::string& out, const T& v) {
    char b[sizeof v];
    std::memcpy(b, &v, sizeof v);
    out.append(b, sizeof v);
}
template <int N>
void put_bytes(std::string& out, const platform::FixedString<N>& s) {
    out.append(s.data(), N);
}

}  // namespace krovsubs
