// The box model's stiff solver (single precision, BDF with a finite-difference
// iteration matrix) against SUNDIALS CVODE (double precision, BDF, dense direct
// solver with difference-quotient Jacobian) on the same right-hand sides at
// equal tolerances.  Accuracy is measured against CVODE at rtol 1e-12.
#include <benchmark/benchmark.h>
#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
    int n;
    std::vector<double> y0;
    std::vector<double> touts;
    std::vector<double> k;  // rate constants (chain problem)

    template <class R>
    void rhs(const R* y, R* ydot) const {
        if (n == 3) {
            ydot[0] = R(-0.04) * y[0] + R(1.0e4) * y[1] * y[2];
            ydot[2] = R(3.0e7) * y[1] * y[1];
            ydot[1] = -ydot[0] - ydot[2];
            return;
        }
        // A chain 1 -> 2 -> ... -> 64 with first-order constants over eight
        // decades, and bimolecular steps j + (j+7) -> j+15.
        for (int i = 0; i < n; ++i) ydot[i] = R(0);
        for (int i = 0; i + 1 < n; ++i) {
            const R r = R(k[i]) * y[i];
            ydot[i] -= r;
            ydot[i + 1] += r;
        }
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
    for (int i = 0; i < NCHAIN - 1; ++i) p.k[i] = std::pow(10.0, -2.0 + 8.0 * ((i * 37) % (NCHAIN - 1)) / (NCHAIN - 2));
    p.y0[0] = 1.0;
    for (int i = 7; i < NCHAIN; i += 8) p.y0[i] = 0.1;
    for (int m = 1; m <= 10; ++m) p.touts.push_back(10.0 * m);
    return p;
}

struct Stats {
    long steps = 0, rhs = 0, jacobians = 0;
    std::vector<std::vector<double>> outputs;  // one vector per output time
};

// Largest relative deviation over all outputs and the components that matter
// (above 1e-6 of the largest value at that time).
double max_relative_error(const Stats& s, const Stats& ref) {
    double worst = 0.0;
    for (std::size_t m = 0; m < ref.outputs.size() && m < s.outputs.size(); ++m) {
        const auto& r = ref.outputs[m];
        const double big = *std::max_element(r.begin(), r.end());
        for (std::size_t i = 0; i < r.size(); ++i)
            if (std::fabs(r[i]) > 1.0e-6 * big)
                worst = std::max(worst, std::fabs(s.outputs[m][i] - r[i]) / std::fabs(r[i]));
    }
    return worst;
}

// ---- our solver -----------------------------------------------------------

struct OurRun : boxmodel::SolverClient {
    const Problem& p;
    SolverBlock blk;
    platform::Array1<float, SolverBlock::MAXNEQ> Y;
    platform::Array1<float, SolverBlock::MAXNEQ * SolverBlock::MAXNEQ> PW;

    explicit OurRun(const Problem& prob) : p(prob) {}
    void DIFFUN(float, Span1<float> ydot) override { p.rhs(Y.data(), ydot.data()); }
    void NEWSTP(float, Span1<const float>) override {}

    // One integration over all output times; false on a solver failure.
    bool integrate(float rtol, float atol, Stats* keep) {
        blk.NEQ = p.n;
        blk.ATOL(1) = atol;
        for (int i = 1; i <= p.n; ++i) Y(i) = static_cast<float>(p.y0[i - 1]);
        float t = 0.0f;
        std::int16_t istate = 1;
        int iopt = 1;
        blk.RWORK(1) = static_cast<float>(p.touts.back());
        for (int i = 5; i <= 10; ++i) blk.RWORK(i) = 0.0f;
        for (int i = 5; i <= 10; ++i) blk.IWORK(i) = 0;
        blk.IWORK(6) = 30000;
        for (double tout : p.touts) {
            boxmodel::LSODE(*this, blk, Y.all(), t, static_cast<float>(tout), 1, Span1<const float>(&rtol, 1),
                            boxmodel::const_view(blk.ATOL.all()), 4, istate, iopt, blk.RWORK.all(),
                            SolverBlock::LRWMAX, blk.IWORK.all(), SolverBlock::LIWMAX, 22, PW.all());
            iopt = 0;
            if (istate < 2) return false;
            if (keep) keep->outputs.emplace_back(Y.data(), Y.data() + p.n);
        }
        if (keep) {
            keep->steps = blk.NST;
            keep->rhs = blk.NFE;
            keep->jacobians = blk.NJE;
        }
        return true;
    }
};

// ---- CVODE ----------------------------------------------------------------

int cvode_rhs(sunrealtype, N_Vector y, N_Vector ydot, void* user) {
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

    explicit CvodeRun(const Problem& prob) : p(prob) {
        SUNContext_Create(nullptr, &ctx);
        y = N_VNew_Serial(p.n, ctx);
        load_start();
        mem = CVodeCreate(CV_BDF, ctx);
        CVodeInit(mem, cvode_rhs, 0.0, y);
        CVodeSetUserData(mem, const_cast<Problem*>(&p));
        A = SUNDenseMatrix(p.n, p.n, ctx);
        LS = SUNLinSol_Dense(y, A, ctx);
        CVodeSetLinearSolver(mem, LS, A);
        CVodeSetMaxNumSteps(mem, 1000000);
    }
    ~CvodeRun() {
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
        load_start();
        CVodeReInit(mem, 0.0, y);
        CVodeSStolerances(mem, rtol, atol);
        CVodeSetStopTime(mem, p.touts.back());
        sunrealtype t = 0.0;
        for (double tout : p.touts) {
            if (CVode(mem, tout, y, &t, CV_NORMAL) < 0) return false;
            if (keep) {
                const double* v = N_VGetArrayPointer(y);
                keep->outputs.emplace_back(v, v + p.n);
            }
        }
        if (keep) {
            long nst = 0, nfe = 0, nfels = 0, nje = 0;
            CVodeGetNumSteps(mem, &nst);
            CVodeGetNumRhsEvals(mem, &nfe);
            CVodeGetNumLinRhsEvals(mem, &nfels);
            CVodeGetNumJacEvals(mem, &nje);
            keep->steps = nst;
            keep->rhs = nfe + nfels;  // difference-quotient columns counted as in ours
            keep->jacobians = nje;
        }
        return true;
    }
};

// ---- benchmarks and the comparison table -----------------------------------

constexpr double RTOL = 1.0e-4;
constexpr double ATOL = 1.0e-10;

struct Entry {
    Stats stats;
    double error = 0.0;
    double seconds = 0.0;  // per integration, filled from the benchmark run
};

// Collects the time per integration of every benchmark for the table.
class Collector : public benchmark::ConsoleReporter {
public:
    explicit Collector(std::map<std::string, Entry>& e) : entries_(e) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            auto it = entries_.find(r.benchmark_name());
            if (it != entries_.end() && r.iterations > 0)
                it->second.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    std::map<std::string, Entry>& entries_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const std::vector<Problem> problems = {robertson(), chain()};
    std::map<std::string, Entry> entries;
    std::vector<std::unique_ptr<OurRun>> ours;
    std::vector<std::unique_ptr<CvodeRun>> theirs;

    for (const Problem& p : problems) {
        Stats ref;
        {
            CvodeRun tight(p);
            if (!tight.integrate(1.0e-12, 1.0e-20, &ref)) std::fprintf(stderr, "%s: reference run failed\n", p.name);
        }
        OurRun* o = ours.emplace_back(std::make_unique<OurRun>(p)).get();
        CvodeRun* c = theirs.emplace_back(std::make_unique<CvodeRun>(p)).get();
        const std::string on = std::string("LSODE/") + p.name;
        const std::string cn = std::string("CVODE/") + p.name;
        Entry& oe = entries[on];
        Entry& ce = entries[cn];
        if (!o->integrate(static_cast<float>(RTOL), static_cast<float>(ATOL), &oe.stats))
            std::fprintf(stderr, "%s: LSODE failed\n", p.name);
        if (!c->integrate(RTOL, ATOL, &ce.stats)) std::fprintf(stderr, "%s: CVODE failed\n", p.name);
        oe.error = max_relative_error(oe.stats, ref);
        ce.error = max_relative_error(ce.stats, ref);

        benchmark::RegisterBenchmark(on.c_str(), [o](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(o->integrate(static_cast<float>(RTOL), static_cast<float>(ATOL), nullptr));
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(cn.c_str(), [c](benchmark::State& st) {
            for (auto _ : st) benchmark::DoNotOptimize(c->integrate(RTOL, ATOL, nullptr));
        })->Unit(benchmark::kMicrosecond);
    }

    Collector reporter(entries);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nrtol %.0e, atol %.0e; error: max relative deviation from CVODE at rtol 1e-12\n", RTOL, ATOL);
    std::printf("%-18s %12s %8s %8s %6s %12s\n", "run", "us/integr.", "steps", "RHS", "Jac", "max rel err");
    for (const Problem& p : problems) {
        for (const char* who : {"LSODE/", "CVODE/"}) {
            const std::string name = std::string(who) + p.name;
            const Entry& e = entries[name];
            std::printf("%-18s %12.1f %8ld %8ld %6ld %12.3e\n", name.c_str(), e.seconds * 1.0e6, e.stats.steps,
                        e.stats.rhs, e.stats.jacobians, e.error);
        }
        const Entry& o = entries[std::string("LSODE/") + p.name];
        const Entry& c = entries[std::string("CVODE/") + p.name];
        if (c.seconds > 0.0 && c.stats.steps > 0)
            std::printf("%-18s time %.2f  steps %.2f  RHS %.2f  (ours/CVODE)\n", p.name, o.seconds / c.seconds,
                        static_cast<double>(o.stats.steps) / c.stats.steps,
                        static_cast<double>(o.stats.rhs) / c.stats.rhs);
    }
    benchmark::Shutdown();
    return 0;
}
