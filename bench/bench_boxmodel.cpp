// The QURN1 build on its sample calculations, in-process:
//  - a six-hour blacklight chamber run and a 24-hour run under the sun, as
//    the program runs them (input, listing), with the solver's steps,
//    derivative evaluations and iteration-matrix formations;
//  - the same calculations integrated from their prepared start (model
//    loaded, block read) by INT, and their right-hand side integrated by
//    SUNDIALS CVODE (BDF, dense, difference-quotient Jacobian, double
//    precision), as a work-precision table: both at rtol (EPS) 1e-2 to 1e-6
//    with atol EPS*CMIN, timed interleaved, measured against CVODE at rtol
//    1e-10 (the right-hand side is single precision: that reference is good
//    to about 1e-6); also written as CSV (--csv=<file>, default
//    bench_boxmodel.csv next to the program) for scripts/wp-diagram.sh;
//  - a fit of two rate constants over three dark runs with synthetic data,
//    time per iteration.
#include <benchmark/benchmark.h>
#include <cvode/cvode.h>
#include <nvector/nvector_serial.h>
#include <sunlinsol/sunlinsol_dense.h>
#include <sunmatrix/sunmatrix_dense.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "QURN1.h"
#include "bench/bench_args.h"
#include "bench/run_times_reporter.h"
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/int.h"
#include "boxmodel/fitting/opt.h"
#include "boxmodel/run/intini.h"
#include "boxmodel/run/listing.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/rdvco.h"
#include "boxmodel/run/run_loop.h"
#include "boxmodel/run/run_steps.h"
#include "boxmodel/run/storec.h"
#include "platform/console.h"
#include "platform/program.h"
#include "platform/string_records.h"
#include "textinput/helpers_time.h"

namespace {

using boxmodel::BoxState;
using platform::Span1;

const char* const kChamber =
    "Blacklight chamber run, propene - NOx, six hours (QURN1)\nMODEL QURN1\nNOSHOWT\n.\n.SD-BLKLT\nP(1) 0.40\n"
    ".T0 0.0\n.TEND 360.0\n.DPR 15.0\n.DIL 1.67E-4\nNO 0.25\nNO2 0.10\nPRPE 0.50\nHCHO 0.01\n.INT\n";

const char* const kSolar =
    "Outdoor-type run under the sun, 24 hours at 40 N (QURN1)\nMODEL QURN1\nSUN\nLAT 40.0\nDEC 23.2\nNOSHOWT\n.\n"
    ".TSTART 360.0\n.T0 0.0\n.TEND 1440.0\n.DPR 60.0\nROG 1.5\nNO 0.10\nNO2 0.05\nO3 0.03\nCO 0.50\n.INT\n";

// ---- the program in-process -------------------------------------------------

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& text) {
    std::ofstream f(path, std::ios::binary);
    f << text;
}

// A directory with the sample spectra and the model file, current while it lives.
class RunDir {
public:
    RunDir() : old_(std::filesystem::current_path()) {
        char tmpl[] = "/tmp/bench_boxmodel_XXXXXX";
        if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
        dir_ = tmpl;
        for (const auto& e : std::filesystem::directory_iterator(BOX_SAMPLES))
            if (e.is_regular_file()) std::filesystem::copy_file(e.path(), dir_ / e.path().filename());
        std::filesystem::copy_file(BOX_BIN "/QURN1.MOD", dir_ / "QURN1.MOD");
        write_file((dir_ / "MODELING.PRM").string(), "MOD=\n");
        std::filesystem::current_path(dir_);
    }
    ~RunDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    RunDir(const RunDir&) = delete;
    RunDir& operator=(const RunDir&) = delete;

private:
    std::filesystem::path old_, dir_;
};

struct Counts {
    long steps = 0, rhs = 0, jacobians = 0, factorisations = 0;
};

// The solver's counts after INT; every iteration matrix is formed anew and factored.
Counts solver_counts(const BoxState& s) { return {s.solver.NST, s.solver.NFE, s.solver.NJE, s.solver.NJE}; }

// The blocks of a state without its connections (console, files, routines).
void copy_blocks(BoxState& to, const BoxState& from) {
    to.model = from.model;
    to.rates = from.rates;
    to.defaults = from.defaults;
    to.names = from.names;
    to.run = from.run;
    to.files = from.files;
    to.solver = from.solver;
    to.irates = from.irates;
    to.restore = from.restore;
    to.fit = from.fit;
    to.fitlog = from.fitlog;
    to.fitwork = from.fitwork;
    to.spectrum = from.spectrum;
    to.sun = from.sun;
    to.integ = from.integ;
}

// The build's routines for the run loop; INT keeps the state it starts from
// (when asked) and the solver's counts it ends with.
struct BenchSteps final : boxmodel::RunSteps {
    bool keep_starts = false;
    std::vector<std::unique_ptr<BoxState>> starts;
    std::vector<Counts> counts;

    void RDCKC(BoxState& s) override { boxmodel::RDCKC(s); }
    void STOREC(BoxState& s) override { boxmodel::STOREC(s); }
    void RDVCO(BoxState& s) override { boxmodel::RDVCO(s); }
    void INTPRP(BoxState& s) override { boxmodel::INTPRP(s); }
    void INT(BoxState& s) override {
        if (keep_starts) copy_blocks(*starts.emplace_back(std::make_unique<BoxState>()), s);
        boxmodel::INT(s);
        counts.push_back(solver_counts(s));
    }
    void OPTINI(BoxState& s) override { boxmodel::OPTINI(s); }
    void INTOPT(BoxState& s) override { boxmodel::INTOPT(s); }
    void PLOT(BoxState& s) override { boxmodel::PLOT(s); }
    void OPTEND(BoxState& s, platform::RecordSink& status) override { boxmodel::OPTEND(s, status); }
};

struct BuildHooks final : boxmodel::IntegrationHooks {
    void PRNTC(BoxState& s) override { boxmodel::PRNTC(s); }
    void OPTSAV(BoxState& s) override { boxmodel::OPTSAV(s); }
    void OPTSV1(BoxState& s) override { boxmodel::OPTSV1(s); }
};

struct ProgramRun {
    int status = -1;
    int iterations = 0;  // of a fit
    BenchSteps steps;
};

// "QURN1 <name>" as its main runs it, with the console kept off the terminal.
void run_qurn1(const std::string& name, ProgramRun& out) {
    char prog[] = "QURN1";
    std::string word = name;
    char* argv[] = {prog, word.data(), nullptr};
    BuildHooks hooks;
    out.status = platform::run_program(2, argv, [&](platform::ProgramEnv& env) {
        std::ostringstream con_out, con_err;
        std::istringstream con_in;
        platform::Console console(con_out, con_in, con_err);
        auto state = std::make_unique<BoxState>();
        BoxState& s = *state;
        s.files.PRGNAM = "QURN1";
        s.io.console = &console;
        s.io.clock = &env.clock;
        s.io.mech = &mech_QURN1::ROUTINES;
        s.io.hooks = &hooks;
        s.driver.steps = &out.steps;
        s.driver.command_tail = env.command_tail;
        s.driver.clock_at_start = textinput::SECNDS(env.clock, 0.0f);
        boxmodel::INTINI(s);
        boxmodel::run_model_input(s);
        out.iterations = s.fit.ITER;
        return 0;
    });
}

bool run_completed(const ProgramRun& r) {
    return r.status == 0 && slurp("STATUS.TMP").rfind("INT OK", 0) == 0 && !r.steps.counts.empty();
}

// ---- one calculation from its prepared start --------------------------------

// Active species at each output time.
struct Trajectory {
    std::vector<double> times;
    std::vector<std::vector<double>> values;
};

// Output-time hook of INT on a prepared state: keeps the active species.
struct Recorder final : boxmodel::IntegrationHooks {
    Trajectory* keep = nullptr;
    void PRNTC(BoxState& s) override {
        if (!keep) return;
        const auto& m = s.model;
        keep->times.push_back(s.run.T);
        auto& v = keep->values.emplace_back(s.solver.NEQ);
        for (int i = 0; i < s.solver.NEQ; ++i) v[i] = m.C(m.IFACT + i);
    }
    void OPTSAV(BoxState&) override {}
    void OPTSV1(BoxState&) override {}
};

// A working state connected to a quiet console and listing, reloaded from
// the prepared start for every integration.
struct Workbench {
    const BoxState& start;
    std::ostringstream con_out, con_err;
    std::istringstream con_in;
    platform::Console console{con_out, con_in, con_err};
    platform::StringSink listing;
    Recorder recorder;
    std::unique_ptr<BoxState> work = std::make_unique<BoxState>();

    explicit Workbench(const BoxState& prepared) : start(prepared) {
        work->io.console = &console;
        work->io.listing = &listing;
        work->io.mech = &mech_QURN1::ROUTINES;
        work->io.hooks = &recorder;
    }
    void reload() {
        copy_blocks(*work, start);
        listing.clear();
    }
    // INT from the start, at the run's EPS or the one given; false when the solver failed.
    bool integrate(Trajectory* keep, Counts* counts, std::optional<float> eps = std::nullopt) {
        reload();
        if (eps) work->run.EPS = *eps;
        recorder.keep = keep;
        boxmodel::INT(*work);
        recorder.keep = nullptr;
        if (counts) *counts = solver_counts(*work);
        return !work->run.LABORT;
    }
};

// ---- CVODE on the same right-hand side --------------------------------------

// The right-hand side is DIFFUN, which works in single precision: the double
// values go to the species array and the derivatives come back. CVODE runs
// with the traps held off (its loose-tolerance trials reach states where the
// mechanism's steady-state expressions divide by zero); a derivative that is
// not finite then is a recoverable failure: CVODE retries with a smaller step.
bool box_derivatives(BoxState& s, double t, const double* y, double* ydot) {
    auto& m = s.model;
    const int n = s.solver.NEQ;
    for (int i = 0; i < n; ++i) m.C(m.IFACT + i) = static_cast<float>(y[i]);
    float fdot[boxmodel::SolverBlock::MAXNEQ];
    boxmodel::DIFFUN(s, static_cast<float>(t), Span1<float>(fdot, n));
    bool finite = true;
    for (int i = 0; i < n; ++i) {
        ydot[i] = fdot[i];
        finite = finite && std::isfinite(fdot[i]);
    }
    return finite;
}

// CVODE's messages stay off the tables: a failed integration shows there.
void quiet(int, const char*, const char*, char*, void*) {}

struct CvodeRun {
    Workbench bench;
    int n;
    long jacobian_rhs = 0;  // evaluations of the difference-quotient Jacobian
    SUNContext ctx = nullptr;
    N_Vector y = nullptr, ewt = nullptr;
    SUNMatrix A = nullptr;
    SUNLinearSolver LS = nullptr;
    void* mem = nullptr;

    static int rhs(sunrealtype t, N_Vector y, N_Vector ydot, void* user) {
        return box_derivatives(*static_cast<CvodeRun*>(user)->bench.work, t, N_VGetArrayPointer(y),
                               N_VGetArrayPointer(ydot))
                   ? 0
                   : 1;
    }

    // The difference-quotient Jacobian column by column, as CVODE's own, but
    // with increments of the square root of the single-precision unit
    // roundoff: CVODE's double-precision increments vanish when the values
    // are rounded to single precision, and its columns come out zero or noise.
    static int jacobian(sunrealtype t, N_Vector y, N_Vector fy, SUNMatrix J, void* user, N_Vector tmp1, N_Vector,
                        N_Vector) {
        static const double srur = std::sqrt(static_cast<double>(std::numeric_limits<float>::epsilon()));
        CvodeRun& r = *static_cast<CvodeRun*>(user);
        CVodeGetErrWeights(r.mem, r.ewt);
        double* yv = N_VGetArrayPointer(y);
        const double* f0 = N_VGetArrayPointer(fy);
        const double* f1 = N_VGetArrayPointer(tmp1);
        const double* w = N_VGetArrayPointer(r.ewt);
        for (int j = 0; j < r.n; ++j) {
            const double yj = yv[j];
            const double inc = srur * std::max(std::fabs(yj), 1.0 / w[j]);
            const float below = static_cast<float>(yj);
            const float above = static_cast<float>(yj + inc);
            yv[j] = above;
            const bool finite = box_derivatives(*r.bench.work, t, yv, N_VGetArrayPointer(tmp1));
            ++r.jacobian_rhs;
            yv[j] = yj;
            const double step = static_cast<double>(above) - static_cast<double>(below);
            double* col = SM_COLUMN_D(J, j);
            for (int i = 0; i < r.n; ++i) col[i] = (f1[i] - f0[i]) / step;
            if (!finite) return 1;
        }
        return 0;
    }

    explicit CvodeRun(const BoxState& prepared) : bench(prepared), n(prepared.solver.NEQ) {
        SUNContext_Create(nullptr, &ctx);
        y = N_VNew_Serial(n, ctx);
        ewt = N_VNew_Serial(n, ctx);
        N_VConst(0.0, y);
        mem = CVodeCreate(CV_BDF, ctx);
        CVodeInit(mem, rhs, 0.0, y);
        CVodeSetUserData(mem, this);
        A = SUNDenseMatrix(n, n, ctx);
        LS = SUNLinSol_Dense(y, A, ctx);
        CVodeSetLinearSolver(mem, LS, A);
        CVodeSetJacFn(mem, jacobian);
        CVodeSetMaxNumSteps(mem, 100000);  // a failing trial ends in bounded time
        CVodeSetMaxHnilWarns(mem, -1);
        CVodeSetErrHandlerFn(mem, quiet, nullptr);
    }
    ~CvodeRun() {
        CVodeFree(&mem);
        SUNLinSolFree(LS);
        SUNMatDestroy(A);
        N_VDestroy(ewt);
        N_VDestroy(y);
        SUNContext_Free(&ctx);
    }
    CvodeRun(const CvodeRun&) = delete;
    CvodeRun& operator=(const CvodeRun&) = delete;

    // From T0 to each of the times (the first is T0 itself), as INT starts:
    // the coefficients at T0 and no time-dependent input taken yet.
    bool integrate(double rtol, double atol, const std::vector<double>& times, Trajectory* keep, Counts* counts) {
        const platform::FloatTrapPause untrapped;
        bench.reload();
        BoxState& s = *bench.work;
        boxmodel::KCONST(s);
        s.run.TLASTD = s.run.TEND + s.run.DPRN;
        double* v = N_VGetArrayPointer(y);
        for (int i = 0; i < n; ++i) v[i] = s.model.C(s.model.IFACT + i);
        CVodeReInit(mem, s.run.T0, y);
        CVodeSStolerances(mem, rtol, atol);
        CVodeSetStopTime(mem, s.run.TEND);
        jacobian_rhs = 0;
        if (keep) {
            keep->times.assign(1, s.run.T0);
            keep->values.assign(1, std::vector<double>(v, v + n));
        }
        sunrealtype t = s.run.T0;
        for (std::size_t k = 1; k < times.size(); ++k) {
            if (CVode(mem, times[k], y, &t, CV_NORMAL) < 0) return false;
            if (keep) {
                keep->times.push_back(t);
                keep->values.emplace_back(v, v + n);
            }
        }
        if (counts) {
            long nst = 0, nfe = 0, nje = 0, nsetups = 0;
            CVodeGetNumSteps(mem, &nst);
            CVodeGetNumRhsEvals(mem, &nfe);
            CVodeGetNumJacEvals(mem, &nje);
            CVodeGetNumLinSolvSetups(mem, &nsetups);
            // Jacobian columns counted as in ours; CVODE refactors with an old Jacobian too.
            *counts = {nst, nfe + jacobian_rhs, nje, nsetups};
        }
        return true;
    }
};

// Largest relative deviation from the reference over the output times and
// the species above `floor` there.
double max_relative_error(const Trajectory& got, const Trajectory& ref, double floor) {
    double worst = 0.0;
    for (std::size_t k = 0; k < ref.values.size() && k < got.values.size(); ++k)
        for (std::size_t i = 0; i < ref.values[k].size(); ++i) {
            const double r = ref.values[k][i];
            if (std::fabs(r) > floor) worst = std::max(worst, std::fabs(got.values[k][i] - r) / std::fabs(r));
        }
    return worst;
}

// ---- the fit -----------------------------------------------------------------

// Three dark runs: a fast O3 + NO titration, O3 + NO2 with O3 in excess, and
// a mixed one; the constants of O3 + NO (K(7)) and O3 + NO2 (K(8)) are fitted.
struct DarkRun {
    const char* label;
    const char* setup;                   // value lines, ".TEND" and ".DPR" (the data times)
    std::vector<const char*> observed;  // measured species (NO is gone in O3 excess)
};
const DarkRun kDarkRuns[] = {
    {"TITR", "NO 0.010\nO3 0.012\nNO2 0.002\n.TEND 30.0\n.DPR 2.0\n", {"O3", "NO", "NO2"}},
    {"O3NO2", "O3 0.50\nNO2 0.10\n.TEND 120.0\n.DPR 10.0\n", {"O3", "NO2"}},
    {"MIXED", "O3 0.30\nNO 0.02\nNO2 0.05\n.TEND 120.0\n.DPR 10.0\n", {"O3", "NO2"}},
};
struct FitParameter {
    const char* name;
    double truth, start;
};
const FitParameter kFitted[] = {{"K(7)", 25.0, 40.0}, {"K(8)", 0.050, 0.030}};

// Value lines of the parameters at the truth, or their fit-definition lines
// (name and start value in 16-column slots).
std::string parameter_lines(bool definition) {
    std::string text;
    char line[64];
    for (const FitParameter& p : kFitted) {
        std::snprintf(line, sizeof line, definition ? "%-16s%-16.4G\n" : "%s %.6G\n", p.name,
                      definition ? p.start : p.truth);
        text += line;
    }
    return text;
}

// The fitted values from the status file's (A8,E12.4) lines, in parameter order.
std::vector<double> fitted_values(const std::string& status) {
    std::vector<double> values;
    std::istringstream in(status);
    std::string line;
    std::getline(in, line);  // "OPT OK", NPAR, CHISQR
    while (std::getline(in, line) && line.size() >= 20) values.push_back(std::atof(line.substr(8, 12).c_str()));
    return values;
}

int species_number(const BoxState& s, const char* name) {
    for (int i = 1; i <= s.model.NSPEC; ++i)
        if (s.names.SPNAM(i).trimmed() == name) return i;
    return 0;
}

// The fit input, its data computed with the true constants; empty when the
// synthetic runs failed.
std::string fit_input() {
    std::string synth = "Synthetic dark runs with known K(7) and K(8) (QURN1)\nMODEL QURN1\nNOSHOWT\n.\n";
    for (const DarkRun& r : kDarkRuns) synth += parameter_lines(false) + r.setup + ".INT\n";
    write_file("SYNTH.INT", synth);
    ProgramRun prep;
    prep.steps.keep_starts = true;
    run_qurn1("SYNTH", prep);
    if (!run_completed(prep) || prep.steps.starts.size() != std::size(kDarkRuns)) return {};

    std::ostringstream t;
    t << "OPT FIT OF K(7) AND K(8)\nO3 + NO and O3 + NO2 from three dark runs (QURN1)\nMODEL QURN1\nNOSHOWT\n.\n"
      << parameter_lines(true) << "*MAXITR         20\n\n";
    for (std::size_t r = 0; r < std::size(kDarkRuns); ++r) {
        Workbench bench(*prep.steps.starts[r]);
        Trajectory run;
        if (!bench.integrate(&run, nullptr)) return {};
        const BoxState& s = *bench.work;
        t << kDarkRuns[r].label << "\n";
        for (const char* name : kDarkRuns[r].observed) {
            const int i = species_number(s, name) - s.model.IFACT;
            if (i < 0 || i >= s.solver.NEQ) return {};
            // 1 % uncertainty with a floor of 1E-5 ppm.
            t << name << "\n" << run.times.size() - 1 << " 0.01 1.0E-5\n";
            for (std::size_t k = 1; k < run.times.size(); ++k) t << run.times[k] << " ";
            t << "\n";
            char v[32];
            for (std::size_t k = 1; k < run.times.size(); ++k) {
                std::snprintf(v, sizeof v, "%.5g ", run.values[k][i]);
                t << v;
            }
            t << "\n";
        }
        t << "\n" << kDarkRuns[r].setup << (r + 1 < std::size(kDarkRuns) ? "\n" : "*END\n");
    }
    t << ".END\n";
    return t.str();
}

// ---- benchmarks and the tables -----------------------------------------------

constexpr double REF_RTOL = 1.0e-10;

struct Calculation {
    const char* name;
    const char* file;  // input name (the samples of the same name are QURN's)
    const char* input;
    ProgramRun program;
    std::unique_ptr<Workbench> ours;
    std::unique_ptr<CvodeRun> cvode;
    std::vector<double> times;
    double eps = 0, floor = 0;  // the run's EPS and CMIN
    bench::WorkPrecision table;
    std::vector<bench::PairedTimer> timers;
    bool ok = false;
};

// The calculation's program run, its prepared start, and both integrations at
// every tolerance with their errors against the tight reference.
bool prepare(Calculation& c) {
    write_file(std::string(c.file) + ".INT", c.input);
    c.program.steps.keep_starts = true;
    run_qurn1(c.file, c.program);
    if (!run_completed(c.program) || c.program.steps.starts.size() != 1) return false;
    const BoxState& start = *c.program.steps.starts[0];
    c.eps = start.run.EPS;
    c.floor = start.run.CMIN;
    c.ours = std::make_unique<Workbench>(start);
    Trajectory at_eps;
    if (!c.ours->integrate(&at_eps, nullptr)) return false;
    c.times = at_eps.times;
    c.cvode = std::make_unique<CvodeRun>(start);
    Trajectory ref;
    {
        CvodeRun tight(start);
        if (!tight.integrate(REF_RTOL, REF_RTOL * c.floor, c.times, &ref, nullptr)) return false;
    }
    c.table.problem = std::string("QURN1/") + c.name;
    c.table.peer_label = BOX_PEER_LABEL;
    for (double rtol : bench::kRtols) {
        const double atol = rtol * c.floor;
        Trajectory ours, theirs;
        Counts oc, tc;
        const bool o_ok = c.ours->integrate(&ours, &oc, static_cast<float>(rtol)) && ours.times == c.times;
        const bool t_ok = c.cvode->integrate(rtol, atol, c.times, &theirs, &tc);
        c.table.ours.push_back(bench::work_point(rtol, atol, o_ok, o_ok ? max_relative_error(ours, ref, c.floor) : 0.0, oc));
        c.table.peer.push_back(
            bench::work_point(rtol, atol, t_ok, t_ok ? max_relative_error(theirs, ref, c.floor) : 0.0, tc));
    }
    c.timers.resize(c.table.ours.size());
    c.table.paired_ratio.assign(c.table.ours.size(), 0.0);
    return true;
}

// Each iteration integrates with both solvers, in turn; a side that failed
// at that tolerance is left out.
void register_pairs(Calculation& c) {
    for (std::size_t k = 0; k < c.timers.size(); ++k) {
        char name[64];
        std::snprintf(name, sizeof name, "%s/rtol:%.0e", c.table.problem.c_str(), bench::kRtols[k]);
        benchmark::RegisterBenchmark(name, [&c, k](benchmark::State& st) {
            const double rtol = bench::kRtols[k];
            const bool o_ok = c.table.ours[k].ok, t_ok = c.table.peer[k].ok;
            for (auto _ : st)
                c.timers[k].repeat(
                    [&] {
                        if (o_ok) benchmark::DoNotOptimize(c.ours->integrate(nullptr, nullptr, static_cast<float>(rtol)));
                    },
                    [&] {
                        if (t_ok) benchmark::DoNotOptimize(c.cvode->integrate(rtol, rtol * c.floor, c.times, nullptr, nullptr));
                    });
            st.counters["ours_ms"] = c.timers[k].ours_seconds() * 1e3;
            st.counters["peer_ms"] = c.timers[k].peer_seconds() * 1e3;
            st.counters["ratio"] = c.timers[k].ratio();
        })->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string csv = bench::csv_path(argc, argv, "bench_boxmodel");
    benchmark::Initialize(&argc, argv);
    // The program's arithmetic (traps, flush-to-zero) for every run here, ours and CVODE's alike.
    platform::enable_float_traps();
    RunDir dir;
    std::vector<Calculation> calcs(2);
    calcs[0].name = "CHAMB6H";
    calcs[0].file = "QCHAMB";
    calcs[0].input = kChamber;
    calcs[1].name = "SOLAR24";
    calcs[1].file = "QSOLAR";
    calcs[1].input = kSolar;
    bool failed = false;

    for (Calculation& c : calcs) {
        c.ok = prepare(c);
        if (!c.ok) {
            std::fprintf(stderr, "%s: the calculation did not complete\n", c.name);
            failed = true;
            continue;
        }
        Calculation* p = &c;
        benchmark::RegisterBenchmark((std::string("QURN1/") + c.name + "/program").c_str(), [p](benchmark::State& st) {
            for (auto _ : st) {
                ProgramRun r;
                run_qurn1(p->file, r);
                if (r.status != 0) {
                    p->ok = false;
                    st.SkipWithError("the calculation did not complete");
                }
            }
        })->Unit(benchmark::kMillisecond);
        register_pairs(c);
    }

    const std::string fit = fit_input();
    int fit_iterations = 0, fit_passes = 0;
    bool fit_failed = false;
    std::string fit_status;
    if (fit.empty()) {
        std::fprintf(stderr, "fit: the synthetic runs did not complete\n");
        failed = true;
    } else {
        write_file("FITK78.INT", fit);
        benchmark::RegisterBenchmark("QURN1/FIT-K7-K8/fit", [&](benchmark::State& st) {
            for (auto _ : st) {
                ProgramRun r;
                run_qurn1("FITK78", r);
                fit_iterations = r.iterations;
                fit_passes = static_cast<int>(r.steps.counts.size() / std::size(kDarkRuns));
                fit_status = slurp("STATUS.TMP");
                if (r.status != 0 || fit_status.rfind("OPT OK", 0) != 0 || fit_iterations == 0) {
                    fit_failed = true;
                    st.SkipWithError("the fit did not complete");
                }
            }
        })->Unit(benchmark::kMillisecond);
    }

    bench::RunTimes seconds;
    bench::RunTimesReporter reporter(seconds, bench::RunTimesReporter::Time::cpu);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nQURN1 in-process (input, INT, listing) at the calculation's own EPS and CMIN; CPU time\n");
    std::printf("%-10s %10s %8s %8s %6s %8s %8s\n", "calc", "ms/calc", "steps", "RHS", "Jac", "EPS", "CMIN");
    for (const Calculation& c : calcs) {
        if (!c.ok) continue;
        const Counts& pc = c.program.steps.counts.front();
        std::printf("%-10s %10.2f %8ld %8ld %6ld %8.0e %8.0e\n", c.name,
                    seconds.seconds(std::string("QURN1/") + c.name + "/program") * 1e3, pc.steps, pc.rhs, pc.jacobians,
                    c.eps, c.floor);
    }
    std::printf("\nours = INT (single precision); peer = %s,\n"
                "BDF, dense, DQ Jacobian, double, same RHS; atol = rtol*CMIN; error: max relative deviation from\n"
                "CVODE at rtol %.0e over the active species above CMIN at the output times; times: medians of\n"
                "interleaved runs (CPU); equal: ours/peer at the same rtol (median of paired ratios); matched: ours/peer\n"
                "at ours' error (the peer's time interpolated log-log between its tolerances, '-' outside its range)\n",
                BOX_PEER_LABEL, REF_RTOL);
    std::vector<bench::WorkPrecision> tables;
    for (Calculation& c : calcs) {
        if (!c.ok) continue;
        c.table.take_times(c.timers);
        bench::print_table(stdout, c.table);
        tables.push_back(c.table);
    }
    if (bench::write_csv(csv, tables))
        std::printf("\nwork-precision table written to %s\n", csv.c_str());
    else
        failed = true;

    if (fit_iterations > 0) {
        const double ms = seconds.seconds("QURN1/FIT-K7-K8/fit") * 1e3;
        std::printf("\nfit of %zu rate constants over %zu dark runs (synthetic data from the true values)\n",
                    std::size(kFitted), std::size(kDarkRuns));
        std::printf("%-10s %10s %8s %10s %12s\n", "fit", "iterations", "passes", "ms/fit", "ms/iteration");
        std::printf("%-10s %10d %8d %10.2f %12.2f\n", "K7-K8", fit_iterations, fit_passes, ms, ms / fit_iterations);
        const std::vector<double> found = fitted_values(fit_status);
        std::printf("%-10s %12s %12s %12s\n", "parameter", "true", "start", "fitted");
        for (std::size_t k = 0; k < std::size(kFitted); ++k)
            std::printf("%-10s %12.4g %12.4g %12.4g\n", kFitted[k].name, kFitted[k].truth, kFitted[k].start,
                        k < found.size() ? found[k] : 0.0);
    }
    benchmark::Shutdown();
    // A calculation or fit that did not complete fails the smoke run too.
    for (const Calculation& c : calcs) failed = failed || !c.ok;
    return failed || fit_failed ? 1 : 0;
}
