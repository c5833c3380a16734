#include "FENDRIL/aralin.h"

namespace lumping {

void ARALIN(platform::Span1<float> YOUT, int16_t NIN, platform::Span1<const float> XIN,
            platform::Span1<const float> YIN, int16_t NOUT, platform::Span1<const float> XOUT, int16_t& IND,
            float FILL) {
    if (NIN <= 0 || NOUT <= 0) {
        IND = -3;
        return;
    }
    IND = 0;
    const int nin = NIN;
    const int nout = NOUT;
    const auto beyond = [&](float y) { return FILL == 0 ? y : FILL; };
    // The end of the table: this point and every later one take its last value.
    const auto table_ended = [&](int from) {
        IND = IND == 1 ? 3 : 2;
        for (int k = from; k <= nout; ++k) YOUT(k) = beyond(YIN(nin));
    };
    int i = 1;
    for (int j = 1; j <= nout; ++j) {
        const float x = XOUT(j);
        // The first point has no predecessor to repeat, whatever its value.
        if (j > 1) {
            if (x < XOUT(j - 1)) {
                IND = -2;
                return;
            }
            if (x == XOUT(j - 1)) {
                YOUT(j) = YOUT(j - 1);
                continue;
            }
        }
        while (XIN(i) < x) {
            if (i == nin) return table_ended(j);
            ++i;
            if (XIN(i) < XIN(i - 1)) {
                IND = -1;
                return;
            }
        }
        if (XIN(i) == x) {
            YOUT(j) = YIN(i);
            while (XIN(i) == x) {
                if (i == nin) return table_ended(j);
                ++i;
                if (XIN(i) < XIN(i - 1)) {
                    IND = -1;
                    return;
                }
            }
        } else if (i == 1) {
            YOUT(j) = beyond(YIN(1));
            IND = 1;
        } else {
            // In double: the products of wide tables need not fit a 32-bit real.
            const double x0 = XIN(i - 1), x1 = XIN(i);
            YOUT(j) = static_cast<float>(((x1 - x) * YIN(i - 1) + (x - x0) * YIN(i)) / (x1 - x0));
        }
    }
}

}  // namespace lumping
