#pragma once
// A small problem driver for the solver tests: the state vector, work arrays
// and iteration matrix of one integration, a right-hand side given as a
// function of (t, y), and a record of what the solver did through the client.
#include <cstdint>
#include <functional>
#include <vector>

#include "boxmodel/chemistry/block_solver.h"
#include "boxmodel/chemistry/lsode.h"

namespace solver_test {

using boxmodel::SolverBlock;
using platform::Span1;

struct Harness : boxmodel::SolverClient {
    using Rhs = std::function<void(float t, Span1<const float> y, Span1<float> ydot)>;

    SolverBlock blk;
    platform::Array1<float, SolverBlock::MAXNEQ> Y;
    platform::Array1<float, SolverBlock::MAXNEQ * SolverBlock::MAXNEQ> PW;
    float T = 0.0f;
    std::int16_t ISTATE = 1;
    float RTOL = 1.0e-4f;
    int ITOL = 1;
    int IOPT = 0;
    int MF = 22;
    int LRW = SolverBlock::LRWMAX;
    int LIW = SolverBlock::LIWMAX;
    Rhs f;

    // What the solver showed us.
    int rhs_calls = 0;
    float latest_rhs_time = -1.0e30f;
    struct HookCall {
        float tn;
        std::vector<float> yh;
        std::vector<float> y_seen;  // the state vector at the hook call
    };
    std::vector<HookCall> hooks;

    Harness(int neq, Rhs rhs) : f(std::move(rhs)) {
        blk.NEQ = neq;
        blk.ATOL(1) = 1.0e-6f;
    }

    void DIFFUN(float t, Span1<float> ydot) override {
        ++rhs_calls;
        if (t > latest_rhs_time) latest_rhs_time = t;
        f(t, Span1<const float>(Y.data(), blk.NEQ), ydot);
    }
    void NEWSTP(float tn, Span1<const float> yh) override {
        HookCall h{tn, {}, {}};
        for (int i = 1; i <= blk.NEQ; ++i) {
            h.yh.push_back(yh(i));
            h.y_seen.push_back(Y(i));
        }
        hooks.push_back(std::move(h));
    }

    // One solver call.
    void call(float tout, int itask = 1) {
        boxmodel::LSODE(*this, blk, Y.all(), T, tout, ITOL, Span1<const float>(&RTOL, 1), boxmodel::const_view(blk.ATOL.all()), itask,
                        ISTATE, IOPT, blk.RWORK.all(), LRW, blk.IWORK.all(), LIW, MF, PW.all());
    }
};

}  // namespace solver_test
