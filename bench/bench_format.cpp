// Formatted-record writing speed, reported as fields per second, and the
// engine against the C library's snprintf on the same values: (1P,G12.3)
// with "%12.3G", (1P,E12.3) with "%12.3E", one field per record into the
// same sink, the two sides interleaved; the ratio engine/snprintf is printed
// at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/work_precision.h"
#include "platform/format_writer.h"
#include "platform/string_records.h"

namespace {

// Layout and input values are prepared once, so the loop times formatting and delivery alone.
void BM_General10(benchmark::State& state) {
    static const platform::Layout kRow("(1P,10G12.3)");
    float v[10];
    // The factor 1e4 falls on i = 0, 3, 6 and 9, which spreads the magnitudes from about 0.0198 (i
    // = 1: 1.2345e-3 * 16) to about 1975 (i = 9: 12.345 * 160). A G edit picks its form by
    // magnitude, so one row exercises more than one form.
    for (int i = 0; i < 10; ++i) v[i] = 1.2345e-3f * static_cast<float>((i + 1) * (i + 7)) * (i % 3 == 0 ? 1e4f : 1.0f);
    platform::StringSink sink;
    std::string buffer;
    for (auto _ : state) {
        // Without the clear, the sink would gather another record on each iteration.
        sink.clear();
        platform::write_buffered(buffer, sink, kRow, platform::values(v, 10));
        benchmark::DoNotOptimize(sink.records().data());
    }
    state.counters["fields/s"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_General10);

void BM_CsvRow200(benchmark::State& state) {
    // The group count 500 is only an upper limit: the call supplies t for F7.1 and 200 values for
    // the groups.
    static const platform::Layout kRow("(F7.1,500(',',1P,E10.3))");
    float v[200];
    for (int i = 0; i < 200; ++i) v[i] = 3.7e-9f * static_cast<float>(i * i + 1);
    const float t = 125.5f;
    platform::StringSink sink;
    std::string buffer;
    for (auto _ : state) {
        sink.clear();
        platform::write_buffered(buffer, sink, kRow, t, platform::values(v, 200));
        benchmark::DoNotOptimize(sink.records().data());
    }
    // 201 fields per row: t and the 200 values. kIsRate divides the total by the elapsed time.
    state.counters["fields/s"] = benchmark::Counter(201.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CsvRow200);

// Counts what it is given, so that neither side pays for keeping records.
struct CountingSink final : platform::RecordSink {
    std::size_t chars = 0;
    void put_record(std::string_view r) override { chars += r.size(); }
};

// Concentrations, rates and counts of every size and sign a listing shows.
std::vector<float> listing_values() {
    std::vector<float> v;
    // 21 exponents times 5 mantissas give 105 values; the zero added below makes 106.
    for (int e = -30; e <= 30; e += 3)
        for (float m : {1.0f, 2.5f, 9.999f, 0.5f, -3.25f}) v.push_back(m * std::pow(10.0f, static_cast<float>(e)));
    v.push_back(0.0f);
    return v;
}

struct Versus {
    const char* layout;
    const char* printf_format;
    bench::PairedTimer timer;
};
// The timers live here, outside the benchmark function, because the library may call that function
// several times and main reads the accumulated medians afterwards.
Versus kVersus[] = {{"(1P,G12.3)", "%12.3G", {}}, {"(1P,E12.3)", "%12.3E", {}}};

void BM_EngineVersusSnprintf(benchmark::State& state, Versus* vs) {
    // Parsed before the loop, so the ratio compares formatting without the cost of parsing the
    // layout.
    const platform::Layout layout(vs->layout);
    const std::vector<float> values = listing_values();
    CountingSink sink;
    std::string buffer;
    char text[64];
    for (auto _ : state)
        vs->timer.repeat(
            [&] {
                for (float x : values) platform::write_buffered(buffer, sink, layout, x);
            },
            [&] {
                for (float x : values) {
                    const int n = std::snprintf(text, sizeof text, vs->printf_format, static_cast<double>(x));
                    // Goes through the same sink as the engine's records, so both sides carry the
                    // delivery cost.
                    sink.put_record(std::string_view(text, static_cast<std::size_t>(n)));
                }
            });
    benchmark::DoNotOptimize(sink.chars);
    state.counters["ratio"] = vs->timer.ratio();
}
BENCHMARK_CAPTURE(BM_EngineVersusSnprintf, G12_3, &kVersus[0]);
BENCHMARK_CAPTURE(BM_EngineVersusSnprintf, E12_3, &kVersus[1]);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n%-12s %-8s %14s %14s %8s\n", "layout", "printf", "engine ns/fld", "printf ns/fld", "ratio");
    // One timed repeat writes the whole list, so times are divided by its size: 10.6 us over 106
    // values is 100 ns per field.
    const double n = static_cast<double>(listing_values().size());
    for (const Versus& vs : kVersus)
        if (vs.timer.repeats() > 0)
            std::printf("%-12s %-8s %14.1f %14.1f %8.2f\n", vs.layout, vs.printf_format, vs.timer.ours_seconds() / n * 1e9,
                        vs.timer.peer_seconds() / n * 1e9, vs.timer.ratio());
    benchmark::Shutdown();
    return 0;
}
