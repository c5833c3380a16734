/*
 * Computes photolysis rates as band sums over a solar spectrum and reads replacement tables for
 * that spectrum. NWSDST takes run.COSZ as already set, has the band intensities in s.sun brought
 * up to date for it and weights them with PHKPAR. NEWSOL consumes five groups in fixed order
 * through read_group, copies them into s.sun, and then marks what was derived from the old tables
 * as stale.
 */
#include "boxmodel/chemistry/nwsdst.h"

#include <string>
#include <string_view>

#include "boxmodel/chemistry/solar_model.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/stop.h"

namespace boxmodel {

void NWSDST(BoxState& s) {
    ModelBlock& m = s.model;
    solar_band_intensities(s.sun, s.run.COSZ);
    const float light = m.ILIGHT > 0 ? m.COEF(m.ILIGHT) * m.COEF(m.ILIGHT + 1) : 1.0f;
    for (int j = 1; j <= m.NPHOTK; ++j) {
        float sum = 0.0f;
        for (int k = 1; k <= NPHBND; ++k) sum += s.sun.I(k) * s.rates.PHKPAR(k, j);
        m.COEF(m.IPHK(j)) = light * sum;
    }
}

namespace {

constexpr int kLines = 7;
constexpr int kFields = 7;
constexpr int kValues = kLines * kFields;  // 49: the band limits; the other groups use 48

// One group of seven lines, each seven 11-column fields.
void read_group(PhotolysisOutput& out, textinput::InputLine& in, std::string_view prompt, const platform::Layout& layout,
                platform::Array1<float, kValues>& v) {
    // Each group takes seven full lines even when its 49th value goes unused, which keeps the next
    // group aligned with its own first line. Line index 2, for example, fills v(15) to v(21).
    for (int line = 0; line < kLines; ++line) {
        textinput::INBUF(in, out.console, prompt, static_cast<int16_t>(prompt.size()));
        if (in.INSTAT == 2) platform::file_failure("read", "model input", "end of input inside .SOLPARM tables");
        const std::string_view text = in.LINE.view().substr(0, static_cast<std::size_t>(in.LINLEN));
        if (platform::read_string(text, layout, platform::Span1<float>(&v(line * kFields + 1), kFields)) !=
            platform::ReadStatus::ok)
            platform::file_failure("read", "model input", "bad .SOLPARM line");
    }
}

}  // namespace

void NEWSOL(BoxState& s, PhotolysisOutput& out, textinput::InputLine& in) {
    static const platform::Layout kF3("(7F11.3)");
    static const platform::Layout kE3("(7E11.3)");
    static const platform::Layout kF5("(7F11.5)");
    static const platform::Layout kMismatch("('WL FROM .INT(',F6.3,') DOES NOT MATCH WL FROM PROG(',F6.3,')')");
    SolarModel& sun = s.sun;
    platform::Array1<float, kValues> v;
    read_group(out, in, "NEWSOL(WL): ", kF3, v);
    for (int k = 1; k <= NSOLBD + 1; ++k) {
        const float builtin = builtin_band_limit(k);
        // The limits must equal the built-in values exactly once read. The first mismatch stops
        // the program, before A, B, E or F has been touched.
        if (v(k) != builtin) {
            // The console takes the first character for spacing: a blank keeps the message whole.
            out.console.put_record(" " + platform::write_string(kMismatch, v(k), builtin));
            platform::stop("", 0);
        }
        sun.WL(k) = v(k);
    }
    read_group(out, in, "NEWSOL(A): ", kE3, v);
    for (int k = 1; k <= NSOLBD; ++k) sun.A(k) = v(k);
    read_group(out, in, "NEWSOL(B): ", kF3, v);
    for (int k = 1; k <= NSOLBD; ++k) sun.B(k) = v(k);
    read_group(out, in, "NEWSOL(E): ", kF5, v);
    for (int k = 1; k <= NSOLBD; ++k) sun.E(k) = v(k);
    read_group(out, in, "NEWSOL(F): ", kF5, v);
    for (int k = 1; k <= NSOLBD; ++k) sun.F(k) = v(k);
    // Night rates saved under the old tables no longer apply; setting LNGT makes NEWPHK compute
    // them again instead of copying NIGHT.
    s.run.LNGT = true;
    sun.knee_valid = false;
}

}  // namespace boxmodel
