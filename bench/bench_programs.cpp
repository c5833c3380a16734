// The README's sample runs as a user runs them: each program started as a
// process in a directory holding the samples and the model files, its console
// into a file, waited for. Prints milliseconds per run. Files a run leaves
// (listings, stored calculations, logs) are removed between runs, outside the
// timing, so every run starts from the same directory.
//   --bin=<dir>      the programs and model files to time (default: this build's)
//   --against=<dir>  programs to compare with (another build): both run in
//                    every repeat, in alternating order, and the table gives
//                    the median of the paired ratios
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/run_times_reporter.h"
#include "bench/work_precision.h"
#include "platform/process.h"

namespace {

namespace fs = std::filesystem;

struct Sample {
    const char* program;
    const char* input;
    const char* parameters;  // or nullptr
};

const Sample kSamples[] = {
    {"QURN1", "DARKTIT", nullptr}, {"QURN1", "SOLAR24", nullptr},  {"QURN", "CONTIN", nullptr},
    {"QURN", "FITO3", "FIT"},      {"VESTORA", "VESTDARK", nullptr}, {"QURN", "CHAMB6H", nullptr},
};

std::string label(const Sample& s) {
    return std::string(s.program) + " " + s.input + (s.parameters ? std::string(" ") + s.parameters : "");
}

// The samples and model files in a directory of their own, whose MODELING.PRM
// names it as the directory of the model files.
class SampleDir {
public:
    explicit SampleDir(const std::string& bin) : bin_(bin) {
        char tmpl[] = "/tmp/bench_programs_XXXXXX";
        if (::mkdtemp(tmpl) == nullptr) throw std::runtime_error("mkdtemp");
        dir_ = tmpl;
        for (const auto& e : fs::directory_iterator(BOX_SAMPLES))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir_ / e.path().filename());
        for (const auto& e : fs::directory_iterator(bin_))
            if (e.path().extension() == ".MOD") fs::copy_file(e.path(), dir_ / e.path().filename());
        name_model_directory(dir_ / "MODELING.PRM");
        for (const auto& e : fs::directory_iterator(dir_)) kept_.insert(e.path().filename().string());
    }
    ~SampleDir() {
        std::error_code ec;
        fs::current_path("/", ec);
        fs::remove_all(dir_, ec);
    }
    SampleDir(const SampleDir&) = delete;
    SampleDir& operator=(const SampleDir&) = delete;

    // Exit status of the sample's program, run in the directory.
    int run(const Sample& s) const {
        fs::current_path(dir_);
        std::vector<std::string> args = {bin_ + "/" + s.program, s.input};
        if (s.parameters) args.emplace_back(s.parameters);
        return platform::run_child(args, {"", "CONSOLE.TXT", "CONSOLE.TXT"});
    }
    // Back to the samples alone.
    void clean() const {
        for (const auto& e : fs::directory_iterator(dir_))
            if (!kept_.count(e.path().filename().string())) fs::remove(e.path());
    }

private:
    std::string bin_;
    fs::path dir_;
    std::set<std::string> kept_;

    // MOD= blank: the model files are in the current directory.
    static void name_model_directory(const fs::path& prm) {
        std::ifstream in(prm, std::ios::binary);
        std::string text, line;
        while (std::getline(in, line)) text += line.rfind("MOD=", 0) == 0 ? std::string("MOD=\r\n") : line + "\n";
        in.close();
        std::ofstream(prm, std::ios::binary | std::ios::trunc) << text;
    }
};

// The value of `--<option>=` taken out of argv, absolute; `fallback` without it.
std::string directory_option(int& argc, char** argv, const std::string& option, const std::string& fallback) {
    std::string dir = fallback;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], option.c_str(), option.size()) == 0)
            dir = fs::absolute(argv[i] + option.size()).string();
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return dir;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string bin = directory_option(argc, argv, "--bin=", BOX_BIN);
    const std::string against = directory_option(argc, argv, "--against=", "");
    benchmark::Initialize(&argc, argv);
    SampleDir dir(bin);
    std::unique_ptr<SampleDir> other = against.empty() ? nullptr : std::make_unique<SampleDir>(against);
    std::vector<bench::PairedTimer> timers(std::size(kSamples), bench::PairedTimer(bench::PairedTimer::Clock::wall));
    bool failed = false;
    for (std::size_t k = 0; k < std::size(kSamples); ++k) {
        const Sample& s = kSamples[k];
        if (dir.run(s) != 0 || (other && other->run(s) != 0)) {
            std::fprintf(stderr, "%s: the run did not complete (status file and CONSOLE.TXT)\n", label(s).c_str());
            failed = true;
            continue;
        }
        dir.clean();
        if (other) other->clean();
        benchmark::RegisterBenchmark(label(s).c_str(), [&, k](benchmark::State& st) {
            const Sample& sample = kSamples[k];
            for (auto _ : st) {
                bool ok = true;
                if (other)
                    timers[k].repeat([&] { ok = dir.run(sample) == 0 && ok; },
                                     [&] { ok = other->run(sample) == 0 && ok; });
                else
                    ok = dir.run(sample) == 0;
                st.PauseTiming();
                dir.clean();
                if (other) other->clean();
                st.ResumeTiming();
                if (!ok) {
                    failed = true;
                    st.SkipWithError("the run did not complete");
                    break;
                }
            }
        })->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    bench::RunTimes times;
    bench::RunTimesReporter reporter(times, bench::RunTimesReporter::Time::wall);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nsample runs as processes, programs of %s\n", bin.c_str());
    if (other) {
        std::printf("against the programs of %s (interleaved; ratio: median of paired ratios)\n", against.c_str());
        std::printf("%-24s %10s %10s %8s\n", "run", "ms/run", "against", "ratio");
    } else {
        std::printf("%-24s %10s\n", "run", "ms/run");
    }
    for (std::size_t k = 0; k < std::size(kSamples); ++k) {
        const std::string name = label(kSamples[k]);
        if (other && timers[k].repeats() > 0)
            std::printf("%-24s %10.2f %10.2f %8.3f\n", name.c_str(), timers[k].ours_seconds() * 1e3,
                        timers[k].peer_seconds() * 1e3, timers[k].ratio());
        else if (!other && times.seconds(name + "/real_time") > 0)
            std::printf("%-24s %10.2f\n", name.c_str(), times.seconds(name + "/real_time") * 1e3);
    }
    benchmark::Shutdown();
    return failed ? 1 : 0;
}
