/*
 * Writes the progress of the fit to the log file, with the start and iteration lines repeated on
 * the console. The log is opened and closed for each entry and not held open during the
 * integrations. Both line writers take any record sink, which lets one layout serve the file and
 * the console. During the fit a log that cannot be opened stops the program, but the closing entry
 * is then just left out.
 */
#include "boxmodel/fitting/intopt_parts.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "textinput/helpers_time.h"

namespace boxmodel::fit_detail {

namespace {

platform::TextFile open_log_or_stop(BoxState& s) {
    platform::TextFile log;
    if (!open_log(s, log)) {
        platform::FreeFormat ff(console(s), true);
        ff << " PROBLEM OPENING OPT .LOG FILE.";
        ff.end();
        platform::stop("OPTIMIZATION ABORTED.");
    }
    return log;
}

void start_line(BoxState& s, platform::RecordSink& out) {
    static const platform::Layout first("(1X,I4,1P,G12.3,G10.3,8X,A16,G12.4)");
    // The 35 blanks equal the columns before the name in the first layout (1 + 4 + 12 + 10 + 8),
    // so the names line up; change the two together.
    static const platform::Layout more("(35X,1P,A16,G12.4)");
    const FitWorkBlock& w = s.fitwork;
    platform::write(out, first, s.fit.ITER, s.fit.CHISQR, s.fit.FLAMDA, w.NAME(1), w.P(1));
    for (int j = 2; j <= s.fit.NPAR; ++j) platform::write(out, more, w.NAME(j), w.P(j));
}

void iteration_line(BoxState& s, platform::RecordSink& out) {
    // The 0P is needed because the scale factor 1P stays in force and would print an F8.4 value
    // ten times too large.
    static const platform::Layout first("(1X,I4,1P,G12.3,G10.3,I4,4X,A16,G12.4,1X,0P,F8.4,1X,A1)");
    static const platform::Layout more("(35X,A16,1P,G12.4,1X,0P,F8.4,1X,A1)");
    const FitControlBlock& f = s.fit;
    const FitWorkBlock& w = s.fitwork;
    const auto flag = [&w](int j) { return std::string_view(&w.FLAG(j), 1); };
    // FLAMDA has already been divided by 10 for the next step here, while TRIES still counts the
    // estimates of this iteration.
    platform::write(out, first, f.ITER, f.CHISQR, f.FLAMDA, f.TRIES, w.NAME(1), w.P(1), w.SSQD(1), flag(1));
    for (int j = 2; j <= f.NPAR; ++j) platform::write(out, more, w.NAME(j), w.P(j), w.SSQD(j), flag(j));
}

}  // namespace

void log_start(BoxState& s) {
    static const platform::Layout head(
        "(' ITER',3X,'CHISQR',5X,'FLAMDA',3X,'TRIES',2X,'PARAMETER',10X,'VALUE',6X,'SSQDeriv',/)");
    platform::TextFile log = open_log_or_stop(s);
    log.put_record("");
    platform::write(log, head);
    start_line(s, log);
    log.close(platform::Disposition::keep);
    start_line(s, console(s));
}

void log_iteration(BoxState& s) {
    platform::TextFile log = open_log_or_stop(s);
    log.put_record("");
    iteration_line(s, log);
    log.close(platform::Disposition::keep);
    iteration_line(s, console(s));
}

void log_end(BoxState& s) {
    static const platform::Layout first("(/,1X,A8,1X,A14,'  [',A16,']',1P,E10.2,4X,A8,G12.4)");
    static const platform::Layout more("(58X,1P,A8,G12.4)");
    platform::TextFile log;
    if (!open_log(s, log)) return;
    const FitWorkBlock& w = s.fitwork;
    platform::FixedString<16> stamp;
    textinput::TMARK(*s.io.clock, stamp);
    // PPREV holds the last accepted values, the ones CHISQR belongs to; P may hold an estimate
    // that was never run.
    platform::write(log, first, s.files.INTNAM, w.outcome, stamp, s.fit.CHISQR, w.NAME(1), w.PPREV(1));
    for (int j = 2; j <= s.fit.NPAR; ++j) platform::write(log, more, w.NAME(j), w.PPREV(j));
    log.put_record(std::string(79, '-'));
    log.close(platform::Disposition::keep);
}

}  // namespace boxmodel::fit_detail
