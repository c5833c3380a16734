/*
 * Writes the fit's result as a text plot file: for each run, a measured and a fitted curve per
 * channel. The records are read once, front to back, and sorted into curves by channel number;
 * NPTRUN says where a run ends and NCHRUN how many channels it has, so both must still be as the
 * set-up left them. One set of curves serves all runs, and each run is written before the next is
 * read.
 */
#include <string>

#include "boxmodel/fitting/fit_files.h"
#include "boxmodel/fitting/opt.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "textinput/helpers_time.h"

namespace boxmodel {

using namespace fit_detail;

namespace {

// One channel's points of a run, in the order read (increasing time); the
// pairs are kept interleaved as the curves' lines take them.
struct Curve {
    int species = 0;
    int n = 0;
    // Point k has its time in slot 2k-1 and its value in slot 2k, so point 3 lies in slots 5 and
    // 6. The time stands in both arrays because each is written as a complete curve.
    platform::Array1<float, 2 * MAXTIM> measured{};
    platform::Array1<float, 2 * MAXTIM> fitted{};
};

void write_curves(platform::TextFile& spl, std::string_view label, const platform::FixedString<16>& species,
                  const Curve& c) {
    static const platform::Layout curve("(A,/,(1P,2E11.3))");
    const std::string run = std::string(label) + " " + species.str();
    spl.put_record("");
    platform::FreeFormat ff(spl, false);
    ff << "* " + run;
    ff.end();
    platform::write(spl, curve, "A " + run, platform::values(c.measured.data(), 2 * c.n));
    spl.put_record("");
    platform::write(spl, curve, "1 Fits", platform::values(c.fitted.data(), 2 * c.n));
}

}  // namespace

void PLOT(BoxState& s) {
    FitControlBlock& f = s.fit;
    textinput::RecordFile data;
    data.open(tmp_file(s, "OPTDAT1.TMP"), platform::FileStatus::existing, platform::FileAccess::read_only);
    const std::string name = std::string(s.files.INTNAM.trimmed()) + ".SPL";
    platform::TextFile spl;
    spl.open(name, platform::FileStatus::unknown);

    platform::FixedString<16> stamp;
    textinput::TMARK(*s.io.clock, stamp);
    platform::FreeFormat ff(spl, false);
    ff << "#TITLE OPT " + std::string(s.files.INTNAM.trimmed()) + " (" + std::string(stamp.trimmed()) + ")";
    ff.end();
    for (const char* line : {"#XLABEL Time", "#YLABEL Conc", "#NOXLIM"}) {
        ff << line;
        ff.end();
    }

    platform::Array1<Curve, MAXCHN> curves{};
    FitDataRecord r;
    for (int run = 1; run <= f.NRUN; ++run) {
        f.IRUN = run;
        const int nc = s.model.NCHRUN(run);
        // Resetting the count is enough: older points stay in the arrays, but only the first n are
        // written.
        for (int c = 1; c <= nc; ++c) curves(c).n = 0;
        for (int i = 1; i <= f.NPTRUN(run); ++i) {
            read_record(data, r, 1);
            // The channel number comes from the file and is checked before it is used as an index.
            if (r.channel < 1 || r.channel > nc) platform::stop("PLOT ERROR:  J > NC");
            Curve& c = curves(r.channel);
            // A full curve drops the point, but the record has been read, so the file position
            // stays in step with the count.
            if (c.n == MAXTIM) continue;
            ++c.n;
            c.species = r.species;
            c.measured(2 * c.n - 1) = c.fitted(2 * c.n - 1) = r.time;
            c.measured(2 * c.n) = r.value;
            c.fitted(2 * c.n) = r.model(1);
        }
        for (int c = 1; c <= nc; ++c) {
            // A channel without points is left out; its species index could be 0 or belong to an
            // earlier run.
            if (curves(c).n > 0)
                write_curves(spl, s.names.RUNLBL(run).trimmed(), s.names.SPNAM(curves(c).species), curves(c));
        }
    }
    data.close(platform::Disposition::keep);
    spl.close(platform::Disposition::keep);

    const std::string done = "File = " + name + " created.";
    platform::FreeFormat to_listing(listing(s), false);
    to_listing << done;
    to_listing.end();
    platform::FreeFormat to_console(console(s), true);
    to_console << done;
    to_console.end();
}

}  // namespace boxmodel
