// Formatted-record writing speed, reported as fields per second.
#include <benchmark/benchmark.h>

#include "platform/format_writer.h"
#include "platform/string_records.h"

namespace {

void BM_General10(benchmark::State& state) {
    static const platform::Layout kRow("(1P,10G12.3)");
    float v[10];
    for (int i = 0; i < 10; ++i) v[i] = 1.2345e-3f * static_cast<float>((i + 1) * (i + 7)) * (i % 3 == 0 ? 1e4f : 1.0f);
    platform::StringSink sink;
    std::string buffer;
    for (auto _ : state) {
        sink.clear();
        platform::write_buffered(buffer, sink, kRow, platform::values(v, 10));
        benchmark::DoNotOptimize(sink.records().data());
    }
    state.counters["fields/s"] = benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_General10);

void BM_CsvRow200(benchmark::State& state) {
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
    state.counters["fields/s"] = benchmark::Counter(201.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CsvRow200);

}  // namespace

BENCHMARK_MAIN();
