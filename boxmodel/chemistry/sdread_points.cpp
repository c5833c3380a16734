/*
 * Turns the lines of one spectrum into straight-line pieces in the spectrum block. read_spectrum
 * classifies each line, decodes the points into SWL and SA, then applies the response correction
 * if a line asked for it, prints the points and has photolysis_pieces convert them. That order
 * matters, because the conversion takes SA as its output as well as its input. Each error path
 * ends in spectrum_failed, so no partly read spectrum stays in use.
 */
#include "boxmodel/chemistry/sdread_points.h"

#include <utility>

#include "boxmodel/chemistry/photolysis_pieces.h"
#include "platform/format_read_fields.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/helpers_text.h"

namespace boxmodel {

namespace {

// Factors at steps of 0.01 from 0.25 to 0.50. The last one is 1, so the correction joins the
// uncorrected points above 0.50 without a jump.
constexpr float kResponse[NRESP] = {1.5f,  1.1f,   0.86f, 0.67f, 0.625f, 0.59f,  0.533f, 0.5f,  0.487f,
                                    0.475f, 0.464f, 0.495f, 0.505f, 0.5f,  0.46f,  0.485f, 0.495f, 0.52f,
                                    0.565f, 0.61f,  0.655f, 0.735f, 0.81f, 0.855f, 0.88f,  1.0f};

// Wavelength of factor k; taken from the decimal value, so that a point written
// as 0.300 in a file meets its factor exactly.
float response_wavelength(int k) { return static_cast<float>(24 + k) / 100.0f; }

void report(PhotolysisOutput& out, const platform::Layout& layout) { platform::write(out.listing, layout); }

void print_spectrum(BoxState& s, PhotolysisOutput& out) {
    static const platform::Layout kPairs(
        "(' ',5X,'(WL,SDIST) =',5('  (',0P,F5.3,1P,E11.3,')',:),/,(' ',18X,5('  (',0P,F5.3,1P,E11.3,')',:)))");
    platform::Array1<float, 2 * MAXSWL> pairs;
    const int n = s.run.NSWL;
    for (int k = 1; k <= n; ++k) {
        pairs(2 * k - 1) = s.spectrum.SWL(k);
        pairs(2 * k) = s.spectrum.SA(k);
    }
    platform::write(out.listing, kPairs, platform::values(pairs.data(), 2 * n));
}

}  // namespace

float response_factor(int k) { return kResponse[k - 1]; }

bool decode_spectrum_point(const platform::FixedString<80>& line, float& wl, float& value) {
    platform::FixedString<80> aligned = line;
    // Two fields are aligned, one for each 16-column slot read below.
    int16_t n = 2;
    textinput::ALIN16(n, aligned);
    // Both fields are decoded into locals first, so a line that fails leaves the caller's wl and
    // value unchanged.
    float x = 0.0f, y = 0.0f;
    if (!platform::read_real_field(aligned.sub(1, 16), 0, 0, x)) return false;
    if (!platform::read_real_field(aligned.sub(17, 32), 0, 0, y)) return false;
    wl = x;
    value = y;
    return true;
}

bool apply_response_correction(platform::Span1<const float> SWL, platform::Span1<float> values, int n) {
    // Besides refusing short wavelengths, this keeps k - 1 valid below: the first point is at or
    // above factor 1, so k has reached 2 before any interpolation.
    if (n < 1 || SWL(1) < response_wavelength(1)) return false;
    int k = 1;
    float w = response_wavelength(k);
    int i = 1;
    // Points and factors are walked together like a merge, and k only moves forward, so the
    // wavelengths must ascend. Points left when the factors run out keep their values.
    while (i <= n && k <= NRESP) {
        const float x = SWL(i);
        if (x == w) {
            values(i) *= response_factor(k);
            ++k;
            // After the last factor this gives 0.51, which is harmless because the loop then ends
            // before using it.
            w = response_wavelength(k);
            ++i;
        } else if (x < w) {
            const float fk = response_factor(k);
            // Interpolates back from factor k. For x = 0.255, k is 2 and w is 0.26, so the factor
            // is 1.1 + (-0.5)(1.1 - 1.5) = 1.3, halfway between 1.5 and 1.1. A repeated tabulated
            // wavelength also lands here and gets the same factor apart from rounding.
            values(i) *= fk + (x - w) * 100.0f * (fk - response_factor(k - 1));
            ++i;
        } else {
            ++k;
            w = response_wavelength(k);
        }
    }
    return true;
}

SpectrumLine classify_spectrum_line(const platform::FixedString<80>& line) {
    if (line(1) == '!') return SpectrumLine::comment;
    if (line.sub(1, 4) == "UNCO") return SpectrumLine::correction;
    if (line.sub(1, 4) == "#END") return SpectrumLine::end;
    // Eight blank columns end the spectrum even if text follows further right, so a data line must
    // begin within columns 1-8.
    if (line.sub(1, 8) == "        ") return SpectrumLine::end;
    return SpectrumLine::point;
}

void spectrum_failed(BoxState& s) {
    s.run.IERR = 2;
    s.run.NSWL = 0;
    // With LNEWSD cleared, SETPHK does not take its new-spectrum branch.
    s.run.LNEWSD = false;
}

void read_spectrum(BoxState& s, PhotolysisOutput& out, const platform::FixedString<80>& label, SpectrumLines& lines) {
    static const platform::Layout kLabel("(/,5X,'LABEL = ',A80)");
    static const platform::Layout kUndecodable("(/,' UNDECODABLE INPUT LINE = ',A80)");
    static const platform::Layout kTooFew("(/,' NEED AT LEAST 2 WAVELENGTHS TO DEFINE SDIST.',I3,' INPUT.')");
    static const platform::Layout kBelow("(/,' ATTEMPT TO CORRECT SDIST FOR WL<.250')");
    RunControlBlock& run = s.run;
    SpectrumBlock& sp = s.spectrum;
    if (run.LECHO) platform::write(out.listing, kLabel, label);

    bool correct = false;
    int n = 0;
    platform::FixedString<80> line;
    // Running out of lines ends the spectrum just as "#END" or a blank line does.
    while (lines.next(line)) {
        const SpectrumLine kind = classify_spectrum_line(line);
        if (kind == SpectrumLine::end) break;
        if (kind == SpectrumLine::comment) continue;
        if (kind == SpectrumLine::correction) {
            correct = true;
            if (run.LECHO) out.listing.put_record("     RESPONSE CORRECTIONS APPLIED");
            continue;
        }
        // Tested before the point is stored, so exactly MAXSWL points are accepted and one more
        // stops the program.
        if (n == MAXSWL) platform::stop("INCREASE MAXSWL IN SDREAD", 0);
        float wl = 0.0f, value = 0.0f;
        if (!decode_spectrum_point(line, wl, value)) {
            platform::write(out.listing, kUndecodable, line);
            spectrum_failed(s);
            return;
        }
        ++n;
        sp.SWL(n) = wl;
        sp.SA(n) = value;
    }
    // Set before the checks because print_spectrum takes its count from NSWL; spectrum_failed puts
    // it back to 0.
    run.NSWL = n;
    if (n < 2) {
        platform::write(out.listing, kTooFew, n);
        spectrum_failed(s);
        return;
    }
    if (correct && !apply_response_correction(std::as_const(sp.SWL).from(1), sp.SA.from(1), n)) {
        report(out, kBelow);
        spectrum_failed(s);
        return;
    }
    if (run.LECHO) print_spectrum(s, out);
    photolysis_pieces(std::as_const(sp.SWL).from(1), std::as_const(sp.SA).from(1), sp.SA.from(1), sp.SB.from(1), n);
}

}  // namespace boxmodel
