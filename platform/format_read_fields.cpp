/*
 * Turns the characters of one input field into an integer, real, logical or bit-pattern value and
 * reports failure through the returned bool. Integer and real fields are first copied without
 * blanks into a Packed buffer and parsed from there; hexadecimal and logical fields are scanned in
 * place. The public overloads pick the target type for the shared templates. The caller's variable
 * is assigned once parsing has succeeded, so a refused field leaves it as it was, and no state is
 * kept between calls.
 */
#include "platform/format_read_fields.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field with its blanks removed, kept in a bounded buffer: numeric fields are short, and
// a field too long for it cannot be a sensible number.
struct Packed {
    static constexpr int capacity = 400;
    char c[capacity];
    int n = 0;
    bool overflow = false;
};

// Blanks do not count towards the capacity, so a 500-column field with 12 other characters still
// fits. The 401st nonblank character sets overflow; callers test it before reading c, whose
// content is then cut short.
void pack(std::string_view field, Packed& p) {
    for (char ch : field) {
        if (is_blank(ch)) continue;
        if (p.n == Packed::capacity) {
            p.overflow = true;
            return;
        }
        p.c[p.n++] = ch;
    }
}

bool read_integer_value(std::string_view field, int64_t lo, int64_t hi, int64_t& out) {
    Packed p;
    pack(field, p);
    if (p.overflow) return false;
    if (p.n == 0) {
        out = 0;
        return true;
    }
    int i = 0;
    bool negative = false;
    if (p.c[0] == '+' || p.c[0] == '-') {
        negative = p.c[0] == '-';
        i = 1;
    }
    if (i == p.n) return false;
    int64_t v = 0;
    for (; i < p.n; ++i) {
        if (!is_digit(p.c[i])) return false;
        v = v * 10 + (p.c[i] - '0');
        // Letting v reach hi + 1 keeps the lowest negative value readable: for int16_t, "-32768"
        // gets to 32768, is negated and accepted, while "32768" fails the final check. Stopping
        // here also keeps v * 10 from overflowing on a long run of digits.
        if (v > hi + 1) return false;  // far enough past either bound
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits a real field into its significant digits and a power of ten, then lets the
// correctly rounding library conversion produce the nearest value of the target type.
template <class T>
bool read_real_value(std::string_view field, int d, int scale, T& out) {
    Packed p;
    pack(field, p);
    if (p.overflow) return false;
    if (p.n == 0) {
        out = T(0);
        return true;
    }
    int i = 0;
    bool negative = false;
    if (p.c[i] == '+' || p.c[i] == '-') {
        negative = p.c[i] == '-';
        ++i;
    }
    char digits[Packed::capacity + 1];
    int nd = 0;          // significant digits kept (leading zeros dropped)
    int mantissa = 0;    // digits seen in the mantissa, zeros included
    long exp10 = 0;      // value = digits * 10^exp10
    bool point = false;
    for (; i < p.n; ++i) {
        const char ch = p.c[i];
        if (ch == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        if (!is_digit(ch)) break;
        ++mantissa;
        // The point turns into a power of ten: "1.25" gives digits 125 and exp10 -2. Zeros skipped
        // below still count here, so "0.05" gives digits 5 and exp10 -2.
        if (point) --exp10;
        if (nd == 0 && ch == '0') continue;
        digits[nd++] = ch;
    }
    if (mantissa == 0) return false;
    bool has_exponent = false;
    if (i < p.n) {
        const char ch = p.c[i];
        if (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd' || ch == 'Q' || ch == 'q') ++i;
        else if (ch != '+' && ch != '-') return false;
        bool eneg = false;
        if (i < p.n && (p.c[i] == '+' || p.c[i] == '-')) {
            eneg = p.c[i] == '-';
            ++i;
        }
        if (i == p.n) return false;
        long e = 0;
        for (; i < p.n; ++i) {
            if (!is_digit(p.c[i])) return false;
            // e stops growing once it reaches 100000, so a long exponent cannot overflow it, but
            // the remaining characters are still checked to be digits.
            if (e < 100000) e = e * 10 + (p.c[i] - '0');
        }
        exp10 += eneg ? -e : e;
        has_exponent = true;
    }
    // Implied decimals apply with an exponent too: "15E2" with d = 1 has exp10 = 2 - 1 = 1 and
    // reads as 150.
    if (!point) exp10 -= d;
    if (!has_exponent) exp10 -= scale;
    // Tested after the exponent is parsed, so a zero with a malformed exponent is still refused.
    // The sign survives: "-0" gives a negative zero.
    if (nd == 0) {
        out = negative ? -T(0) : T(0);
        return true;
    }
    // Decimal magnitude of the leading digit: far outside the type's range needs no conversion.
    const long magnitude = exp10 + nd - 1;
    T v = T(0);
    if (magnitude < -400) {
        v = T(0);
    } else if (magnitude > 400) {
        return false;
    } else {
        // The magnitude limits keep exp10 between -799 and 400 here, so it fits behind at most 400
        // digits and the 'e'.
        char text[Packed::capacity + 16];
        int k = 0;
        for (int j = 0; j < nd; ++j) text[k++] = digits[j];
        text[k++] = 'e';
        const auto r = std::to_chars(text + k, text + sizeof text, exp10);
        const auto c = std::from_chars(text, r.ptr, v);
        // from_chars reports overflow and underflow with the same code, so the magnitude decides:
        // for a float, "1E39" is refused and "1E-60" becomes zero.
        if (c.ec == std::errc::result_out_of_range) {
            if (magnitude > 0) return false;
            v = T(0);
        } else if (c.ec != std::errc() || c.ptr != r.ptr) {
            return false;
        }
        if (!std::isfinite(v)) return false;
        if (std::fabs(v) < std::numeric_limits<T>::min()) v = T(0);
    }
    out = negative ? -v : v;
    return true;
}

template <class Int>
bool read_hex_value(std::string_view field, Int& out) {
    using U = std::make_unsigned_t<Int>;
    uint64_t v = 0;
    int significant = 0;
    for (char ch : field) {
        if (is_blank(ch)) continue;
        int h;
        if (ch >= '0' && ch <= '9') h = ch - '0';
        else if (ch >= 'A' && ch <= 'F') h = ch - 'A' + 10;
        else if (ch >= 'a' && ch <= 'f') h = ch - 'a' + 10;
        else return false;
        // Leading zeros are free; counting starts at the first nonzero digit. "0000FFFF" therefore
        // fits an int16_t and gives -1, while "1FFFF" has five significant digits and is refused.
        if (significant > 0 || h != 0) ++significant;
        if (significant > static_cast<int>(2 * sizeof(Int))) return false;
        v = v * 16 + static_cast<uint64_t>(h);
    }
    out = static_cast<Int>(static_cast<U>(v));
    return true;
}

// A value outside the range of Int is an error of the field.
template <class Int>
bool read_integer_as(std::string_view field, Int& v) {
    int64_t x;
    if (!read_integer_value(field, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max(), x)) return false;
    v = static_cast<Int>(x);
    return true;
}

}  // namespace

bool read_integer_field(std::string_view field, int32_t& v) { return read_integer_as(field, v); }
bool read_integer_field(std::string_view field, int16_t& v) { return read_integer_as(field, v); }

bool read_real_field(std::string_view field, int d, int scale, double& v) {
    return read_real_value(field, d, scale, v);
}

bool read_real_field(std::string_view field, int d, int scale, float& v) {
    return read_real_value(field, d, scale, v);
}

bool read_logical_field(std::string_view field, bool& v) {
    std::size_t i = 0;
    while (i < field.size() && is_blank(field[i])) ++i;
    if (i < field.size() && field[i] == '.') ++i;
    // Unlike a numeric field, a blank logical field is an error, and so is a lone '.'.
    if (i == field.size()) return false;
    const char ch = field[i];
    if (ch == 'T' || ch == 't') v = true;
    else if (ch == 'F' || ch == 'f') v = false;
    else return false;
    return true;
}

bool read_hex_field(std::string_view field, int32_t& v) { return read_hex_value(field, v); }
bool read_hex_field(std::string_view field, int16_t& v) { return read_hex_value(field, v); }

}  // namespace platform
