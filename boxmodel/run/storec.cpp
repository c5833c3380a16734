/*
 * Numbers a calculation and opens the files its output goes to; the same file also flushes and
 * closes them. A new calculation passes its refusal checks first, then goes into the counter, the
 * log, the listing and the optional index, and only then gets its files. An appended one skips all
 * that and reopens its stored files. The log, the index entry and the counter rewrite share
 * scratch9, so each must close it before the next opens it.
 */
#include <algorithm>
#include <cstdint>

#include "boxmodel/run/storec.h"
#include "boxmodel/run/storec_parts.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/names.h"
#include "platform/program.h"
#include "textinput/helpers_time.h"

namespace boxmodel {

namespace {

void append_calc_log(BoxState& s) {
    static const platform::Layout kLogLine("(I4,1X,A48,1X,A8,1X,A16)");
    platform::FixedString<16> stamp;
    textinput::TMARK(*s.io.clock, stamp);
    platform::TextFile& log = s.io.scratch9;
    log.open(platform::prefixed_name(s.files.LOGDIR.view(), "CALC.LOG"), platform::FileStatus::unknown,
             platform::FileAccess::append);
    const std::int32_t calcno = s.run.CALCNO;
    platform::write(log, kLogLine, calcno, s.names.TITLE.sub(1, 48), s.files.PRGNAM, stamp);
    log.close(platform::Disposition::keep);
}

// Called only when LOGEXTF names a file, which is opened as an existing one and added to at its
// end.
void append_index_entry(BoxState& s) {
    static const platform::Layout kEntry("(A8,I4)");
    const std::string_view index_file = s.files.LOGEXTF.trimmed();
    platform::TextFile& f = s.io.scratch9;
    f.open(index_file, platform::FileStatus::existing, platform::FileAccess::append);
    const std::int32_t calcno = s.run.CALCNO;
    platform::write(f, kEntry, s.names.TITLE.sub(1, 8), calcno);
    f.close(platform::Disposition::keep);
    platform::FreeFormat line(*s.io.console, true);
    line << "CalcNo for \"" << s.names.TITLE.sub(1, 8) << "\" logged in file = " << index_file;
    line.end();
}

}  // namespace

void STOREC(BoxState& s) {
    // The headers are written whole before a keyboard break can end the run.
    const platform::BreakHold hold;
    RunControlBlock& r = s.run;
    // CSV output leaves before any numbering, so NCALC, CALCNO and LCSAVE stay as they were and
    // neither counter nor log is touched.
    if (r.LCSV) {
        CSVFILE(s);
        return;
    }
    if (r.NCALC <= 0) read_calc_counter(s);
    // A number given earlier in the run is never given again, also when a
    // later model section has read a counter file not yet rewritten.
    r.NCALC = std::max(r.NCALC, s.driver.highest_calcno);

    if (r.LAPPEND) {
        // A CALCNO of zero or less counts back from the last number: with NCALC 12, 0 continues
        // calculation 12 and -1 continues 11. A positive one is taken as it stands.
        if (r.CALCNO <= 0) r.CALCNO += r.NCALC;
    } else {
        ++r.NCALC;
        r.CALCNO = r.NCALC;
    }
    if (r.CALCNO < 1 || r.CALCNO > 9999) refuse_calc_number(s, r.CALCNO);

    ChannelNames names;
    const int count = calc_channels(s, names);
    // LCSAVE is an index into C, not a count: store_output_record writes C(IFBU) to C(LCSAVE), so
    // it must agree with the species that calc_channels names.
    r.LCSAVE = s.model.NCONST + saved_species_count(s);

    if (r.LAPPEND) {
        open_calc_files_to_append(s, names, count);
        return;
    }

    // Refusals first: a refused calculation leaves no file and no log line.
    check_new_calc_files(s);
    // Raised before write_calc_counter, which saves the larger of this and NCALC.
    s.driver.highest_calcno = std::max(s.driver.highest_calcno, r.CALCNO);
    write_calc_counter(s);
    append_calc_log(s);
    static const platform::Layout kStored("(/,' -- THIS WILL BE STORED AS CALC NO.',I5)");
    const std::int32_t calcno = r.CALCNO;
    platform::write(*s.io.listing, kStored, calcno);
    if (!s.files.LOGEXTF.blank()) append_index_entry(s);
    create_calc_files(s, names, count);
    flush_calc_files(s);
}

// Which streams are open depends on LASC, LRATE and the form of an appended file, so each is
// tested first.
void flush_calc_files(BoxState& s) {
    if (s.io.cdt.is_open()) s.io.cdt.flush();
    if (s.io.cda.is_open()) s.io.cda.flush();
    if (s.io.cdt_framed.is_open()) s.io.cdt_framed.flush();
    if (s.io.rdt.is_open()) s.io.rdt.flush();
    if (s.io.rdt_framed.is_open()) s.io.rdt_framed.flush();
}

void close_calc_files(BoxState& s) {
    const auto keep = platform::Disposition::keep;
    if (s.io.cdt.is_open()) s.io.cdt.close(keep);
    if (s.io.cda.is_open()) s.io.cda.close(keep);
    if (s.io.cdt_framed.is_open()) s.io.cdt_framed.close(keep);
    if (s.io.rdt.is_open()) s.io.rdt.close(keep);
    if (s.io.rdt_framed.is_open()) s.io.rdt_framed.close(keep);
}

}  // namespace boxmodel
