#pragma once
// Fixed-length, blank-padded text: names and lines compare and lay out with
// their padding, as they are stored in the files.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/array1.h"

namespace platform {

template <int N>
class FixedString {
public:
    static constexpr int length = N;

    FixedString() { std::memset(c_, ' ', N); }
    FixedString(std::string_view s) { assign(s); }  // NOLINT: implicit on purpose
    FixedString(const char* s) { assign(s); }       // NOLINT

    FixedString& operator=(std::string_view s) {
        assign(s);
        return *this;
    }
    FixedString& operator=(const char* s) {
        assign(s);
        return *this;
    }
    template <int M>
    FixedString& operator=(const FixedString<M>& o) {
        assign(o.view());
        return *this;
    }

    // Longer texts keep their leftmost N characters, shorter ones are blank-padded.
    void assign(std::string_view s) {
        const auto k = std::min<std::size_t>(s.size(), N);
        if (k > 0) std::memcpy(c_, s.data(), k);  // an empty view may have no storage
        std::memset(c_ + k, ' ', N - k);
    }
    void clear() { std::memset(c_, ' ', N); }

    std::string_view view() const { return std::string_view(c_, N); }
    // Text without trailing blanks.
    std::string_view trimmed() const {
        int n = N;
        while (n > 0 && c_[n - 1] == ' ') --n;
        return std::string_view(c_, static_cast<std::size_t>(n));
    }
    std::string str() const { return std::string(view()); }
    int len_trim() const { return static_cast<int>(trimmed().size()); }
    bool blank() const { return len_trim() == 0; }

    // One-based character access and substrings S(I:J).
    char& operator()(int i) {
        check_index(i, N);
        return c_[i - 1];
    }
    char operator()(int i) const {
        check_index(i, N);
        return c_[i - 1];
    }
    std::string_view sub(int i, int j) const {
        check_index(i, N);
        check_index(j, N);
        return j < i ? std::string_view() : std::string_view(c_ + i - 1, static_cast<std::size_t>(j - i + 1));
    }
    char* data() { return c_; }
    const char* data() const { return c_; }

    friend bool operator==(const FixedString& a, const FixedString& b) { return std::memcmp(a.c_, b.c_, N) == 0; }
    // Comparison with a text as the padded value it would become.
    friend bool operator==(const FixedString& a, std::string_view b) { return a == FixedString(b); }
    friend bool operator==(const FixedString& a, const char* b) { return a == FixedString(std::string_view(b)); }

private:
    char c_[N];
};

}  // namespace platform
