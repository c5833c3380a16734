#pragma once
// The part of SDREAD that does not depend on where the lines come from: the
// label, the points with their special lines, the response correction, the
// print and the pieces. The file and in-line readers of sdread.cpp feed it.
#include <string_view>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "platform/array1.h"
#include "platform/fixed_string.h"

namespace boxmodel {

inline constexpr int NRESP = 26;  // response correction factors, 0.25 to 0.50 micrometres

// Factor k (1..26) of the response correction, for 0.24 + 0.01 k micrometres.
float response_factor(int k);

// Where the lines of one spectrum come from.
struct SpectrumLines {
    // The next line, columns 1-80; false at the end of the file or input.
    virtual bool next(platform::FixedString<80>& line) = 0;

protected:
    ~SpectrumLines() = default;
};

// Wavelength and value of a data line: its first two fields aligned into
// 16-column slots and read as (2G16.0); false when either does not convert.
bool decode_spectrum_point(const platform::FixedString<80>& line, float& wl, float& value);

// The response correction of "UNCO" applied to values(1..n) at the
// wavelengths SWL(1..n): multiplied by the factors, interpolated between the
// tabulated wavelengths; points above 0.50 keep their values. False (nothing
// changed) when the first wavelength lies below 0.25.
bool apply_response_correction(platform::Span1<const float> SWL, platform::Span1<float> values, int n);

// What ends a spectrum or is skipped among its data lines.
enum class SpectrumLine { point, comment, correction, end };
SpectrumLine classify_spectrum_line(const platform::FixedString<80>& line);

// From the label line on: echoes the label, reads the points and converts them
// into the spectrum block's pieces. run.IERR = 2 on an error, after its message;
// a failed spectrum leaves none (NSWL = 0, LNEWSD cleared).
void read_spectrum(BoxState& s, PhotolysisOutput& out, const platform::FixedString<80>& label, SpectrumLines& lines);

// The same error handling for the readers' own errors (open, empty, no data).
void spectrum_failed(BoxState& s);

}  // namespace boxmodel
