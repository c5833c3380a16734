#pragma once
// Connects the stiff solver to the box model: its right-hand side is DIFFUN
// and its per-step hook NEWSTP, both on the program's state.
#include "boxmodel/chemistry/block_solver.h"
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/int.h"
#include "boxmodel/chemistry/newstp.h"

namespace boxmodel {

struct BoxSolverClient final : SolverClient {
    explicit BoxSolverClient(BoxState& state) : s(state) {}
    void DIFFUN(float T, platform::Span1<float> YDOT) override { boxmodel::DIFFUN(s, T, YDOT); }
    void NEWSTP(float TN, platform::Span1<const float> YH) override { boxmodel::NEWSTP(s, TN, YH); }

    BoxState& s;
};

}  // namespace boxmodel
