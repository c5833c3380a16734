// The box model's stiff solver (single precision, BDF with a finite-difference
// iteration matrix) against SUNDIALS CVODE (double precision, BDF, dense direct
// solver with difference-quotient Jacobian) on the same right-hand sides, as a
// work-precision table: both at rtol 1e-2 to 1e-6, timed interleaved, errors
// against CVODE at rtol 1e-12. Also written as CSV (--csv=<file>, default
// bench_solver.csv next to the program) for scripts/wp-diagram.sh.
#include <benchmark/benchmark.h>
#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_args.h"
#include "bench/work_precision.h"
#include "boxmodel/chemistry/block_solver.h"
#include "boxmodel/chemistry/lsode.h"

namespace {

using boxmodel::SolverBlock;
using platform::Span1;

constexpr int NCHAIN = 64;

// A test problem: size, start values, output times and the right-hand side
// written once for both precisions.
struct Problem {
    const char* name;
    // Also selects the equations in rhs: 3 means Robertson, any other size the chain.
    int n;
    std::vector<double> y0;
    // Ascending; both solvers take the last one as the time they must not step past.
    std::vector<double> touts;
    std::vector<double> k;  // rate constants (chain problem)

    // R is float for our solver and double for CVODE. Constants are converted to R first, so the
    // single-precision side does no double arithmetic.
    template <class R>
    void rhs(const R* y, R* ydot) const {
        if (n == 3) {
            ydot[0] = R(-0.04) * y[0] + R(1.0e4) * y[1] * y[2];
            ydot[2] = R(3.0e7) * y[1] * y[1];
            // Computed last, from the other two, so that the three derivatives cancel and the
            // total is conserved. At the start values (1, 0, 0) they are -0.04, 0.04 and 0.
            ydot[1] = -ydot[0] - ydot[2];
            return;
        }
        // A chain 1 -> 2 -> ... -> 64 with first-order constants over eight
        // decades, and bimolecular steps j + (j+7) -> j+15.
        for (int i = 0; i < n; ++i) ydot[i] = R(0);
        // What leaves i arrives at i + 1, so this loop conserves the total. The last component has
        // no outflow, hence n - 1 constants.
        for (int i = 0; i + 1 < n; ++i) {
            const R r = R(k[i]) * y[i];
            ydot[i] -= r;
            ydot[i + 1] += r;
        }
        // With n = 64, j takes the values 2, 10, 18, 26, 34 and 42. Each step uses up two
        // components and forms one; the first, counted from zero, is 2 + 9 -> 17.
        for (int j = 2; j + 15 < n; j += 8) {
            const R r = R(1.0e2) * y[j] * y[j + 7];
            ydot[j] -= r;
            ydot[j + 7] -= r;
            ydot[j + 15] += r;
        }
    }
};

Problem robertson() {
    return {"Robertson", 3, {1.0, 0.0, 0.0}, {0.4, 4.0, 40.0, 400.0, 4000.0, 40000.0}, {}};
}

Problem chain() {
    Problem p{"Chain64", NCHAIN, std::vector<double>(NCHAIN, 0.0), {}, std::vector<double>(NCHAIN - 1)};
    // 37 and 63 have no common factor, so i * 37 mod 63 takes each value from 0 to 62 once: the
    // exponents cover -2 to 6 evenly but in scattered order, putting fast and slow steps side by
    // side. For i = 0 the constant is 0.01, for i = 1 about 595.
    for (int i = 0; i < NCHAIN - 1; ++i) p.k[i] = std::pow(10.0, -2.0 + 8.0 * ((i * 37) % (NCHAIN - 1)) / (NCHAIN - 2));
    p.y0[0] = 1.0;
    // Components 7, 15, ..., 63 start at 0.1, so there is material along the whole chain from the
    // beginning.
    for (int i = 7; i < NCHAIN; i += 8) p.y0[i] = 0.1;
    for (int m = 1; m <= 10; ++m) p.touts.push_back(10.0 * m);
    return p;
}

struct Stats {
    long steps = 0, rhs = 0, jacobians = 0, factorisations = 0;
    std::vector<std::vector<double>> outputs;  // one vector per output time
};

// Largest relative deviation over all outputs and the components that matter
// (above 1e-6 of the largest value at that time).
double max_relative_error(const Stats& s, const Stats& ref) {
    double worst = 0.0;
    for (std::size_t m = 0; m < ref.outputs.size() && m < s.outputs.size(); ++m) {
        const auto& r = ref.outputs[m];
        // The threshold follows the reference at each output time: with a largest value of 1, a
        // component at 3e-5 counts and one at 5e-7 is passed over. A reference of 0.5 against
        // 0.501 gives an error of 0.002.
        const double big = *std::max_element(r.begin(), r.end());
        for (std::size_t i = 0; i < r.size(); ++i)
            if (std::fabs(r[i]) > 1.0e-6 * big)
                worst = std::max(worst, std::fabs(s.outputs[m][i] - r[i]) / std::fabs(r[i]));
    }
    return worst;
}

// ---- our solver -----------------------------------------------------------

struct OurRun : boxmodel::SolverClient {
    // Held by reference, so the problem must outlive the run.
    const Problem& p;
    SolverBlock blk;
    platform::Array1<float, SolverBlock::MAXNEQ> Y;
    platform::Array1<float, SolverBlock::MAXNEQ * SolverBlock::MAXNEQ> PW;

    explicit OurRun(const Problem& prob) : p(prob) {}
    // The callback receives no state vector. It reads Y, the same array integrate hands to LSODE,
    // so it depends on the solver keeping the state to be evaluated there.
    void DIFFUN(float, Span1<float> ydot) override { p.rhs(Y.data(), ydot.data()); }
    void NEWSTP(float, Span1<const float>) override {}

    // One integration over all output times; false on a solver failure.
    bool integrate(float rtol, float atol, Stats* keep) {
        blk.NEQ = p.n;
        blk.ATOL(1) = atol;
        for (int i = 1; i <= p.n; ++i) Y(i) = static_cast<float>(p.y0[i - 1]);
        float t = 0.0f;
        // By LSODE's convention 1 marks the first call of a problem; the value the solver returns
        // is passed on to the next call, which continues the integration.
        std::int16_t istate = 1;
        int iopt = 1;
        // The critical time that goes with task 4 in the call below: the solver may not step
        // beyond the last output time.
        blk.RWORK(1) = static_cast<float>(p.touts.back());
        // Zero in an optional input selects the solver's default; only the step limit is then
        // given a value of its own.
        for (int i = 5; i <= 10; ++i) blk.RWORK(i) = 0.0f;
        for (int i = 5; i <= 10; ++i) blk.IWORK(i) = 0;
        blk.IWORK(6) = 30000;
        for (double tout : p.touts) {
            boxmodel::LSODE(*this, blk, Y.all(), t, static_cast<float>(tout), 1, Span1<const float>(&rtol, 1),
                            boxmodel::const_view(blk.ATOL.all()), 4, istate, iopt, blk.RWORK.all(),
                            SolverBlock::LRWMAX, blk.IWORK.all(), SolverBlock::LIWMAX, 22, PW.all());
            // The optional inputs are read on the first call only; later output times continue
            // with them.
            iopt = 0;
            if (istate < 2) return false;
            if (keep) keep->outputs.emplace_back(Y.data(), Y.data() + p.n);
        }
        if (keep) {
            keep->steps = blk.NST;
            keep->rhs = blk.NFE;
            keep->jacobians = blk.NJE;
            keep->factorisations = blk.NJE;  // every iteration matrix is formed anew and factored
        }
        return true;
    }
};

// ---- CVODE ----------------------------------------------------------------

int cvode_rhs(sunrealtype, N_Vector y, N_Vector ydot, void* user) {
    // The element type of the vectors selects the instance of rhs. Returning 0 tells CVODE that
    // the evaluation succeeded.
    static_cast<const Problem*>(user)->rhs(N_VGetArrayPointer(y), N_VGetArrayPointer(ydot));
    return 0;
}

struct CvodeRun {
    const Problem& p;
    SUNContext ctx = nullptr;
    N_Vector y = nullptr;
    SUNMatrix A = nullptr;
    SUNLinearSolver LS = nullptr;
    void* mem = nullptr;

    // The order matters: the context comes first because the other objects are created with it,
    // and y must hold start values before CVodeInit. No Jacobian function is set, so CVODE forms
    // difference quotients for the dense matrix.
    explicit CvodeRun(const Problem& prob) : p(prob) {
        SUNContext_Create(nullptr, &ctx);
        y = N_VNew_Serial(p.n, ctx);
        load_start();
        mem = CVodeCreate(CV_BDF, ctx);
        CVodeInit(mem, cvode_rhs, 0.0, y);
        // The cast only satisfies the C interface; cvode_rhs turns the pointer back into a const
        // one.
        CVodeSetUserData(mem, const_cast<Problem*>(&p));
        A = SUNDenseMatrix(p.n, p.n, ctx);
        LS = SUNLinSol_Dense(y, A, ctx);
        CVodeSetLinearSolver(mem, LS, A);
        // Applies to each call of CVode, that is, to each stretch between output times. The tight
        // reference run needs far more room than the looser ones.
        CVodeSetMaxNumSteps(mem, 1000000);
    }
    ~CvodeRun() {
        // The integrator goes first because it refers to the solver and matrix, the context last
        // because the others were created with it.
        CVodeFree(&mem);
        SUNLinSolFree(LS);
        SUNMatDestroy(A);
        N_VDestroy(y);
        SUNContext_Free(&ctx);
    }
    CvodeRun(const CvodeRun&) = delete;
    CvodeRun& operator=(const CvodeRun&) = delete;

    void load_start() {
        double* v = N_VGetArrayPointer(y);
        for (int i = 0; i < p.n; ++i) v[i] = p.y0[i];
    }

    bool integrate(double rtol, double atol, Stats* keep) {
        // y still holds the end state of the previous run, so it is reloaded before CVodeReInit
        // takes it as the initial state. Reinitialising keeps the allocated memory and resets the
        // counters.
        load_start();
        CVodeReInit(mem, 0.0, y);
        CVodeSStolerances(mem, rtol, atol);
        // Set for every run, since CVODE drops a stop time once it has been reached.
        CVodeSetStopTime(mem, p.touts.back());
        sunrealtype t = 0.0;
        for (double tout : p.touts) {
            // Only negative codes are failures; arriving at the stop time returns a positive one.
            if (CVode(mem, tout, y, &t, CV_NORMAL) < 0) return false;
            if (keep) {
                const double* v = N_VGetArrayPointer(y);
                keep->outputs.emplace_back(v, v + p.n);
            }
        }
        if (keep) {
            long nst = 0, nfe = 0, nfels = 0, nje = 0, nsetups = 0;
            CVodeGetNumSteps(mem, &nst);
            CVodeGetNumRhsEvals(mem, &nfe);
            CVodeGetNumLinRhsEvals(mem, &nfels);
            CVodeGetNumJacEvals(mem, &nje);
            CVodeGetNumLinSolvSetups(mem, &nsetups);
            keep->steps = nst;
            keep->rhs = nfe + nfels;  // difference-quotient columns counted as in ours
            keep->jacobians = nje;
            keep->factorisations = nsetups;  // CVODE refactors with an old Jacobian too
        }
        return true;
    }
};

// ---- the work-precision table ----------------------------------------------

constexpr double ATOL = 1.0e-10;

// One problem: both solvers, the reference, and a timer per tolerance.
struct Comparison {
    // Must stay declared before `ours` and `peer`: members are initialised in this order, and both
    // keep references to it. For the same reason a Comparison must not move, so main holds it by
    // pointer.
    Problem problem;
    std::unique_ptr<OurRun> ours;
    std::unique_ptr<CvodeRun> peer;
    bench::WorkPrecision table;
    std::vector<bench::PairedTimer> timers;

    explicit Comparison(Problem p)
        : problem(std::move(p)), ours(std::make_unique<OurRun>(problem)), peer(std::make_unique<CvodeRun>(problem)) {
        Stats ref;
        {
            // A separate instance in its own block, released before the tolerance runs begin.
            CvodeRun tight(problem);
            if (!tight.integrate(1.0e-12, 1.0e-20, &ref))
                std::fprintf(stderr, "%s: reference run failed\n", problem.name);
        }
        table.problem = problem.name;
        table.peer_label = BOX_PEER_LABEL;
        // An untimed pass that settles errors, counts and which sides completed. The benchmarks
        // later repeat the same integrations without keeping results.
        for (double rtol : bench::kRtols) {
            Stats o, c;
            const bool o_ok = ours->integrate(static_cast<float>(rtol), static_cast<float>(ATOL), &o);
            const bool c_ok = peer->integrate(rtol, ATOL, &c);
            table.ours.push_back(bench::work_point(rtol, ATOL, o_ok, o_ok ? max_relative_error(o, ref) : 0.0, o));
            table.peer.push_back(bench::work_point(rtol, ATOL, c_ok, c_ok ? max_relative_error(c, ref) : 0.0, c));
        }
        timers.resize(table.ours.size());
        // Zero means not timed, so rows left out by a benchmark filter print no ratio.
        table.paired_ratio.assign(table.ours.size(), 0.0);
    }

    // Each benchmark iteration runs both sides once, in turn; a side that
    // failed at that tolerance is left out.
    void register_benchmarks() {
        for (std::size_t k = 0; k < timers.size(); ++k) {
            char name[64];
            std::snprintf(name, sizeof name, "%s/rtol:%.0e", problem.name, bench::kRtols[k]);
            // k is captured by value because the lambda runs after this loop has ended; `this`
            // must still be valid then.
            benchmark::RegisterBenchmark(name, [this, k](benchmark::State& st) {
                const double rtol = bench::kRtols[k];
                const bool o_ok = table.ours[k].ok, c_ok = table.peer[k].ok;
                for (auto _ : st)
                    timers[k].repeat(
                        [&] {
                            if (o_ok) benchmark::DoNotOptimize(ours->integrate(static_cast<float>(rtol),
                                                                               static_cast<float>(ATOL), nullptr));
                        },
                        [&] {
                            if (c_ok) benchmark::DoNotOptimize(peer->integrate(rtol, ATOL, nullptr));
                        });
                st.counters["ours_us"] = timers[k].ours_seconds() * 1e6;
                st.counters["peer_us"] = timers[k].peer_seconds() * 1e6;
                st.counters["ratio"] = timers[k].ratio();
            })->Unit(benchmark::kMicrosecond);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    const std::string csv = bench::csv_path(argc, argv, "bench_solver");
    benchmark::Initialize(&argc, argv);
    std::vector<std::unique_ptr<Comparison>> comparisons;
    // Constructing a Comparison already runs the reference and all tolerances, so failures are
    // known before anything is timed.
    for (Problem p : {robertson(), chain()}) comparisons.push_back(std::make_unique<Comparison>(std::move(p)));
    for (auto& c : comparisons) c->register_benchmarks();
    benchmark::RunSpecifiedBenchmarks();

    std::printf("\nours: LSODE, single precision; peer: %s\n"
                "error: max relative deviation from CVODE at rtol 1e-12; times: medians of interleaved runs (CPU);\n"
                "equal: ours/peer at the same rtol (median of paired ratios); matched: ours/peer at ours' error\n"
                "(the peer's time interpolated log-log between its tolerances, '-' outside its range)\n",
                BOX_PEER_LABEL);
    std::vector<bench::WorkPrecision> tables;
    for (auto& c : comparisons) {
        // Times must be taken over before printing and before the copy for the CSV, since the
        // matched ratio needs the seconds of every peer row.
        c->table.take_times(c->timers);
        bench::print_table(stdout, c->table);
        tables.push_back(c->table);
    }
    const bool written = bench::write_csv(csv, tables);
    if (written) std::printf("\nwork-precision table written to %s\n", csv.c_str());
    benchmark::Shutdown();
    return written ? 0 : 1;
}
