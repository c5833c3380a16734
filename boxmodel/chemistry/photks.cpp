/*
 * Computes the photolysis rates for a fixed light spectrum and optionally scales them so that one
 * chosen rate takes a requested value. PHOTKS drives the work: compute_rates integrates each
 * absorption table in the scratch file against s.spectrum and stores the results in COEF, then a
 * pending request in PHREFI and PHREF rescales them all. The scratch file must exist before mode 1
 * is used. Zeroing for disabled chemistry comes last, so errors and listed rates still reflect the
 * real calculation.
 */
#include <utility>

#include "boxmodel/chemistry/photolysis_pieces.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/helpers_text.h"
#include "textinput/records.h"

namespace boxmodel {

std::string absorption_file_name(const FileNameBlock& files) {
    platform::FixedString<80> name;
    int16_t n = 0;
    textinput::FILNAM(n, name, files.TMPDIR.view(), "ABSQY.TMP", "");
    return std::string(name.sub(1, n));
}

namespace {

// One type's absorption table as read back from ABSQY.TMP.
struct AbsorptionTable {
    // Holds wavelength, intercept and slope interleaved as in the file; they are split into wl, a
    // and b because overlap_integral takes each as a separate span.
    platform::Array1<float, 3 * MAXNWL> triples;
    platform::Array1<float, MAXNWL> wl, a, b;
};

// Rates of every type from the scratch file and the current spectrum. The point
// counts are read first, so each record can then be read whole.
void compute_rates(BoxState& s) {
    ModelBlock& m = s.model;
    const std::string name = absorption_file_name(s.files);
    textinput::RecordFile file;
    file.open(name, platform::FileStatus::existing, platform::FileAccess::read_only);
    platform::Array1<int16_t, MAXPHK> count{};
    // This pass reads just the leading count of each record. The range check here keeps the second
    // pass within triples, which has room for MAXNWL points.
    for (int j = 1; j <= m.NPHOTK; ++j) {
        if (!file.read_or_end(count(j))) platform::file_failure("read", name, "record missing");
        if (count(j) < 0 || count(j) > MAXNWL) platform::file_failure("read", name, "bad point count");
    }
    file.rewind();
    AbsorptionTable t;
    const SpectrumBlock& sp = s.spectrum;
    const PiecewiseLine spectrum{sp.SWL.from(1), sp.SA.from(1), sp.SB.from(1), s.run.NSWL};
    for (int j = 1; j <= m.NPHOTK; ++j) {
        int16_t nwl = 0;
        const int n = count(j);
        if (!file.read_or_end(nwl, platform::Span1<float>(t.triples.data(), 3 * n)))
            platform::file_failure("read", name, "record missing");
        float rate = 0.0f;
        // A table with fewer than two points has no interval to integrate and gets rate 0, but its
        // record has been read all the same, so the next type finds its own.
        if (n >= 2) {
            for (int i = 1; i <= n; ++i) {
                // Point 2, for example, comes from triples 4, 5 and 6.
                t.wl(i) = t.triples(3 * i - 2);
                t.a(i) = t.triples(3 * i - 1);
                t.b(i) = t.triples(3 * i);
            }
            const PiecewiseLine absorption{std::as_const(t.wl).from(1), std::as_const(t.a).from(1),
                                           std::as_const(t.b).from(1), n};
            rate = overlap_integral(absorption, spectrum);
        }
        m.COEF(m.IPHK(j)) = rate;
    }
    file.close(platform::Disposition::keep);
}

// Name of the photolysis whose rate is the normalisation's reference: its
// coefficient name when the rate is a named coefficient, else the type's name.
platform::FixedString<8> reference_name(const BoxState& s) {
    // IPHK is an index into COEF, and only the first NCO entries have a name in CONAM.
    const int i = s.model.IPHK(s.run.PHREFI);
    if (i >= 1 && i <= s.model.NCO) return s.names.CONAM(i);
    return s.names.PHKNAM(s.run.PHREFI);
}

void zero_when_chemistry_off(BoxState& s, PhotolysisOutput& out) {
    if (!s.run.NOCHEM) return;
    for (int j = 1; j <= s.model.NPHOTK; ++j) s.model.COEF(s.model.IPHK(j)) = 0.0f;
    if (s.run.LECHO) out.listing.put_record(" ALL PHOTKS SET TO ZERO.");
}

}  // namespace

void PHOTKS(BoxState& s, int16_t MODE, PhotolysisOutput& out) {
    static const platform::Layout kZero(
        "(/,' ATTEMPT TO NORMALIZE PHOTKS USING PHOT ',A4,/,' WHOSE RATE IS ZERO WITH THIS SDIST.')");
    static const platform::Layout kNormalized(
        "('0PHOTOLYSIS RATES NORMALIZED TO GIVE PHOT(',A8,') =',1P,G11.3,'.  FACTOR =',G11.3)");
    static const platform::Layout kBlank("(' ')");
    static const platform::Layout kRate("(' ',5X,'PHOT (',A8,') =',1P,E11.3)");
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    if (run.VARYHV) {
        out.listing.put_record("ERROR: ILLEGAL RDCKC PHOTKS CALL WITH VARYHV=T");
        run.IERR = 2;
        return;
    }
    // Cleared only after the VARYHV check, so from here on a nonzero IERR belongs to this call.
    run.IERR = 0;
    const bool pending = run.PHREFI > 0;
    if (MODE != 2) {
        if (run.NSWL <= 1) {
            out.listing.put_record("ERROR:  ATTEMPT TO CALC. PHOTKS W/O SDIST");
            run.IERR = 2;
            return;
        }
        compute_rates(s);
    }
    // Mode 2 without a usable spectrum skips the scaling and raises no error; the request in
    // PHREFI stays pending.
    if (run.NSWL > 1) {
        if (pending) {
            // The reference rate is taken before the loop below, which scales that rate along with
            // the others.
            const float v = m.COEF(m.IPHK(run.PHREFI));
            const platform::FixedString<8> name = reference_name(s);
            // A zero reference cannot be scaled to any value and would be a divisor below. The
            // request is left set on this path.
            if (v == 0.0f) {
                platform::write(out.listing, kZero, name.sub(1, 4));
                run.IERR = 2;
                // Chemistry off still means no photolysis, whatever became of the request.
                zero_when_chemistry_off(s, out);
                return;
            }
            // One common factor preserves the ratios between rates: a reference of 0.004 with
            // PHREF 0.008 gives 2, so every rate doubles.
            const float f = run.PHREF / v;
            if (run.LECHO) platform::write(out.listing, kNormalized, name, run.PHREF, f);
            for (int j = 1; j <= m.NPHOTK; ++j) m.COEF(m.IPHK(j)) *= f;
            // The request is used up here; otherwise a later call would normalise again.
            run.PHREFI = 0;
            run.PHREF = 0.0f;
        }
        if (run.LECHO) {
            platform::write(out.listing, kBlank);
            for (int j = 1; j <= m.NPHOTK; ++j) platform::write(out.listing, kRate, s.names.PHKNAM(j), m.COEF(m.IPHK(j)));
        }
    }
    zero_when_chemistry_off(s, out);
}

}  // namespace boxmodel
