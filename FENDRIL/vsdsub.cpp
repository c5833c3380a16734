/*
 * Turns a light spectrum that varies with time into a table of photolysis rates against time for
 * each photolysis type in a model file. The order of reading matters: the head of the .VSD file
 * gives the wavelength intervals, the .MOD file is then averaged over them, and each time record
 * is summed against those averages. The helpers share one VsdTables and report trouble through
 * fail, whose exception VSDSUB catches. Output is written after both files have been read, so bad
 * input adds no partial table.
 */
#include "FENDRIL/vsdsub.h"

#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "textinput/pfalin.h"
#include "textinput/records.h"

namespace lumping {

namespace {

struct VsdTables {
    int16_t NWL = 0;
    float SDFAC = 0;
    // Interval i runs from bounds(i) to bounds(i + 1), hence one bound more than there are
    // intervals.
    platform::Array1<float, MAXWL + 1> bounds{};
    platform::Array1<float, MAXWL> intensity{};
    int16_t NPHOTK = 0;
    platform::Array1<platform::FixedString<8>, MAXPHK> PHKNAM;
    platform::Array2<float, MAXWL, MAXPHK> average{};  // interval averages of each type
    platform::Array1<float, 2 * MAXAQ> pairs{};
    platform::Array1<float, MAXAQ> wl{}, aq{};
    int ntimes = 0;
    platform::Array1<float, MAXTIM> time{};
    platform::Array2<float, MAXTIM, MAXPHK> rate{};
};

// A failure of VSDSUB: its message is on the console already.
struct Failed {};

// The exception is caught in VSDSUB, so the helpers that call this must run inside its try block.
[[noreturn]] void fail(LumpProgram& prog, std::initializer_list<std::string_view> message) {
    console_texts(prog, message);
    throw Failed{};
}

constexpr std::string_view kBadData = "ERROR READING #VARYSD INPUT DATA";

bool all_finite(platform::Span1<float> v) {
    for (int i = 1; i <= v.size(); ++i)
        if (!std::isfinite(v(i))) return false;
    return true;
}

void read_spectrum_head(LumpProgram& prog, textinput::RecordFile& vsd, VsdTables& t) {
    if (vsd.read(t.NWL, t.SDFAC) != textinput::ReadStatus::ok || !std::isfinite(t.SDFAC)) fail(prog, {kBadData});
    // Both limits on NWL must hold before the span over the bounds is made, as its length comes
    // from the file.
    if (t.NWL > MAXWL) fail(prog, {"INCREASE MAXWL IN VSDSUB"});
    // The intervals are the bands every average is taken over: at least one, each of some width.
    if (t.NWL < 1) fail(prog, {"NO WAVELENGTH INTERVALS IN ", vsd.name()});
    const platform::Span1<float> b(t.bounds.data(), t.NWL + 1);
    if (vsd.read(b) != textinput::ReadStatus::ok || !all_finite(b)) fail(prog, {kBadData});
    for (int i = 2; i <= t.NWL + 1; ++i)
        if (!(b(i) > b(i - 1))) fail(prog, {"WAVELENGTH BOUNDS NOT ASCENDING IN ", vsd.name()});
}

void expect(LumpProgram& prog, platform::ReadStatus st, const platform::TextFile& mod) {
    if (st != platform::ReadStatus::ok) fail(prog, {"ERROR READING ", mod.name()});
}

// Records 4 to 9 of the model file, skipped by their line count.
void skip_model_tables(LumpProgram& prog, platform::TextFile& mod, const platform::Array1<int16_t, 12>& counts,
                       int16_t NVTPTS, int16_t NVTCO) {
    const int NSPEC = counts(1), NCONST = counts(3), NCO = counts(7), ICOEF1 = counts(8), highest = counts(9);
    // Each term rounds up to whole lines: five items at two a line give (5 - 1) / 2 + 1 = 3. A
    // wrong count here would shift the photolysis data read afterwards.
    long lines = 1;
    if (NCONST > 0) lines += (NCONST - 1) / 2 + 1;
    // With NSPEC equal to NCONST the division truncates to 0, so one line is still counted.
    lines += (NSPEC - NCONST - 1) / 5 + 1;
    if (NCO > 0) lines += (NCO - 1) / 3 + 1;
    if (ICOEF1 <= highest) lines += (highest - ICOEF1) / 6 + 1;
    // Seven points and three coefficients make 2 lines of points, 1 for the coefficients and 3
    // times 2 for their values, 9 in all.
    if (NVTCO > 0) lines += (NVTPTS - 1) / 6 + 1 + (NVTCO - 1) / 16 + 1 + static_cast<long>(NVTCO) * ((NVTPTS - 1) / 6 + 1);
    std::string_view record;
    for (long k = 0; k < lines; ++k)
        if (!mod.next_record(record)) fail(prog, {"ERROR READING ", mod.name()});
}

void read_model_file(LumpProgram& prog, std::string_view PHFNAM, VsdTables& t) {
    const std::string name = std::string(PHFNAM) + ".MOD";
    platform::TextFile mod;
    if (!mod.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only))
        fail(prog, {"CAN'T OPEN ", name});
    static const platform::Layout kHead("(A8,/,A20,/,12I6,/,2F10.3,3I6)");
    platform::FixedString<8> format;
    platform::FixedString<20> title;
    platform::Array1<int16_t, 12> counts{};
    float temperature = 0, t300 = 0;
    int16_t codelen = 0, NVTPTS = 0, NVTCO = 0;
    expect(prog, platform::read(mod, kHead, format, title, counts, temperature, t300, codelen, NVTPTS, NVTCO), mod);
    t.NPHOTK = counts(10);
    if (t.NPHOTK == 0) fail(prog, {"NO PHOTOLYSES IN .MOD FILE"});
    if (t.NPHOTK > MAXPHK) fail(prog, {"INCREASE MAXPHK IN VSDSUB"});
    if (t.NPHOTK < 0) fail(prog, {"ERROR READING ", mod.name()});
    skip_model_tables(prog, mod, counts, NVTPTS, NVTCO);
    // Zero and NaN are refused here as well as negative factors.
    if (!(t.SDFAC > 0)) fail(prog, {"NEGATIVE SDFAC IN .VSD ", "FILE NOT SUPPORTED"});

    static const platform::Layout kType("(I5,2X,A8)");
    static const platform::Layout kCount("(I5)");
    static const platform::Layout kPairs("(6E13.3)");
    for (int j = 1; j <= t.NPHOTK; ++j) {
        int16_t index = 0, n = 0;
        expect(prog, platform::read(mod, kType, index, t.PHKNAM(j)), mod);
        expect(prog, platform::read(mod, kCount, n), mod);
        if (n > MAXAQ) fail(prog, {"INCREASE MAXAQ IN VSDSUB"});
        if (n < 0) fail(prog, {"ERROR READING ", mod.name()});
        // The pairs run on across lines of six numbers, wavelength first, and are split into wl
        // and aq below.
        expect(prog, platform::read(mod, kPairs, platform::Span1<float>(t.pairs.data(), 2 * n)), mod);
        for (int k = 1; k <= n; ++k) {
            t.wl(k) = t.pairs(2 * k - 1);
            t.aq(k) = t.pairs(2 * k);
        }
        // The span over column j relies on Array2 keeping its first index contiguous in memory.
        textinput::PFALIN(platform::Span1<float>(&t.average(1, j), t.NWL), n, std::as_const(t.wl).from(1),
                          std::as_const(t.aq).from(1), t.NWL, std::as_const(t.bounds).from(1));
    }
    mod.close();
}

// The time records up to the end of the file; a record that ends early is bad data.
void read_times(LumpProgram& prog, textinput::RecordFile& vsd, VsdTables& t) {
    const platform::Span1<float> intensity(t.intensity.data(), t.NWL);
    for (;;) {
        float time = 0;
        const textinput::ReadStatus st = vsd.read(time, intensity);
        // Only an end met before a new record finishes the loop normally.
        if (st == textinput::ReadStatus::end) break;
        if (st != textinput::ReadStatus::ok || !std::isfinite(time) || !all_finite(intensity))
            fail(prog, {kBadData});
        // Tested after the read, so a file with exactly MAXTIM records passes.
        if (t.ntimes == MAXTIM) fail(prog, {"INCREASE MAXTIM IN VSDSUB"});
        ++t.ntimes;
        t.time(t.ntimes) = time;
        for (int j = 1; j <= t.NPHOTK; ++j) {
            double sum = 0;
            // Intensities 2 and 4 with averages 0.5 and 0.25 sum to 2, and an SDFAC of 10 makes
            // the rate 20.
            for (int i = 1; i <= t.NWL; ++i) sum += static_cast<double>(intensity(i)) * t.average(i, j);
            const double rate = t.SDFAC * sum;
            // A rate that no 32-bit real holds is no spectrum of a light source.
            if (!(std::fabs(rate) <= FLT_MAX)) fail(prog, {kBadData});
            t.rate(t.ntimes, j) = static_cast<float>(rate);
        }
    }
}

void write_coefficients(platform::RecordSink& out, const VsdTables& t) {
    static const platform::Layout kName("('L#',A)");
    static const platform::Layout kPoint("(0P,F8.2,1P,E12.3)");
    // Rates arrive by time but are written by type, which is why the whole table is kept until the
    // end.
    for (int j = 1; j <= t.NPHOTK; ++j) {
        platform::write(out, kName, t.PHKNAM(j));
        for (int k = 1; k <= t.ntimes; ++k) platform::write(out, kPoint, t.time(k), t.rate(k, j));
    }
}

}  // namespace

// ISTAT comes in as the number of the output file and keeps that value on success; 0 on return
// means failure.
void VSDSUB(LumpProgram& prog, int16_t& ISTAT, std::string_view VSDNAM, std::string_view PHFNAM) {
    auto tables = std::make_unique<VsdTables>();
    VsdTables& t = *tables;
    const std::string name = std::string(VSDNAM) + ".VSD";
    try {
        textinput::RecordFile vsd;
        if (!platform::file_exists(name) ||
            !vsd.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only))
            fail(prog, {"ERROR OPENING ", name});
        read_spectrum_head(prog, vsd, t);
        read_model_file(prog, PHFNAM, t);
        read_times(prog, vsd, t);
        vsd.close();
    } catch (const Failed&) {
        // A failure also deletes the output file begun by the caller, if one is open under this
        // number.
        if (platform::RecordSink* out = prog.sink(ISTAT); out != nullptr) prog.out.close(platform::Disposition::remove);
        ISTAT = 0;
        return;
    }
    // A file without time records is no failure: nothing is written and ISTAT stays as it was.
    if (t.ntimes == 0) return;
    if (platform::RecordSink* out = prog.sink(ISTAT); out != nullptr) write_coefficients(*out, t);
}

}  // namespace lumping
