#pragma once
// The state of a parameter fit that the run driver, the integration and the
// fitting step exchange between integrations, and the fit's log file name.
#include "boxmodel/chemistry/block_limits.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace boxmodel {

// Values of INDOPT besides a parameter number k >= 1 (derivative pass of k).
inline constexpr int OPT_BEFORE_FIRST = 0;
inline constexpr int OPT_BASE_PASS = -1;
inline constexpr int OPT_TRIAL_PASS = -2;
inline constexpr int OPT_FINISHED = -3;

struct FitControlBlock {
    int INDOPT = 0;         // fit state: 0 before the first pass, -1 base, k derivative of k, -2 trial, -3 finished
    int NPAR = 0;           // fitted parameters
    int NRUN = 0;           // fitted runs
    int ITER = 0;           // iteration number
    int MAXITR = 100;       // iteration limit
    int IRUN = 0;           // run being integrated in the current pass
    float FLAMDA = 0.001f;  // Marquardt lambda
    float CHISQR = 0.0f;    // chi-square of the current parameters
    float CHISQ1 = 0.0f;    // chi-square at the start of the iteration
    float MINCHI = 0.0f;    // stop when chi-square falls to this
    float PSAVE = 0.0f;     // unperturbed value of the parameter being differentiated
    float MINFAC = 1.0001f; // stop when chi-square improves by less than this factor
    platform::Array1<int, MAXRUN> NPTRUN{};  // data records of each run
    int TRIES = 0;          // trial steps in the current iteration
    bool LOPTPR = false;    // print the per-point tables
};

struct FitLogBlock {
    platform::FixedString<80> OPTLOGF;  // name of the optimisation log file
};

}  // namespace boxmodel
