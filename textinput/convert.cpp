#include "textinput/convert.h"

#include <cstring>

#include "platform/format_read_fields.h"

namespace textinput {

namespace {

constexpr int FIELD_WIDTH = 16;

// S(1:N) right-justified in a blank 16-column field; characters past the end
// of S count as blanks, as in a blank-padded buffer.
struct Field16 {
    char c[FIELD_WIDTH];
    Field16(std::string_view s, int n) {
        std::memset(c, ' ', FIELD_WIDTH);
        const int have = s.size() < static_cast<std::size_t>(n) ? static_cast<int>(s.size()) : n;
        // An empty view may have no storage at all: copy only when there is something.
        if (have > 0) std::memcpy(c + (FIELD_WIDTH - n), s.data(), static_cast<std::size_t>(have));
    }
    std::string_view view() const { return std::string_view(c, FIELD_WIDTH); }
};

bool length_ok(int16_t n) { return n > 0 && n <= FIELD_WIDTH; }

}  // namespace

int16_t INTV(std::string_view S, int16_t N, bool& ERR) {
    int16_t v = 0;
    ERR = !length_ok(N) || !platform::read_integer_field(Field16(S, N).view(), v);
    return ERR ? int16_t{0} : v;
}

void INTV4(int32_t& IVAL4, std::string_view S, int16_t N, bool& ERR) {
    int32_t v = 0;
    ERR = !length_ok(N) || !platform::read_integer_field(Field16(S, N).view(), v);
    if (!ERR) IVAL4 = v;
}

float REALV(std::string_view S, int16_t N, bool& ERR) {
    if (N == 1 && !S.empty() && S[0] == '.') {
        ERR = false;
        return 0.0f;
    }
    float v = 0.0f;
    ERR = !length_ok(N) || !platform::read_real_field(Field16(S, N).view(), 0, 0, v);
    return ERR ? 0.0f : v;
}

}  // namespace textinput
