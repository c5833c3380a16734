/*
 * Scales a spectrum read from a file so that it follows the measured points in the
 * AdjustmentTable, then writes it as an in-line spectrum. SDADJ has read_file load the points,
 * brings them onto the table's wavelengths with ARALIN, divides the table's values by them, and
 * carries the ratios back to the file's wavelengths as factors. The table must already hold at
 * least two ascending points from SDADJ1. The ratios overwrite FACA, so after a file has been
 * adjusted the table no longer holds the measured spectrum.
 */
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>

#include "FENDRIL/aralin.h"
#include "FENDRIL/lump_main_steps.h"
#include "FENDRIL/sdadj.h"
#include "boxmodel/chemistry/sdread_points.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace lumping {

namespace {

// The label line of the written in-line spectrum: the box model takes the
// first line after ".SD-" as the label, never as a point.
constexpr std::string_view kRunLabel = "Measured spectrum of the run (#SDADJ)";

const platform::Layout& point_layout() {
    // The 1P puts one digit before the decimal point, so 250 is written as 2.500E+02; the 0P keeps
    // the wavelength unscaled.
    static const platform::Layout k("(0P,F8.4,1P,E11.3)");
    return k;
}

// One text, so that a long one is never carried over to a line of its own.
void free_line(platform::RecordSink& out, std::string_view text) {
    platform::FreeFormat ff(out, false);
    ff << text;
    ff.end();
}

struct FileSpectrum {
    int n = 0;
    // Points are numbered from 1 to n; at_grid has one element more than a block can have points,
    // for the extra point in front.
    platform::Array1<float, MAXWLS> wl{}, value{}, factor{};
    platform::Array1<float, MAXWLA + 1> at_grid{};
};

// The name up to its first blank, as the box model takes spectrum file names.
std::string_view first_word(std::string_view s) {
    const std::size_t blank = s.find(' ');
    return blank == std::string_view::npos ? s : s.substr(0, blank);
}

// No separator is added, so SDRDIR must end in its own: "sdr/" and "BLKLT" give "sdr/BLKLT.SDR".
std::string file_name(std::string_view NAME, std::string_view SDRDIR) {
    return std::string(first_word(SDRDIR)) + std::string(first_word(NAME)) + ".SDR";
}

// The file's points, read as the box model reads a spectrum file ("!"
// comments, "UNCO", "#END", a line blank in columns 1-8, (2G16.0) of the
// first two fields). False after the message, with IERR set.
bool read_file(LumpProgram& prog, const std::string& name, FileSpectrum& f, int16_t& IERR) {
    platform::TextFile file;
    if (!file.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        console_texts(prog, {"File = ", name, " does not exist."});
        IERR = 2;
        return false;
    }
    std::string_view record;
    // The first record is passed over without being decoded as a point, but a file lacking it
    // counts as empty.
    if (!file.next_record(record)) {
        console_texts(prog, {"No data in file = ", name});
        IERR = 2;
        return false;
    }
    bool correct = false;
    while (file.next_record(record)) {
        const platform::FixedString<80> line(record.substr(0, 80));
        const boxmodel::SpectrumLine kind = boxmodel::classify_spectrum_line(line);
        if (kind == boxmodel::SpectrumLine::end) break;
        if (kind == boxmodel::SpectrumLine::comment) continue;
        if (kind == boxmodel::SpectrumLine::correction) {
            // The correction waits until the points are all in, so the place of this line among
            // them does not matter.
            correct = true;
            continue;
        }
        float wl = 0, value = 0;
        if (!boxmodel::decode_spectrum_point(line, wl, value)) {
            console_texts(prog, {"Error reading Sdist data in ", name});
            console_texts(prog, {"Bad line = ", main_steps::trim_right(line.view())});
            IERR = 2;
            return false;
        }
        // Tested before storing, so exactly MAXWLS points still fit.
        if (f.n == MAXWLS) {
            console_texts(prog, {"INCREASE MAXWL IN SDADJ"});
            IERR = 4;
            return false;
        }
        ++f.n;
        f.wl(f.n) = wl;
        f.value(f.n) = value;
    }
    file.close();
    if (f.n == 0) {
        console_texts(prog, {"No data in file = ", name});
        IERR = 2;
        return false;
    }
    if (correct && !boxmodel::apply_response_correction(std::as_const(f.wl).from(1), f.value.from(1), f.n)) {
        console_texts(prog, {"Response correction below 0.25 in ", name});
        IERR = 2;
        return false;
    }
    return true;
}

void write_run_spectrum(platform::RecordSink& out, AdjustmentTable& a) {
    free_line(out, ".SD-");
    out.put_record(kRunLabel);
    for (int i = 1; i <= a.NWLA; ++i) platform::write(out, point_layout(), a.WLA(i), a.FACA(i));
    free_line(out, "#END");
}

void write_adjusted(platform::RecordSink& out, AdjustmentTable& a, const std::string& name, const FileSpectrum& f,
                    platform::Span1<const float> adjusted) {
    // When values remain, the format goes back to its last group, so the two heading lines appear
    // once and each wavelength and factor pair gets its own "!" line. This needs the pairs to go
    // out in a single write.
    static const platform::Layout kAdjustments("('! Adjustments:',/,'!    wl    Fac',/,('!',2F8.4))");
    free_line(out, ".SD-");
    out.put_record("Adjusted " + name);
    free_line(out, "! Adjusted " + name);
    platform::Array1<float, 2 * MAXWLA> pairs{};
    for (int i = 1; i <= a.NWLA; ++i) {
        // Point 2 lands in elements 3 and 4. The extra point at element 0 is left out.
        pairs(2 * i - 1) = a.WLA(i);
        pairs(2 * i) = a.FACA(i);
    }
    platform::write(out, kAdjustments, platform::values(pairs.data(), 2 * a.NWLA));
    free_line(out, "!");
    for (int k = 1; k <= f.n; ++k) platform::write(out, point_layout(), f.wl(k), adjusted(k));
    free_line(out, "#END");
}

}  // namespace

void SDADJ(LumpProgram& prog, AdjustmentTable& a, std::string_view NAME, std::string_view SDRDIR, int16_t& IERR) {
    platform::RecordSink* out = prog.sink(kOutputUnit);
    // The leading blank keeps this apart from file names, which end at their first blank. This
    // path leaves the table unchanged.
    if (NAME.substr(0, 8) == " Use Run") {
        if (out != nullptr) write_run_spectrum(*out, a);
        IERR = 0;
        return;
    }
    const std::string name = file_name(NAME, SDRDIR);
    auto spectrum = std::make_unique<FileSpectrum>();
    FileSpectrum& f = *spectrum;
    if (!read_file(prog, name, f, IERR)) return;

    // A nonzero first value gets a zero point one step in front: with wavelengths 300 and 310 it
    // lies at 290. The arrays are then used from element 0 instead of 1.
    const int first = a.FACA(1) != 0 ? 0 : 1;
    // The point in front must be a wavelength a 32-bit real holds.
    const double front = 2.0 * a.WLA(1) - a.WLA(2);
    if (first == 0) {
        // Converting a double beyond the float range is undefined, so the value is clamped here
        // and the call rejected by the range test below.
        a.WLA(0) = static_cast<float>(std::clamp(front, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
        a.FACA(0) = 0;
    }
    // File and table must overlap. The comparisons are negated as a whole so that a NaN wavelength
    // also ends in the error.
    if (!(f.wl(f.n) > a.WLA(1) && f.wl(1) < a.WLA(a.NWLA)) || (first == 0 && std::fabs(front) > FLT_MAX)) {
        console_texts(prog, {"SDADJ WAVELENGTHS OUT OF RANGE"});
        IERR = 5;
        return;
    }
    // With five points this is 6 when the front point is in use and 5 when not; index 1 of the
    // spans below is element first of the table.
    const int16_t grid = static_cast<int16_t>(a.NWLA - first + 1);
    const platform::Span1<const float> grid_wl(a.wla.data() + first, grid);
    const platform::Span1<float> grid_fac(a.faca.data() + first, grid);
    ARALIN(f.at_grid.from(1), static_cast<int16_t>(f.n), std::as_const(f.wl).from(1), std::as_const(f.value).from(1),
           grid, grid_wl, IERR, 0);
    if (IERR < 0) {
        console_texts(prog, {"Bad WL order in ", name});
        IERR = -1;
        return;
    }
    for (int i = 1; i <= grid; ++i) {
        const double s = f.at_grid(i);
        // A ratio beyond a 32-bit real means the file's spectrum is as good as zero there.
        const double ratio = s != 0 ? grid_fac(i) / s : 0;
        // Zero over zero counts as a ratio of 0, but a nonzero value cannot be reached by scaling
        // zero. Elsewhere 0.5 over 0.25 gives a factor of 2.
        if ((s == 0 && grid_fac(i) != 0) || !(std::fabs(ratio) <= FLT_MAX)) {
            console_texts(prog, {"#SDADJ Sdist is nonzero where S", "D is zero in ", name});
            IERR = 6;
            return;
        }
        grid_fac(i) = static_cast<float>(ratio);
    }
    ARALIN(f.factor.from(1), grid, grid_wl, platform::Span1<const float>(grid_fac.data(), grid),
           static_cast<int16_t>(f.n), std::as_const(f.wl).from(1), IERR, 0);
    platform::Array1<float, MAXWLS> adjusted{};
    for (int k = 1; k <= f.n; ++k) {
        // The product is formed in double so that an overflow can be seen before narrowing to
        // float.
        const double v = static_cast<double>(f.value(k)) * f.factor(k);
        if (!(std::fabs(v) <= FLT_MAX)) {
            console_texts(prog, {"Adjusted spectrum out of range in ", name});
            IERR = 6;
            return;
        }
        adjusted(k) = static_cast<float>(v);
    }
    // With no output open the checks have still run and their messages have appeared.
    if (out != nullptr) write_adjusted(*out, a, name, f, std::as_const(adjusted).from(1));
    IERR = 0;
}

}  // namespace lumping
