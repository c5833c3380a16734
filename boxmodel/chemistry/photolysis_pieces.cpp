#include "boxmodel/chemistry/photolysis_pieces.h"

#include <utility>

namespace boxmodel {

double piece_integral(double a, double b, double c, double d, double x1, double x2) {
    return a * c * (x2 - x1) + 0.5 * (a * d + c * b) * (x2 * x2 - x1 * x1) + b * d * (x2 * x2 * x2 - x1 * x1 * x1) / 3.0;
}

namespace {

// Where the walk over the two tables stands: the current piece of each function
// and the index of its next breakpoint.
struct WalkStart {
    bool overlap = false;
    int piece_p = 0, next_p = 0;
    int piece_q = 0, next_q = 0;
    float x = 0.0f;
};

// Start when p begins below q: the first breakpoint of p at or above q's first
// point decides whether the walk starts on a shared breakpoint or inside a piece of p.
WalkStart start_inside(const PiecewiseLine& p, const PiecewiseLine& q, bool swapped) {
    WalkStart w;
    int i = 1;
    while (i <= p.n && p.x(i) < q.x(1)) ++i;
    if (i > p.n) return w;
    w.overlap = true;
    w.x = q.x(1);
    if (p.x(i) == q.x(1)) {
        w.piece_p = i;
        w.next_p = i + 1;
    } else {
        w.piece_p = i - 1;
        w.next_p = i;
    }
    w.piece_q = 1;
    w.next_q = 2;
    if (swapped) {
        std::swap(w.piece_p, w.piece_q);
        std::swap(w.next_p, w.next_q);
    }
    return w;
}

}  // namespace

float overlap_integral(const PiecewiseLine& p, const PiecewiseLine& q) {
    float s = 0.0f;
    if (p.n < 2 || q.n < 2) return s;
    WalkStart w;
    if (p.x(1) == q.x(1)) {
        w = WalkStart{true, 1, 2, 1, 2, p.x(1)};
    } else if (p.x(1) < q.x(1)) {
        w = start_inside(p, q, false);
    } else {
        w = start_inside(q, p, true);
    }
    if (!w.overlap) return s;
    int ip = w.piece_p, np = w.next_p, iq = w.piece_q, nq = w.next_q;
    float xlast = w.x;
    while (np <= p.n && nq <= q.n) {
        const float xp = p.x(np);
        const float xq = q.x(nq);
        const float x = xp < xq ? xp : xq;
        // The sum is formed in 64 bits and only then rounded to the 32-bit total.
        if (x != xlast)
            s = static_cast<float>(static_cast<double>(s) + piece_integral(p.a(ip), p.b(ip), q.a(iq), q.b(iq), xlast, x));
        if (xp == x) ip = np++;
        if (xq == x) iq = nq++;
        xlast = x;
    }
    return s;
}

void photolysis_pieces(platform::Span1<const float> x, platform::Span1<const float> y, platform::Span1<float> a,
                       platform::Span1<float> b, int n) {
    for (int i = 1; i < n; ++i) {
        const float dx = x(i + 1) - x(i);
        if (dx != 0.0f) {
            const float slope = (y(i + 1) - y(i)) / dx;
            const float intercept = y(i) - slope * x(i);
            b(i) = slope;
            a(i) = intercept;
        } else {
            b(i) = 0.0f;
            a(i) = 0.0f;
        }
    }
    if (n >= 1) {
        a(n) = y(n);
        b(n) = 0.0f;
    }
}

}  // namespace boxmodel
