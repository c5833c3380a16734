/*
 * Sets up a fit from the input: old files go, defaults are set, then the parameters and the runs
 * are read. The parameter step comes first, and a failure in either sets LABORT and returns before
 * INDOPT is set. On success INDOPT tells INTOPT that its first call has no pass to evaluate.
 */
#include "boxmodel/fitting/fit_files.h"
#include "boxmodel/fitting/opt.h"
#include "boxmodel/fitting/optini_parts.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace boxmodel {

using namespace fit_detail;

namespace fit_detail {

// Returns false so that a reader can report and fail in one return statement.
bool definition_error(BoxState& s, std::string_view message) {
    platform::FreeFormat ff(console(s), true);
    ff << message;
    ff.end();
    return false;
}

bool read_error(BoxState& s) {
    definition_error(s, "<EOF> OR ERROR IN READING DATA TO FIT.");
    platform::FreeFormat ff(console(s), true);
    ff << "Last record = " << s.io.input.LINE.trimmed();
    ff.end();
    return false;
}

}  // namespace fit_detail

void OPTINI(BoxState& s) {
    FitControlBlock& f = s.fit;
    s.run.LSTORE = false;
    for (const char* name : {"OPTDAT0.TMP", "OPTDAT1.TMP", "OPTDAT2.TMP", "INTOPT.TMP", "INTOP2.TMP"})
        platform::remove_file(tmp_file(s, name));
    // A command file left from an earlier fit would otherwise be obeyed after the first pass.
    platform::remove_file(command_file(s));
    f.NPAR = 0;
    // These defaults have to be set before read_parameters, whose control lines overwrite them.
    f.MAXITR = 100;
    f.FLAMDA = 0.001f;
    f.MINFAC = 1.0001f;
    f.MINCHI = 0.0f;
    f.LOPTPR = false;
    s.fitwork = FitWorkBlock{};
    for (int j = 1; j <= MAXFPAR; ++j) s.fitwork.FLAG(j) = ' ';

    if (!read_parameters(s)) {
        s.run.LABORT = true;
        return;
    }
    list_parameters(s);

    textinput::RecordFile data;
    platform::TextFile setup;
    data.open(tmp_file(s, "OPTDAT0.TMP"), platform::FileStatus::scratch);
    setup.open(tmp_file(s, "INTOPT.TMP"), platform::FileStatus::scratch);
    f.NRUN = 0;
    s.fitwork.SUMWY2 = 0.0f;
    setup.put_record(".SETDEF");
    const bool ok = read_runs(s, data, setup);
    // The closing line is written just for a complete set of runs, but both files are closed
    // either way.
    if (ok) setup.put_record(".END");
    data.close(platform::Disposition::keep);
    setup.close(platform::Disposition::keep);
    if (!ok) {
        s.run.LABORT = true;
        return;
    }

    static const platform::Layout sum("(/,' Sum (wt*y^2) =',1P,E12.3,/)");
    static const platform::Layout follow("(/,/,' INTEGRATIONS WITH INITIAL PARAMETERS FOLLOW:',/,/,1X)");
    platform::write(listing(s), sum, s.fitwork.SUMWY2);
    f.ITER = 0;
    f.INDOPT = OPT_BEFORE_FIRST;
    platform::write(listing(s), follow);
}

}  // namespace boxmodel
