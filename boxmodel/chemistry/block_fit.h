#pragma once
// The state of a parameter fit that the run driver, the integration and the
// fitting step exchange between integrations, and the fit's log file name.
#include <cstdint>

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

inline constexpr int MAXFPAR = 20;  // fitted parameters
inline constexpr int MAXCHN = 8;    // measured channels of one fitted run
inline constexpr int MAXTIM = 80;   // points of one channel; distinct data times of one run

// One data point of the optimisation data files with the model values a pass
// carries for it (value 1: current parameters, j + 1: parameter j moved).
struct FitDataRecord {
    int16_t channel = 0;   // channel number within the run
    int16_t species = 0;   // index of the channel's species in C
    float time = 0.0f;     // data time, minutes
    float value = 0.0f;    // measured value
    float weight = 0.0f;   // weight of the point
    platform::Array1<float, MAXFPAR + 1> model{};
};

// The fitted parameters and the fitting step's working values.
struct FitWorkBlock {
    platform::Array1<platform::FixedString<16>, MAXFPAR> NAME{};  // value-line names of the parameters
    platform::Array1<float, MAXFPAR> P{};      // current values
    platform::Array1<float, MAXFPAR> DP{};     // derivative steps
    platform::Array1<float, MAXFPAR> PMAX{};   // largest values
    platform::Array1<float, MAXFPAR> PMIN{};   // smallest values
    platform::Array1<float, MAXFPAR> PLAST{};  // values before the step; SIGMA after acceptance
    platform::Array1<float, MAXFPAR> PPREV{};  // values of the last accepted iteration (start values before)
    platform::Array1<float, MAXFPAR> BETA{};
    platform::Array1<float, MAXFPAR> SSQD{};   // relative derivative sizes
    platform::Array2<float, MAXFPAR, MAXFPAR> ALPHA{};   // curvature matrix, lower triangle used
    platform::Array1<float, MAXFPAR * MAXFPAR> A{};      // scaled matrix and its inverse, leading dimension NPAR
    platform::Array1<char, MAXFPAR> FLAG{};    // '-' below PMIN, '+' above PMAX, else blank
    bool abort = false;                        // OPT.CMD asked to stop
    float SUMWY2 = 0.0f;                       // sum of w*y^2 over all data
    platform::FixedString<14> outcome;         // how the fit ended, for the log's end line

    FitDataRecord rec;          // the record in hand while a run is recorded
    bool have_record = false;   // rec is read but not yet written
    int remaining = 0;          // records of the run not yet read from the pass's input
};

struct FitLogBlock {
    platform::FixedString<80> OPTLOGF;  // name of the optimisation log file
};

}  // namespace boxmodel
