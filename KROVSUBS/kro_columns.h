#pragma once
// Fixed columns of a text line (1-based, columns past its end are blanks),
// read as numbers the fixed-column way.
#include <cstdint>
#include <string>
#include <string_view>

namespace krovsubs {

inline std::string columns(std::string_view line, int i, int j) {
    std::string s;
    for (int k = i; k <= j; ++k) s += k <= static_cast<int>(line.size()) ? line[static_cast<std::size_t>(k - 1)] : ' ';
    return s;
}
inline bool blank_columns(std::string_view line, int i, int j) {
    return columns(line, i, j).find_first_not_of(' ') == std::string::npos;
}

// False when the columns do not read as a number.
bool column_int(std::string_view line, int i, int j, int16_t& v);
bool column_int4(std::string_view line, int i, int j, int32_t& v);
// `implied` decimals for a value written without a point.
bool column_real(std::string_view line, int i, int j, float& v, int implied = 0);

}  // namespace krovsubs
