/*
 * Loads the photolysis types of a model file and writes their absorption tables to a separate
 * absorption file. For each type it reads the coefficient index and name, the point count and the
 * wavelength/value pairs, has photolysis_pieces turn the points into pieces, and writes one
 * record. Records follow type order, so record j belongs to type j. The model file must already
 * stand at its photolysis section, with NPHOTK set.
 */
#include "boxmodel/chemistry/photolysis_pieces.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "textinput/records.h"

namespace boxmodel {

namespace {

// One type's table as the model file gives it, and the record written for it.
struct AbsorptionWork {
    platform::Array1<float, 2 * MAXNWL> pairs;  // wavelength, value, wavelength, value, ...
    platform::Array1<float, MAXNWL> wl, q, b;
    platform::Array1<float, 3 * MAXNWL> triples;
};

void model_file_failure(const platform::TextFile& model_file) {
    platform::file_failure("read", model_file.name(), "photolysis section does not match its layout");
}

}  // namespace

void RDPHK(BoxState& s, platform::TextFile& model_file, PhotolysisOutput& out) {
    static const platform::Layout kType("(I5,2X,A8)");
    static const platform::Layout kCount("(I5)");
    static const platform::Layout kPairs("(1P,6E13.6)");
    ModelBlock& m = s.model;
    s.run.IERR = 0;
    textinput::RecordFile scratch;
    // A scratch create removes any old file first and never follows a link.
    scratch.open(absorption_file_name(s.files), platform::FileStatus::scratch);
    AbsorptionWork w;
    for (int j = 1; j <= m.NPHOTK; ++j) {
        // A negative count is rejected along with unreadable lines, because the count sizes the
        // spans below.
        int32_t nwl = 0;
        if (platform::read(model_file, kType, m.IPHK(j), s.names.PHKNAM(j)) != platform::ReadStatus::ok ||
            platform::read(model_file, kCount, nwl) != platform::ReadStatus::ok || nwl < 0)
            model_file_failure(model_file);
        // This test must come before the pairs are read, since the work arrays hold MAXNWL points.
        if (nwl > MAXNWL) {
            platform::FreeFormat line(out.console, true);
            line << "RDPHK:MAXNWL EXCEEDED. NWL=" << static_cast<int16_t>(nwl);
            line.end();
            platform::stop("", 0);
        }
        s.defaults.PHKDEF(j) = 0.0f;
        const int n = nwl;
        if (n == 0) {
            // An empty group still takes its line.
            std::string_view skipped;
            if (!model_file.next_record(skipped)) model_file_failure(model_file);
        } else if (platform::read(model_file, kPairs, platform::Span1<float>(w.pairs.data(), 2 * n)) !=
                   platform::ReadStatus::ok) {
            model_file_failure(model_file);
        }
        for (int i = 1; i <= n; ++i) {
            w.wl(i) = w.pairs(2 * i - 1);
            w.q(i) = w.pairs(2 * i);
        }
        // The array q is both input and output here, so the triples must be built after this call,
        // from what it leaves.
        photolysis_pieces(std::as_const(w.wl).from(1), std::as_const(w.q).from(1), w.q.from(1), w.b.from(1), n);
        for (int i = 1; i <= n; ++i) {
            w.triples(3 * i - 2) = w.wl(i);
            w.triples(3 * i - 1) = w.q(i);
            w.triples(3 * i) = w.b(i);
        }
        // A type without points still gets a record, with count 0 and no triples, which keeps the
        // records in step with the types.
        scratch.write(static_cast<int16_t>(n), platform::Span1<const float>(w.triples.data(), 3 * n));
    }
    scratch.close(platform::Disposition::keep);
}

}  // namespace boxmodel
