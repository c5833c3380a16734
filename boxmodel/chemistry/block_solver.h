#pragma once
// Solver block: the stiff integrator's counters, saved state and work arrays,
// the segments of the time-varying coefficients and the derivative, build-up
// and reaction-rate arrays that the integration driver and the per-step hook
// share with the solver.
#include <cstdint>

#include "platform/array1.h"

namespace boxmodel {

// The integrator's own values kept between calls (history pointers, step
// controls and method coefficients).
struct SolverState {
    static constexpr int MAXL = 13;    // order + 1 for the highest Adams order
    static constexpr int MAXORDS = 12; // orders held in the coefficient tables

    // Method coefficients of every order (column = order) and of the current one.
    platform::Array2<float, MAXL, MAXORDS> ELCO;
    platform::Array2<float, 3, MAXORDS> TESCO;
    platform::Array1<float, MAXL> EL;

    float CONIT = 0;   // convergence-test scale of the current order
    float CRATE = 0;   // estimated corrector convergence rate
    float HOLD = 0;    // step size before the last change
    float RMAX = 0;    // largest step ratio allowed next
    float CCMAX = 0;   // change of h*l0 that forces a new matrix
    float EL0 = 0;     // l0 of the current order
    float H = 0;       // step size
    float HMIN = 0;    // smallest step allowed
    float HMXI = 0;    // 1 / largest step allowed (0: no limit)
    float HU = 0;      // last step taken
    float RC = 0;      // ratio of current h*l0 to the one in the matrix
    float TN = 0;      // current internal time
    float UROUND = 0;  // unit roundoff
    float TCRIT = 0;   // critical time of tasks 4 and 5
    float H0 = 0;      // first step size (given or computed)

    int INIT = 0;      // 1 once a problem has been set up and stepped
    int MXSTEP = 0;    // step limit per call
    int MXHNIL = 0;    // limit of t + h = t occurrences counted
    int NHNIL = 0;     // t + h = t occurrences so far
    int NSLAST = 0;    // step count at the start of the call
    int NYH = 0;       // rows of the history array
    int LYH = 0, LEWT = 0, LSAVF = 0, LACOR = 0, LWM = 0;  // work-array offsets
    int IALTH = 0;     // steps until the next order or step change is considered
    int IPUP = 0;      // nonzero: form a new iteration matrix
    int LMAX = 0;      // highest order + 1
    int MEO = 0;       // method of the coefficients in ELCO/TESCO
    int NQNYH = 0;     // NQ * NYH
    int NSLP = 0;      // step count at the last matrix formation
    int IERPJ = 0;     // matrix formation result (nonzero: singular)
    int JCUR = 0;      // 1 while the matrix belongs to the current step
    int JSTART = 0;    // 0 first step, 1 continue, -1 new parameters, -2 new h
    int KFLAG = 0;     // result of the last step
    int L = 0;         // NQ + 1
    int METH = 0;      // 1 Adams, 2 BDF
    int MITER = 0;     // 0 functional iteration, 1 or 2 chord with matrix
    int MAXORD = 0;    // highest order allowed
    int MAXCOR = 0;    // corrector iterations per attempt
    int MSBP = 0;      // steps between matrix formations at most
    int MXNCF = 0;     // convergence failures per step at most
    int N = 0;         // number of equations of the current problem
    int NQ = 0;        // current order
    int NQU = 0;       // order of the last step
};

struct SolverBlock {
    static constexpr int MAXNEQ = 64;   // equations (active species)
    static constexpr int MAXNVC = 74;   // time-varying coefficients
    static constexpr int LRWMAX = 598;  // real work array
    static constexpr int LIWMAX = 84;   // integer work array
    static constexpr int MAXATOL = 64;  // absolute tolerances
    static constexpr int MAXND = 94;    // active species + build-up formation rates
    static constexpr int MAXNBU = 30;   // build-up species
    static constexpr int MAXNRX = 400;  // reactions

    int NEQ = 0;  // number of equations = active species
    int NST = 0;  // steps taken in the current integration
    int NFE = 0;  // derivative evaluations in the current integration
    int NJE = 0;  // iteration-matrix formations in the current integration

    SolverState state;

    platform::Array1<float, MAXNVC> VCA;
    platform::Array1<float, MAXNVC> VCB;
    platform::Array1<float, LRWMAX> RWORK;
    platform::Array1<std::int16_t, LIWMAX> IWORK;
    platform::Array1<float, MAXATOL> ATOL;
    platform::Array1<float, MAXND> D;
    platform::Array1<float, MAXNBU> DBU;
    platform::Array1<float, MAXNBU> BU;
    platform::Array1<float, MAXNRX> RATE;

    // Successive illegal-input returns and successive trivial first calls
    // (TOUT = T); the end-of-run routine resets both.
    int ILLIN = 0;
    int NTREP = 0;
};

// What the solver calls back: the right-hand side, which reads the state from
// the solver's Y vector (the species array itself), and the per-step hook.
struct SolverClient {
    virtual void DIFFUN(float T, platform::Span1<float> YDOT) = 0;
    virtual void NEWSTP(float TN, platform::Span1<const float> YH) = 0;

protected:
    ~SolverClient() = default;
};

}  // namespace boxmodel
