// The merge of all coefficients' breakpoints into one sequence of pieces.
#include <algorithm>

#include "boxmodel/run/rdvco.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace boxmodel::vco_detail {

namespace {

// A and B hold the line now in force for each coefficient and carry over from one record to the
// next, so a step needs to change only the coefficients that have a breakpoint there.
struct Pieces {
    int nvc = 0;
    platform::Array1<float, MAXVCO> A{};
    platform::Array1<float, MAXVCO> B{};
    platform::Array1<float, 1 + 2 * MAXVCO> record{};
};

void write_piece(BoxState& s, Pieces& p, float tend) {
    p.record(1) = tend;
    for (int v = 1; v <= p.nvc; ++v) {
        p.record(2 * v) = p.A(v);
        p.record(2 * v + 1) = p.B(v);
    }
    s.io.vco.write(platform::Span1<const float>(p.record.data(), 1 + 2 * p.nvc));
}

// The value is constant before the first point and after the last. Linear points (10, 2) and (20,
// 4) give three records: end 10 with A = 2, B = 0; end 20 with A = 0, B = 0.2; end 1.0E30 with A =
// 4, B = 0.
void write_single(BoxState& s, const VaryingInput& w, Pieces& p) {
    const int f = w.first(1), l = w.last(1);
    p.A(1) = w.VP(f);
    p.B(1) = 0;
    write_piece(s, p, w.TP(f));
    for (int i = f + 1; i <= l; ++i) {
        if (w.kind(1) == Kind::linear) {
            p.B(1) = (w.VP(i) - w.VP(i - 1)) / (w.TP(i) - w.TP(i - 1));
            p.A(1) = w.VP(i) - p.B(1) * w.TP(i);
        } else {
            // A step holds the earlier point's value up to this point's time; B is still 0 from
            // above.
            p.A(1) = w.VP(i - 1);
        }
        write_piece(s, p, w.TP(i));
    }
    p.A(1) = w.VP(l);
    p.B(1) = 0;
    write_piece(s, p, VCO_LAST_END);
}

// The aloft coefficients' pieces from the record at TA_previous to the one at TA.
void aloft_slopes(const AloftData& a, Pieces& p) {
    for (int i = 1; i <= p.nvc - a.first_coef + 1; ++i) {
        const float v0 = aloft_value(a, i, true), v1 = aloft_value(a, i);
        const int c = a.first_coef + i - 1;
        // The divisor is above 0, because this is called only after next_aloft_record has found a
        // later time.
        p.B(c) = (v1 - v0) / (a.TA - a.TA_previous);
        p.A(c) = v1 - p.B(c) * a.TA;
    }
}

// Aloft data past their last record: the aloft coefficients become 0.
void end_aloft(BoxState& s, AloftData& a, Pieces& p) {
    static const platform::Layout kLast("(/,' LAST ALOFT TIME = ',F6.1)");
    if (s.run.LECHO) platform::write(*s.io.listing, kLast, a.TA);
    if (!(a.TA > s.run.T0)) {
        listing_line(s, "RDVCO ERR: LAST TIME OF ALOFT DATA IS BEFORE T0");
        platform::stop("LAST TIME OF ALOFT DATA IS BEFORE T0");
    }
    for (int c = a.first_coef; c <= p.nvc; ++c) p.A(c) = p.B(c) = 0;
    a.remaining = false;
    // With TA at the final end time, the minimum with TVC now follows the text coefficients alone.
    a.TA = VCO_LAST_END;
}

void merge(BoxState& s, const VaryingInput& w, AloftData& a, int n, Pieces& p) {
    platform::Array1<int, MAXVCO> next{};  // next point of each coefficient (0: past its last)
    for (int v = 1; v <= n; ++v) {
        p.A(v) = w.VP(w.first(v));
        p.B(v) = 0;
        // A linear coefficient first changes at its first point, where its slope begins. A step
        // already has its first value, so its first change is at the second point.
        next(v) = w.kind(v) == Kind::linear ? w.first(v) : w.first(v) + 1;
    }
    float& TVC = s.model.TVC;
    TVC = w.TP(w.first(1));
    for (int v = 2; v <= n; ++v) TVC = std::min(TVC, w.TP(next(v)));
    if (a.remaining)
        for (int i = 1; i <= p.nvc - n; ++i) {
            p.A(n + i) = aloft_value(a, i);
            p.B(n + i) = 0;
        }
    write_piece(s, p, std::min(a.TA, TVC));
    for (;;) {
        // On a tie the aloft side moves first: with both at 60 and the next aloft record at 90,
        // the slopes are updated without a write, and the branch below then writes one record for
        // both changes.
        if (a.remaining && a.TA <= TVC) {
            if (next_aloft_record(s, a))
                aloft_slopes(a, p);
            else
                end_aloft(s, a, p);
            const float tend = std::min(a.TA, TVC);
            // A breakpoint of the coefficients at the same time writes the record itself.
            if (a.TA_previous < TVC || tend == VCO_LAST_END) write_piece(s, p, tend);
            continue;
        }
        // Aloft records still to come would have taken the branch above, so both sides are used up
        // here and the record ending at 1.0E30 is already written.
        if (TVC == VCO_LAST_END) return;
        const float t = TVC;
        TVC = VCO_LAST_END;
        for (int v = 1; v <= n; ++v) {
            const int q = next(v);
            if (q == 0 || w.TP(q) > t) continue;
            // The last value holds for the rest of the run, and 0 in next takes the coefficient
            // out of the search for the next breakpoint.
            if (q == w.last(v)) {
                p.A(v) = w.VP(q);
                p.B(v) = 0;
                next(v) = 0;
                continue;
            }
            next(v) = q + 1;
            if (w.kind(v) == Kind::linear) {
                // Here t equals TP(q), and add_point accepts only rising times, so the divisor is
                // above 0. Points (0, 10) and (60, 40) give B = 0.5 and A = 40 - 30 = 10.
                p.B(v) = (w.VP(q + 1) - w.VP(q)) / (w.TP(q + 1) - t);
                p.A(v) = w.VP(q + 1) - p.B(v) * w.TP(q + 1);
            } else {
                p.A(v) = w.VP(q);
            }
        }
        for (int v = 1; v <= n; ++v)
            if (next(v) != 0) TVC = std::min(TVC, w.TP(next(v)));
        write_piece(s, p, std::min(a.TA, TVC));
    }
}

}  // namespace

void build_pieces(BoxState& s, const VaryingInput& w, AloftData& a, int ncoef) {
    Pieces p;
    // NVC already includes the aloft coefficients, while ncoef counts the text ones only; the
    // difference is the number of aloft slots that merge fills.
    p.nvc = s.model.NVC;
    if (ncoef == 1 && !a.remaining)
        write_single(s, w, p);
    else
        merge(s, w, a, ncoef, p);
}

}  // namespace boxmodel::vco_detail
