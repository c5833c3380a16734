// The QURN1 build on two calculations, run in-process through the run driver
// as the program would run them: a six-hour blacklight chamber run and a
// 24-hour run under the sun. Reports time per calculation and the solver's
// steps and iteration-matrix formations from the listing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "QURN1.h"
#include "boxmodel/run/intmain.h"

namespace {

const char* const kChamber =
    "Blacklight chamber run, propene - NOx, six hours (QURN1)\nMODEL QURN1\nNOSHOWT\n.\n.SD-BLKLT\nP(1) 0.40\n"
    ".T0 0.0\n.TEND 360.0\n.DPR 15.0\n.DIL 1.67E-4\nNO 0.25\nNO2 0.10\nPRPE 0.50\nHCHO 0.01\n.INT\n";

const char* const kSolar =
    "Outdoor-type run under the sun, 24 hours at 40 N (QURN1)\nMODEL QURN1\nSUN\nLAT 40.0\nDEC 23.2\nNOSHOWT\n.\n"
    ".TSTART 360.0\n.T0 0.0\n.TEND 1440.0\n.DPR 60.0\nROG 1.5\nNO 0.10\nNO2 0.05\nO3 0.03\nCO 0.50\n.INT\n";

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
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
        std::ofstream(dir_ / "MODELING.PRM") << "MOD=\n";
        std::filesystem::current_path(dir_);
    }
    ~RunDir() {
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path old_, dir_;
};

void run_calculation(benchmark::State& state, const char* input) {
    RunDir dir;
    std::ofstream("BENCH.INT") << input;
    char prog[] = "QURN1";
    char name[] = "BENCH";
    char* argv[] = {prog, name, nullptr};
    const platform::FixedString<16> program("QURN1");
    int status = 0;
    for (auto _ : state) status = boxmodel::INTMAIN(program, mech_QURN1::ROUTINES, 2, argv);
    // " INTEGRATION COMPLETE:    39 INVERSIONS, AND    178 STEPS"
    const std::string listing = slurp("BENCH.OUT");
    const auto at = listing.find("INTEGRATION COMPLETE:");
    double jacobians = 0.0, steps = 0.0;
    std::string w1, w2;
    std::istringstream in(at == std::string::npos ? std::string() : listing.substr(at + 21));
    if (status != 0 || slurp("STATUS.TMP").rfind("INT OK", 0) != 0 || !(in >> jacobians >> w1 >> w2 >> steps)) {
        state.SkipWithError("the calculation did not complete");
        return;
    }
    state.counters["steps"] = steps;
    state.counters["jacobians"] = jacobians;
}

void BM_Qurn1ChamberSixHours(benchmark::State& state) { run_calculation(state, kChamber); }
void BM_Qurn1SolarDay(benchmark::State& state) { run_calculation(state, kSolar); }

BENCHMARK(BM_Qurn1ChamberSixHours)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Qurn1SolarDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
