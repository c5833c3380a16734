#pragma once
// Field splitting and conversion: delimiter sets, splits of every line of the
// input with field limits and lengths taken from the input, every accessor on
// every field number around the split's range, the number conversions on the
// fields' texts, and the text helpers that re-align tokens.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/fixed_string.h"
#include "textinput/convert.h"
#include "textinput/fields.h"
#include "textinput/helpers_text.h"

namespace fuzz {

namespace fields_entry {

// Every reading of field K of the split of `str`.
inline void read_field(const textinput::FieldTable& t, int16_t K, std::string_view str) {
    static constexpr std::array<int16_t, 6> kMaxl{-1, 0, 1, 8, 16, 300};
    platform::FixedString<16> f16;
    std::array<char, 256> wide{};
    int16_t lout = 0;
    for (const int16_t maxl : kMaxl) {
        textinput::PARSE1(t, K, f16, lout, maxl, str);
        textinput::PARSE2(t, K, f16, lout, maxl, str);
        textinput::PARSE1(t, K, std::span<char>(wide), lout, maxl, str);
        textinput::PARSE2(t, K, std::span<char>(wide), lout, maxl, str);
        if (lout < 0 || lout > static_cast<int>(wide.size())) fault("PARSE2 length outside its buffer");
    }
    bool err = false;
    int16_t i16 = 0;
    int32_t i32 = 0;
    float x = 0.0f;
    textinput::PARSEI(t, K, i16, err, str);
    textinput::PARSI4(t, K, i32, err, str);
    textinput::PARSER(t, K, x, err, str);
    textinput::PARSI2(t, K, i16, 7, err, str);
    textinput::PARSR2(t, K, x, 1.5f, err, str);

    const std::string_view text = textinput::field_text(t, K, str);
    if (!text.empty() && (text.data() < str.data() || text.data() + text.size() > str.data() + str.size()))
        fault("field text outside the split text");
    for (const int16_t n : {static_cast<int16_t>(text.size()), int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{16},
                            int16_t{17}}) {
        (void)textinput::INTV(text, n, err);
        textinput::INTV4(i32, text, n, err);
        (void)textinput::REALV(text, n, err);
    }
    f16 = text;
    textinput::MOVLFT(f16);
    (void)textinput::LENSTR(text, static_cast<int16_t>(text.size() + 3));
}

}  // namespace fields_entry

// Input: the first line sets the delimiters (its first character chooses how:
// '1' NMAX = -1, '2' NMAX = -2, '3' NMAX = -3, anything else leaves the
// default); each later line is split, its first character choosing the field
// limit and its second the length given (the line's own, or more or less).
inline void fuzz_fields(Context&, std::string_view data) {
    textinput::FieldTable t;
    std::string_view rest;
    const std::string_view head = first_line(data, rest);
    if (!head.empty() && head[0] >= '1' && head[0] <= '3') {
        const std::string_view set = head.substr(1);
        textinput::PARSE0(t, static_cast<int16_t>('0' - head[0]), set, static_cast<int>(set.size()));
    }
    while (!rest.empty()) {
        std::string_view next;
        const std::string_view line = first_line(rest, next);
        rest = next;
        if (line.size() < 2) continue;
        const auto nmax = static_cast<int16_t>(static_cast<unsigned char>(line[0]) % 32);
        const std::string str(line.substr(2));
        const int lengths[] = {static_cast<int>(str.size()), static_cast<int>(str.size()) + 40,
                               static_cast<int>(str.size()) / 2, 300, -5, 70000};
        const int L = lengths[static_cast<unsigned char>(line[1]) % 6];
        textinput::PARSE0(t, nmax, str, L);
        if (t.count < 0 || t.count > textinput::MAXFLD || t.count > t.limit) fault("field count outside the table");
        for (int16_t K = -1; K <= textinput::MAXFLD + 2; ++K) fields_entry::read_field(t, K, str);

        platform::FixedString<80> line80;
        line80 = std::string_view(str);
        int16_t n = static_cast<int16_t>(static_cast<unsigned char>(line[1]) % 8);
        textinput::ALIN16(n, line80);
        platform::FixedString<40> name;
        int16_t nl = 0;
        textinput::FILNAM(nl, name, str, textinput::field_text(t, 1, str), textinput::field_text(t, 2, str));
        if (nl < 0 || nl > 40) fault("FILNAM length outside its name");
    }
}

}  // namespace fuzz
