/*
 * Picks a format by the size and sign of the value so that the result fills exactly 8 characters,
 * with trailing blanks where the number is shorter. The tests run in order and depend on it: the
 * exponent branch removes the extremes first, so later branches need to check one bound.
 */
#include "results/fmtou4.h"

#include <cmath>
#include <string>

#include "platform/format_writer.h"

namespace results {

void FMTOU4(float X, platform::FixedString<8>& TEXT) {
    static const platform::Layout kExp9("(1P,E9.2)");
    static const platform::Layout kExp8("(1P,E8.1)");
    static const platform::Layout kF73("(F7.3,1X)");
    static const platform::Layout kF62("(F6.2,2X)");
    static const platform::Layout kF85("(F8.5)");
    static const platform::Layout kF74("(F7.4,1X)");
    static const platform::Layout kF63("(F6.3,2X)");
    static const platform::Layout kF52("(F5.2,3X)");
    const float A = std::fabs(X);
    if (A == 0.0f) {
        TEXT = "  0.0   ";
    } else if (A < 0.01f || X > 999.99f || X < -99.99f) {
        // 1234.5 gives " 1.23E+03"; its character 7 is '0', so dropping it leaves the 8 characters
        // " 1.23E+3".
        const std::string e = platform::write_string(kExp9, X);
        // " 1.23E+03": a leading exponent digit 0 is dropped, else one decimal less.
        if (e[7] == '0')
            TEXT = e.substr(0, 7) + e.substr(8, 1);
        else
            platform::write_fixed(TEXT, kExp8, X);
    } else if (X < -9.99f) {
        // Here X lies between -99.99 and -9.99, where the sign needs a place: -12.5 becomes
        // "-12.500" and a blank.
        platform::write_fixed(TEXT, kF73, X);
    } else if (A > 99.99f) {
        platform::write_fixed(TEXT, kF62, X);
    } else if (A < 0.1f) {
        platform::write_fixed(TEXT, kF85, X);
    } else if (A < 1.0f) {
        platform::write_fixed(TEXT, kF74, X);
    } else if (A < 10.0f) {
        platform::write_fixed(TEXT, kF63, X);
    } else {
        platform::write_fixed(TEXT, kF52, X);
    }
}

}  // namespace results
