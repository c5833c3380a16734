#pragma once
// Quoted texts of layouts and list-directed records: a doubled quote inside
// the text stands for one quote character.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Appends to `out` the text from `pos`, just after the opening quote `q`, up
// to the closing one; `pos` then stands after it. False when `s` ends first.
inline bool take_quoted(std::string_view s, std::size_t& pos, char q, std::string& out) {
    while (pos < s.size()) {
        const char ch = s[pos++];
        if (ch != q) {
            out.push_back(ch);
        } else if (pos < s.size() && s[pos] == q) {
            out.push_back(q);
            ++pos;
        } else {
            return true;
        }
    }
    return false;
}

}  // namespace platform
