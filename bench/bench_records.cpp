// Binary record files: records written and read back per second.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/array1.h"
#include "platform/files.h"
#include "platform/fixed_string.h"
#include "textinput/records.h"

namespace {

constexpr int kRecords = 2000;
constexpr int kValues = 50;

// The process id keeps simultaneous runs apart. The benchmarks of one process share the name,
// which works because each closes its file before the next one opens it.
std::string scratch_name() {
    return (std::filesystem::temp_directory_path() / ("bench_records_" + std::to_string(::getpid()) + ".BIN")).string();
}

// A result-file-like record: calculation number, time, name and a row of concentrations.
struct Row {
    int16_t calc = 7;
    double time = 0;
    platform::FixedString<16> name{"NO2"};
    platform::Array1<float, kValues> conc;
};

// The order and types of the items written here are what the readers below rely on: BM_RecordRead
// takes all four, BM_RecordSkip the leading two. Times run from 0 to 119940.
void write_records(textinput::RecordFile& f, Row& row) {
    for (int i = 0; i < kRecords; ++i) {
        row.time = i * 60.0;
        f.write(row.calc, row.time, row.name, row.conc);
    }
}

void BM_RecordWrite(benchmark::State& state) {
    const std::string name = scratch_name();
    Row row;
    for (int i = 1; i <= kValues; ++i) row.conc(i) = 1.0e-3f * static_cast<float>(i) + 0.25f;
    textinput::RecordFile f;
    f.open(name, platform::FileStatus::scratch);
    for (auto _ : state) {
        // Each iteration starts again at the first record, so the same 2000 records are written
        // every time.
        f.rewind();
        write_records(f, row);
    }
    f.close();
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecordWrite);

void BM_RecordRead(benchmark::State& state) {
    const std::string name = scratch_name();
    Row row;
    // Special bytes in the values make the reader unescape.
    for (int i = 1; i <= kValues; ++i) row.conc(i) = static_cast<float>(i) * 254.0f;
    textinput::RecordFile f;
    f.open(name, platform::FileStatus::scratch);
    // Filled once before the loop, so only rewinding and reading are timed.
    write_records(f, row);
    Row back;
    for (auto _ : state) {
        f.rewind();
        int n = 0;
        while (f.read(back.calc, back.time, back.name, back.conc) == textinput::ReadStatus::ok) ++n;
        benchmark::DoNotOptimize(back.conc(kValues));
        // Reading stops at any status other than ok; the count shows whether that was after all
        // 2000 records or earlier.
        if (n != kRecords) state.SkipWithError("records lost");
    }
    f.close();
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecordRead);

// The first values of each record only: the rest is skipped.
void BM_RecordSkip(benchmark::State& state) {
    const std::string name = scratch_name();
    Row row;
    for (int i = 1; i <= kValues; ++i) row.conc(i) = static_cast<float>(i);
    textinput::RecordFile f;
    f.open(name, platform::FileStatus::scratch);
    write_records(f, row);
    for (auto _ : state) {
        f.rewind();
        // Two items are requested from a record holding more, and the next read must still start
        // at the following record.
        int16_t calc = 0;
        double t = 0;
        while (f.read(calc, t) == textinput::ReadStatus::ok) benchmark::DoNotOptimize(t);
    }
    f.close();
    // Counted in whole records, as in BM_RecordRead, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_RecordSkip);

}  // namespace

BENCHMARK_MAIN();
