/*
 * Converts fixed column ranges of a text line to numbers, cutting them out with `columns` and
 * reporting an unreadable range as false.
 */
#include "KROVSUBS/kro_columns.h"

#include "platform/format_reader.h"
#include "textinput/convert.h"

namespace krovsubs {

bool column_int(std::string_view line, int i, int j, int16_t& v) {
    bool err = false;
    const std::string s = columns(line, i, j);
    // The conversion goes to a local, so a failed read leaves the caller's `v` as it was.
    const int16_t x = textinput::INTV(s, static_cast<int16_t>(s.size()), err);
    if (!err) v = x;
    return !err;
}

bool column_int4(std::string_view line, int i, int j, int32_t& v) {
    bool err = false;
    const std::string s = columns(line, i, j);
    textinput::INTV4(v, s, static_cast<int16_t>(s.size()), err);
    return !err;
}

// The layout takes its width from the range: columns 12 to 20 with no implied decimals give
// "(F9.0)".
bool column_real(std::string_view line, int i, int j, float& v, int implied) {
    const std::string s = columns(line, i, j);
    const platform::Layout layout("(F" + std::to_string(s.size()) + "." + std::to_string(implied) + ")");
    float x = 0.0f;
    if (platform::read_string(s, layout, x) != platform::ReadStatus::ok) return false;
    v = x;
    return true;
}

}  // namespace krovsubs
