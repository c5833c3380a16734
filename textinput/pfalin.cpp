#include "textinput/pfalin.h"

#include "platform/stop.h"

namespace textinput {

namespace {

// The walk along the table: the current interval J, the point reached
// (x0, y0) and twice the area accumulated in interval J so far.  Sums are kept
// in double: band widths are small differences of wavelengths.
struct Walk {
    platform::Span1<float> yout;
    platform::Span1<const float> xb;
    int j = 1;
    double x0 = 0.0;
    double y0 = 0.0;
    double sum = 0.0;

    void close() {
        const double width = static_cast<double>(xb(j + 1)) - xb(j);
        if (width == 0.0) platform::stop("BAD SWL ON CALL TO PFALIN", 0);
        yout(j) = static_cast<float>(0.5 * sum / width);
        sum = 0.0;
        ++j;
    }
    void piece_to(double x, double y) {
        sum += (y0 + y) * (x - x0);
        x0 = x;
        y0 = y;
    }
};

}  // namespace

void PFALIN(platform::Span1<float> YOUT, int16_t NIN, platform::Span1<const float> XIN,
            platform::Span1<const float> YIN, int16_t NOUT, platform::Span1<const float> XB) {
    const int nin = NIN;
    const int nout = NOUT;
    for (int j = 1; j <= nout; ++j) YOUT(j) = 0.0f;
    if (nout <= 0 || nin <= 1 || XIN(nin) <= XB(1)) return;

    Walk w{YOUT, XB};
    int k = 1;  // next point to reach
    while (XIN(k) < XB(1)) ++k;
    if (XIN(k) == XB(1)) {
        w.x0 = XB(1);
        w.y0 = YIN(k);
        ++k;
    } else if (k > 1) {
        const double xa = XIN(k - 1), ya = YIN(k - 1);
        w.x0 = XB(1);
        w.y0 = ya + (static_cast<double>(YIN(k)) - ya) * (XB(1) - xa) / (static_cast<double>(XIN(k)) - xa);
    } else {
        // The table starts inside the bounds: intervals wholly before it stay 0.
        w.x0 = XIN(1);
        w.y0 = YIN(1);
        ++k;
        while (w.j <= nout && XB(w.j + 1) <= w.x0) ++w.j;
    }

    for (; k <= nin && w.j <= nout; ++k) {
        const double x1 = XIN(k), y1 = YIN(k);
        while (w.j <= nout && x1 > XB(w.j + 1)) {
            const double xb = XB(w.j + 1);
            w.piece_to(xb, w.y0 + (y1 - w.y0) * (xb - w.x0) / (x1 - w.x0));
            w.close();
        }
        if (w.j <= nout) w.piece_to(x1, y1);
    }
    if (w.j <= nout) w.close();
}

}  // namespace textinput
