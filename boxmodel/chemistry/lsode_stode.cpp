#include <algorithm>
#include <cmath>

#include "boxmodel/chemistry/linpack.h"
#include "boxmodel/chemistry/lsode.h"

namespace boxmodel {

namespace {

// One step attempt and everything around it works on the same few arrays;
// this bundles them with the state so the phases below stay short.
struct Step {
    SolverClient& client;
    SolverBlock& blk;
    SolverState& S;
    const SolverArrays& a;

    float& yh(int i, int j) const { return a.YH(i + (j - 1) * S.NYH); }
    platform::Span1<const float> column(int j) const { return slice(const_view(a.YH), (j - 1) * S.NYH + 1, S.N); }
    float norm(platform::Span1<float> v) const { return VNORM(S.N, const_view(v), const_view(a.EWT)); }
    float norm(platform::Span1<const float> v) const { return VNORM(S.N, v, const_view(a.EWT)); }

    void evaluate(platform::Span1<float> ydot) {
        client.DIFFUN(S.TN, ydot);
        ++blk.NFE;
    }

    // Coefficients of the current order NQ.
    void load_order() {
        for (int i = 1; i <= S.L; ++i) S.EL(i) = S.ELCO(i, S.NQ);
        S.NQNYH = S.NQ * S.NYH;
        S.RC = S.RC * S.EL(1) / S.EL0;
        S.EL0 = S.EL(1);
        S.CONIT = 0.5f / static_cast<float>(S.NQ + 2);
    }

    // Multiplies the history by the Pascal matrix (sign +1: predict) or by its
    // inverse (sign -1: undo a prediction).
    void pascal(float sign) {
        const int nyh = S.NYH;
        for (int k = S.NQ; k >= 1; --k)
            for (int j = k; j <= S.NQ; ++j)
                for (int i = 1; i <= nyh; ++i) yh(i, j) += sign * yh(i, j + 1);
    }

    // Step ratio limited below by HMIN, then by RMAX and HMAX, and applied by
    // scaling column j of the history by rh**(j-1).
    void rescale(float rh, bool clamp_hmin) {
        if (clamp_hmin) rh = std::max(rh, S.HMIN / std::fabs(S.H));
        rh = std::min(rh, S.RMAX);
        rh = rh / std::max(1.0f, std::fabs(S.H) * S.HMXI * rh);
        float r = 1.0f;
        for (int j = 2; j <= S.L; ++j) {
            r *= rh;
            for (int i = 1; i <= S.N; ++i) yh(i, j) *= r;
        }
        S.H *= rh;
        S.RC *= rh;
        S.IALTH = S.L;
    }

    // Corrector iteration from the predicted history; returns whether it
    // converged, with the correction in ACOR and the last change norm in del.
    bool correct(float& del, int& m);
    // Chooses the ratio and order for the next step after the error test;
    // returns false when the present step and order should be kept.
    bool choose(float dsm, float& rh, int& newq);
};

bool Step::correct(float& del, int& m) {
    const int n = S.N;
    for (;;) {
        m = 0;
        for (int i = 1; i <= n; ++i) a.Y(i) = yh(i, 1);
        evaluate(a.SAVF);
        if (S.IPUP > 0) {
            form_iteration_matrix(client, blk, a);
            S.IPUP = 0;
            S.RC = 1.0f;
            S.NSLP = blk.NST;
            S.CRATE = 0.7f;
            if (S.IERPJ != 0) return false;
        }
        for (int i = 1; i <= n; ++i) a.ACOR(i) = 0.0f;
        float delp = 0.0f;
        for (;;) {
            if (S.MITER == 0) {
                for (int i = 1; i <= n; ++i) {
                    a.SAVF(i) = S.H * a.SAVF(i) - yh(i, 2);
                    a.Y(i) = a.SAVF(i) - a.ACOR(i);
                }
                del = norm(a.Y);
                for (int i = 1; i <= n; ++i) {
                    a.Y(i) = yh(i, 1) + S.EL(1) * a.SAVF(i);
                    a.ACOR(i) = a.SAVF(i);
                }
            } else {
                for (int i = 1; i <= n; ++i) a.Y(i) = S.H * a.SAVF(i) - (yh(i, 2) + a.ACOR(i));
                SGESL(const_view(a.PW), n, n, const_view(a.IPVT), a.Y);
                del = norm(a.Y);
                for (int i = 1; i <= n; ++i) {
                    a.ACOR(i) += a.Y(i);
                    a.Y(i) = yh(i, 1) + S.EL(1) * a.ACOR(i);
                }
            }
            if (m != 0) S.CRATE = std::max(0.2f * S.CRATE, del / delp);
            const float dcon = del * std::min(1.0f, 1.5f * S.CRATE) / (S.TESCO(2, S.NQ) * S.CONIT);
            if (dcon <= 1.0f) return true;
            ++m;
            if (m == S.MAXCOR || (m >= 2 && del > 2.0f * delp)) break;
            delp = del;
            evaluate(a.SAVF);
        }
        // A stale matrix may be the cause: retry once with a fresh one.
        if (S.MITER == 0 || S.JCUR == 1) return false;
        S.IPUP = S.MITER;
    }
}

bool Step::choose(float dsm, float& rh, int& newq) {
    // Ratios that the next order up, the same order and the next order down
    // would allow, each from its own error estimate with a safety factor.
    float rhup = 0.0f;
    if (S.KFLAG == 0 && S.L != S.LMAX) {
        for (int i = 1; i <= S.N; ++i) a.SAVF(i) = a.ACOR(i) - yh(i, S.LMAX);
        const float dup = norm(a.SAVF) / S.TESCO(3, S.NQ);
        rhup = 1.0f / (1.4f * std::pow(dup, 1.0f / static_cast<float>(S.L + 1)) + 0.0000014f);
    }
    const float rhsm = 1.0f / (1.2f * std::pow(dsm, 1.0f / static_cast<float>(S.L)) + 0.0000012f);
    float rhdn = 0.0f;
    if (S.NQ != 1) {
        const float ddn = norm(column(S.L)) / S.TESCO(1, S.NQ);
        rhdn = 1.0f / (1.3f * std::pow(ddn, 1.0f / static_cast<float>(S.NQ)) + 0.0000013f);
    }
    if (rhsm < rhup && rhup > rhdn) {
        newq = S.L;
        rh = rhup;
        if (rh < 1.1f) return false;
        // The new top column: the last correction scaled to the higher order.
        const float r = S.EL(S.L) / static_cast<float>(S.L);
        for (int i = 1; i <= S.N; ++i) yh(i, newq + 1) = a.ACOR(i) * r;
        return true;
    }
    if (rhsm >= rhup && rhsm >= rhdn) {
        newq = S.NQ;
        rh = rhsm;
    } else {
        newq = S.NQ - 1;
        rh = rhdn;
        if (S.KFLAG < 0 && rh > 1.0f) rh = 1.0f;
    }
    if (S.KFLAG == 0 && rh < 1.1f) return false;
    if (S.KFLAG <= -2) rh = std::min(rh, 0.2f);
    return true;
}

enum class Setup { ready, rescale, rescale_above_hmin };

// Set-up for the first step (JSTART 0), after changed inputs (-1) or after a
// changed step size (-2): either the step may start as it is, or the history
// is to be rescaled by rh first.
Setup prepare(Step& st, float& rh) {
    SolverState& S = st.S;
    if (S.JSTART == 0) {
        S.LMAX = S.MAXORD + 1;
        S.NQ = 1;
        S.L = 2;
        S.IALTH = 2;
        S.RMAX = 10000.0f;
        S.RC = 0.0f;
        S.EL0 = 1.0f;
        S.CRATE = 0.7f;
        S.HOLD = S.H;
        S.MEO = S.METH;
        S.NSLP = 0;
        S.IPUP = S.MITER;
        CFODE(S.METH, S.ELCO, S.TESCO);
        st.load_order();
        return Setup::ready;
    }
    if (S.JSTART == -1) {
        S.IPUP = S.MITER;
        S.LMAX = S.MAXORD + 1;
        if (S.IALTH == 1) S.IALTH = 2;
        if (S.METH != S.MEO) {
            CFODE(S.METH, S.ELCO, S.TESCO);
            S.MEO = S.METH;
            if (S.NQ <= S.MAXORD) {
                S.IALTH = S.L;
                st.load_order();
            }
        }
        if (S.NQ > S.MAXORD) {
            // Order cut to the new maximum: the step ratio comes from the
            // estimate for that order (the saved column now in SAVF).
            S.NQ = S.MAXORD;
            S.L = S.LMAX;
            st.load_order();
            const float ddn = st.norm(st.a.SAVF) / S.TESCO(1, S.L);
            const float rhdn = 1.0f / (1.3f * std::pow(ddn, 1.0f / static_cast<float>(S.L)) + 0.0000013f);
            rh = std::min(rhdn, 1.0f);
            if (S.H == S.HOLD) return Setup::rescale_above_hmin;
            rh = std::min(rh, std::fabs(S.H / S.HOLD));
            S.H = S.HOLD;
            return Setup::rescale;
        }
    }
    // A new step size asked for by the caller: the history still belongs to HOLD.
    if (S.H == S.HOLD) return Setup::ready;
    rh = S.H / S.HOLD;
    S.H = S.HOLD;
    return Setup::rescale;
}

}  // namespace

void STODE(SolverClient& client, SolverBlock& blk, const SolverArrays& a) {
    SolverState& S = blk.state;
    Step st{client, blk, S, a};
    S.KFLAG = 0;
    const float told = S.TN;
    int ncf = 0;
    S.IERPJ = 0;
    S.JCUR = 0;

    float rh = 1.0f;
    const Setup setup = prepare(st, rh);
    if (setup != Setup::ready) st.rescale(rh, setup == Setup::rescale_above_hmin);

    for (;;) {
        if (std::fabs(S.RC - 1.0f) > S.CCMAX) S.IPUP = S.MITER;
        if (blk.NST >= S.NSLP + S.MSBP) S.IPUP = S.MITER;
        S.TN += S.H;
        st.pascal(1.0f);

        float del = 0.0f;
        int m = 0;
        if (!st.correct(del, m)) {
            // Corrector failure: undo the prediction and retry with h/4, up
            // to MXNCF times or down to HMIN.
            ++ncf;
            S.RMAX = 2.0f;
            S.TN = told;
            st.pascal(-1.0f);
            if (std::fabs(S.H) <= S.HMIN * 1.00001f || ncf == S.MXNCF) {
                S.KFLAG = -2;
                break;
            }
            S.IPUP = S.MITER;
            st.rescale(0.25f, true);
            continue;
        }

        S.JCUR = 0;
        const float dsm = (m == 0 ? del : st.norm(a.ACOR)) / S.TESCO(2, S.NQ);
        if (dsm <= 1.0f) {
            // Accepted: apply the correction to every history column.
            S.KFLAG = 0;
            ++blk.NST;
            S.HU = S.H;
            S.NQU = S.NQ;
            for (int j = 1; j <= S.L; ++j)
                for (int i = 1; i <= S.N; ++i) st.yh(i, j) += S.EL(j) * a.ACOR(i);
            --S.IALTH;
            if (S.IALTH == 0) {
                int newq = S.NQ;
                if (st.choose(dsm, rh, newq)) {
                    if (newq != S.NQ) {
                        S.NQ = newq;
                        S.L = S.NQ + 1;
                        st.load_order();
                    }
                    st.rescale(rh, true);
                    S.RMAX = 10.0f;
                } else {
                    S.IALTH = 3;
                }
            } else if (S.IALTH == 1 && S.L != S.LMAX) {
                // Kept for the order-increase estimate of the next step.
                for (int i = 1; i <= S.N; ++i) st.yh(i, S.LMAX) = a.ACOR(i);
            }
            const float r = 1.0f / S.TESCO(2, S.NQU);
            for (int i = 1; i <= S.N; ++i) a.ACOR(i) *= r;
            break;
        }

        // Error test failed: undo the prediction and retry smaller.
        --S.KFLAG;
        S.TN = told;
        st.pascal(-1.0f);
        S.RMAX = 2.0f;
        if (std::fabs(S.H) <= S.HMIN * 1.00001f) {
            S.KFLAG = -1;
            break;
        }
        if (S.KFLAG > -3) {
            int newq = S.NQ;
            st.choose(dsm, rh, newq);
            if (newq != S.NQ) {
                S.NQ = newq;
                S.L = S.NQ + 1;
                st.load_order();
            }
            st.rescale(rh, true);
            continue;
        }
        if (S.KFLAG == -10) {
            S.KFLAG = -1;
            break;
        }
        // Repeated failures: the higher derivatives are not to be trusted;
        // restart at order 1 from a fresh derivative with h/10.
        rh = std::max(S.HMIN / std::fabs(S.H), 0.1f);
        S.H *= rh;
        for (int i = 1; i <= S.N; ++i) a.Y(i) = st.yh(i, 1);
        st.evaluate(a.SAVF);
        for (int i = 1; i <= S.N; ++i) st.yh(i, 2) = S.H * a.SAVF(i);
        S.IPUP = S.MITER;
        S.IALTH = 5;
        if (S.NQ != 1) {
            S.NQ = 1;
            S.L = 2;
            st.load_order();
        }
    }
    S.HOLD = S.H;
    S.JSTART = 1;
}

}  // namespace boxmodel
