// Field splitting of typical model-input lines: lines per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "textinput/fields.h"

namespace {

std::vector<std::string> model_lines() {
    const char* lines[] = {
        "NO2 = 0.5, O3 = 1.0E-3, HCHO = 2.5E-2",
        "TEMP 298.0 PRES 1.0 H2O 2.0E4 ! chamber conditions",
        "  'RUN 123 base case'  NOX  0.25  ISOP  0.5",
        "1.0 2.0 3.0 4.0 5.0 6.0 7.0 8.0 9.0 10.0 11.0 12.0",
        ".LBL1 EPA1234A  #5  #12  ,  ,  0.001",
    };
    std::vector<std::string> out;
    for (const char* l : lines) {
        std::string s(l);
        s.resize(80, ' ');  // blank-padded buffers, split at 80 columns
        out.push_back(s);
    }
    return out;
}

// One iteration splits one line, with the index running 0 to 4 and back to 0, so the rate averages
// over the mix of lines. The table is built once, outside the timed loop.
void BM_SplitModelLines(benchmark::State& state) {
    const std::vector<std::string> lines = model_lines();
    textinput::FieldTable t;
    std::size_t i = 0;
    for (auto _ : state) {
        // Set anew for each call, so every split starts from the full 80 columns whatever the call
        // does to its argument.
        int16_t l = 80;
        textinput::PARSE0(t, 26, lines[i], l);
        benchmark::DoNotOptimize(t.count);
        i = i + 1 == lines.size() ? 0 : i + 1;
    }
    // kIsRate divides by elapsed time; iterations equal lines here, which gives lines per second.
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitModelLines);

// Splitting and reading every field back as a real, as the input readers do.
void BM_SplitAndReadReals(benchmark::State& state) {
    const std::vector<std::string> lines = model_lines();
    textinput::FieldTable t;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& s = lines[i];
        int16_t l = 80;
        textinput::PARSE0(t, 26, s, l);
        float sum = 0.0f;
        // Fields are numbered from 1, so the bound includes t.count.
        for (int16_t k = 1; k <= t.count; ++k) {
            float x = 0.0f;
            bool err = false;
            // The err flag is not examined: words such as TEMP take the same call as numbers and
            // count in the time.
            textinput::PARSR2(t, k, x, 0.0f, err, s);
            sum += x;
        }
        // Keeps the sum observable, so the optimiser cannot discard the additions.
        benchmark::DoNotOptimize(sum);
        i = i + 1 == lines.size() ? 0 : i + 1;
    }
    state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitAndReadReals);

}  // namespace

BENCHMARK_MAIN();
