#include "platform/format_output_fields.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// Decimal digits of a magnitude: value = 0.D(1)D(2)...D(n) x 10^pt.
struct Digits {
    char d[kMaxFieldChars];
    int n = 0;
    int pt = 0;
};

// n >= 1 significant digits, correctly rounded (the library rounds the exact binary value).
bool significant_digits(double ax, int n, Digits& out) {
    if (n > kMaxFieldChars - 16) return false;
    if (ax == 0) {
        std::memset(out.d, '0', static_cast<std::size_t>(n));
        out.n = n;
        out.pt = 0;
        return true;
    }
    char buf[kMaxFieldChars + 16];
    const auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::scientific, n - 1);
    if (r.ec != std::errc()) return false;
    int k = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') out.d[k++] = *p;
    int x = 0;
    std::from_chars(p + 1 + (p[1] == '+'), r.ptr, x);
    out.n = k;
    out.pt = x + 1;
    return true;
}

// Digits of a magnitude rounded at the q-th decimal (q may be negative): all digits up to
// that place, with pt the count of those before the decimal point.
bool fixed_digits(double ax, int q, Digits& out) {
    if (q >= 0) {
        char buf[kMaxFieldChars + 16];
        const auto r = std::to_chars(buf, buf + sizeof buf, ax, std::chars_format::fixed, q);
        if (r.ec != std::errc() || r.ptr - buf > kMaxFieldChars) return false;
        int k = 0, pt = -1;
        for (const char* p = buf; p < r.ptr; ++p) {
            if (*p == '.') pt = k;
            else out.d[k++] = *p;
        }
        out.n = k;
        out.pt = pt < 0 ? k : pt;
        return true;
    }
    // Rounding to tens, hundreds, ...: take the significant digits the place leaves.
    Digits probe;
    if (!significant_digits(ax, 17, probe)) return false;
    const int n = probe.pt + q;  // significant digits above the rounding place
    int pt;
    if (n >= 1) {
        if (!significant_digits(ax, n, probe)) return false;
        pt = probe.pt;
    } else {
        // Below the place's half or above it decides alone: 20 digits tell a tie apart.
        bool up = false;
        if (n == 0 && ax != 0) {
            significant_digits(ax, 20, probe);
            up = probe.d[0] > '5';
            for (int i = 1; i < probe.n && !up && probe.d[0] == '5'; ++i) up = probe.d[i] != '0';
        }
        probe.n = 1;
        probe.d[0] = up ? '1' : '0';
        pt = -q + 1;
        if (!up) pt = 1;
    }
    // Integer digits: the significant ones then zeros down to the units.
    if (pt > kMaxFieldChars) return false;
    int k = 0;
    for (; k < pt; ++k) out.d[k] = k < probe.n ? probe.d[k] : '0';
    out.n = k;
    out.pt = k;
    return true;
}

int put_text(char* out, int at, const char* s) {
    const auto n = static_cast<int>(std::strlen(s));
    std::memcpy(out + at, s, static_cast<std::size_t>(n));
    return at + n;
}

int format_non_finite(char* out, double x, int w) {
    if (std::isnan(x)) return w == 0 || w >= 3 ? put_text(out, 0, "NaN") : -1;
    const bool neg = std::signbit(x);
    const int need_long = neg ? 9 : 8;
    const int need_short = neg ? 4 : 3;
    int k = 0;
    if (neg) out[k++] = '-';
    if (w == 0 || w >= need_long) return put_text(out, k, "Infinity");
    if (w >= need_short) return put_text(out, k, "Inf");
    return -1;
}

// Lays out sign, integer digits, point and fraction; the integer digits are
// int_digits[0..ni) (leading zeros already removed, may be empty).
int lay_fixed(char* out, bool negative, const char* int_digits, int ni, const char* frac, int nf, int w) {
    int len = (negative ? 1 : 0) + ni + 1 + nf;
    // The zero before the point is optional, written when the field has room for it,
    // unless it would be the only digit.
    const bool zero = ni == 0 && (nf == 0 || (w > 0 && len + 1 <= w));
    if (zero) ++len;
    if (w > 0 && len > w) return -1;
    int k = 0;
    if (negative) out[k++] = '-';
    if (zero) out[k++] = '0';
    for (int i = 0; i < ni; ++i) out[k++] = int_digits[i];
    out[k++] = '.';
    for (int i = 0; i < nf; ++i) out[k++] = frac[i];
    return k;
}

}  // namespace

int format_integer_field(char* out, int64_t v, int w, int m) {
    char digits[24];
    int n = 0;
    uint64_t a = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    while (a != 0) {
        digits[n++] = static_cast<char>('0' + a % 10);
        a /= 10;
    }
    if (n == 0 && m != 0) digits[n++] = '0';
    const int nd = m > n ? m : n;
    const int len = nd + (v < 0 ? 1 : 0);
    if (w > 0 && len > w) return -1;
    if (w > 0 && m > w) return -1;
    if (len > kMaxFieldChars) return -1;  // a minimum digit count beyond any field's room
    int k = 0;
    if (v < 0) out[k++] = '-';
    for (int i = n; i < nd; ++i) out[k++] = '0';
    for (int i = n - 1; i >= 0; --i) out[k++] = digits[i];
    return k;
}

int format_hex_field(char* out, uint64_t bits, int nbits, int w, int m) {
    if (nbits < 64) bits &= (uint64_t{1} << nbits) - 1;
    char digits[16];
    int n = 0;
    while (bits != 0) {
        digits[n++] = "0123456789ABCDEF"[bits & 15];
        bits >>= 4;
    }
    if (n == 0 && m != 0) digits[n++] = '0';
    const int nd = m > n ? m : n;
    if (w > 0 && nd > w) return -1;
    if (nd > kMaxFieldChars) return -1;  // a minimum digit count beyond any field's room
    int k = 0;
    for (int i = n; i < nd; ++i) out[k++] = '0';
    for (int i = n - 1; i >= 0; --i) out[k++] = digits[i];
    return k;
}

int format_fixed_field(char* out, double x, int w, int d, int k) {
    if (!std::isfinite(x)) return format_non_finite(out, x, w);
    double ax = std::fabs(x);
    // Far too large for the field: no need to produce its digits.
    if (w > 0 && ax != 0 && std::log10(ax) + k > w + 1) return -1;
    // A value that shows nothing in d decimals once scaled is written as 0 (its
    // sign kept): a scale factor far beyond the field would otherwise place
    // digits far outside it.
    if (ax == 0 || std::log10(ax) + k < -(d + 2)) {
        ax = 0;
        k = 0;
    }
    Digits g;
    if (!fixed_digits(ax, d + k, g)) return -1;
    // Move the decimal point k places to the right: value x 10^k, d decimals left.
    int pt = g.pt + k;
    char all[kMaxFieldChars + 16];
    int n = 0;
    for (int i = pt; i < 0; ++i) all[n++] = '0';
    std::memcpy(all + n, g.d, static_cast<std::size_t>(g.n));
    n += g.n;
    if (pt < 0) pt = 0;
    while (n < pt + d) all[n++] = '0';
    int lead = 0;
    while (lead < pt && all[lead] == '0') ++lead;
    return lay_fixed(out, std::signbit(x), all + lead, pt - lead, all + pt, d, w);
}

int format_exponent_field(char* out, double x, int w, int d, int e, int k) {
    if (!std::isfinite(x)) return format_non_finite(out, x, w);
    if (k <= -d || k > d + 1) return -1;
    const int n = k <= 0 ? d + k : d + 1;
    Digits g;
    if (!significant_digits(std::fabs(x), n, g)) return -1;
    const int expo = x == 0 ? 0 : g.pt - k;
    const int aexp = expo < 0 ? -expo : expo;
    char ex[16];
    int ne = 0;
    int edigits;
    if (e > 0) {
        edigits = e;
        if (e < 10) {
            int lim = 1;
            for (int i = 0; i < e; ++i) lim *= 10;
            if (aexp >= lim) return -1;
        }
        ex[ne++] = 'E';
    } else if (aexp <= 99) {
        edigits = 2;
        ex[ne++] = 'E';
    } else if (aexp <= 999) {
        edigits = 3;
    } else {
        return -1;
    }
    if (edigits > 12) return -1;
    ex[ne++] = expo < 0 ? '-' : '+';
    for (int i = edigits - 1, a = aexp; i >= 0; --i, a /= 10) ex[ne + i] = static_cast<char>('0' + a % 10);
    ne += edigits;

    char mant[kMaxFieldChars + 16];
    int len;
    if (k <= 0) {
        char frac[kMaxFieldChars + 16];
        int nf = 0;
        for (int i = 0; i < -k; ++i) frac[nf++] = '0';
        std::memcpy(frac + nf, g.d, static_cast<std::size_t>(n));
        nf += n;
        len = lay_fixed(mant, std::signbit(x), nullptr, 0, frac, nf, w > 0 ? w - ne : 0);
    } else {
        len = lay_fixed(mant, std::signbit(x), g.d, k, g.d + k, n - k, w > 0 ? w - ne : 0);
    }
    if (len < 0 || (w > 0 && w - ne <= 0)) return -1;
    std::memcpy(out, mant, static_cast<std::size_t>(len));
    std::memcpy(out + len, ex, static_cast<std::size_t>(ne));
    return len + ne;
}

int format_general_field(char* out, double x, int w, int d, int e, int k) {
    if (!std::isfinite(x)) return format_non_finite(out, x, w);
    const int blanks = e > 0 ? e + 2 : 4;
    Digits g;
    if (!significant_digits(std::fabs(x), d, g)) return -1;
    int len;
    if (x == 0) {
        len = lay_fixed(out, std::signbit(x), nullptr, 0, g.d, d - 1, w - blanks);
    } else if (g.pt >= 0 && g.pt <= d) {
        len = lay_fixed(out, std::signbit(x), g.d, g.pt, g.d + g.pt, d - g.pt, w - blanks);
    } else {
        return format_exponent_field(out, x, w, d, e, k);
    }
    if (len < 0 || w - blanks <= 0) return -1;
    std::memset(out + len, ' ', static_cast<std::size_t>(blanks));
    return len + blanks;
}

}  // namespace platform
