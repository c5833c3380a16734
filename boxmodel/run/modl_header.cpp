/*
 * Starts a model section: it settles whether there is one, reads its title, prints the banner and,
 * for a fitting run, opens the optimisation log. Input lines are taken in a fixed order: an
 * optional OPT line, the title, then the log comments when the log was named by the user. What the
 * later loader steps need is left in SectionSetup, while the end of the run is signalled through
 * s.run.LEOF.
 */
#include <algorithm>
#include <string>

#include "boxmodel/run/modl.h"
#include "boxmodel/run/modl_input.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/helpers_text.h"
#include "textinput/helpers_time.h"

namespace boxmodel {

namespace {

// The 16-character stamp holds the date in its first half and the time in its second. Both views
// point into setup.stamp, so they are valid only as long as setup is.
std::string_view stamp_date(const SectionSetup& setup) { return setup.stamp.sub(1, 8); }
std::string_view stamp_time(const SectionSetup& setup) { return setup.stamp.sub(9, 16); }

// The log named by "OPTLOG <name>" (appended to), or <LOG dir><input>.LOG (new).
void open_fit_log(BoxState& s, SectionSetup& setup) {
    const textinput::InputLine& in = s.io.input;
    platform::TextFile& log = s.io.unit12;
    if (in.LINE.sub(4, 6) == "LOG") {
        const int16_t n = textinput::LENSTR(in.LINE.view(), 80);
        // The name starts in column 8: "OPTLOG RUN1" has length 11, so columns 8 to 11 give RUN1.
        // A line shorter than 8 has no name part, and the name is left blank.
        s.fitlog.OPTLOGF = n >= 8 ? in.LINE.sub(8, n) : std::string_view();
        setup.log_append = true;
        if (!log.try_open(s.fitlog.OPTLOGF.trimmed(), platform::FileStatus::unknown, platform::FileAccess::append)) {
            console_texts(s, {"CAN'T OPEN OPT LOG FILE = ", s.fitlog.OPTLOGF.view()});
            platform::stop("", 2);
        }
    } else {
        int16_t n = 0;
        s.fitlog.OPTLOGF.clear();
        textinput::FILNAM(n, s.fitlog.OPTLOGF, s.files.LOGDIR.view(), s.files.INTNAM.view(), ".LOG");
        setup.log_append = false;
        log.open(s.fitlog.OPTLOGF.trimmed(), platform::FileStatus::unknown);
    }
}

// The "*END"-terminated comment block of a fit log that is appended to:
// starred lines are also kept in OPTLOG.TMP for the user.
void copy_log_comments(BoxState& s) {
    static const platform::Layout kBlank("(1X)");
    static const platform::Layout kPlain("(A)");
    static const platform::Layout kListStar("(10X,' --> ',A)");
    static const platform::Layout kLogStar("(' --> ',A)");
    static const platform::Layout kListPlain("(10X,A)");
    platform::TextFile& log = s.io.unit12;
    platform::TextFile& keep = s.io.scratch9;
    // An existing file would otherwise be opened again, and comments of an earlier section could
    // remain in it.
    platform::remove_file("OPTLOG.TMP");
    keep.open("OPTLOG.TMP", platform::FileStatus::unknown);
    platform::write(log, kBlank);
    platform::write(*s.io.listing, kBlank);
    const textinput::InputLine& in = s.io.input;
    for (;;) {
        if (!read_input_line(s, "OPTLOG: ")) input_ended(s);
        if (in.LINE.view().starts_with("*END")) break;
        // A blank line counts as one character, so that it is still copied as a line of its own.
        const int n = std::max<int>(1, textinput::LENSTR(in.LINE.view(), 80));
        // A lone star is copied as plain text because nothing follows it. From "*RUN A" the text
        // "RUN A" goes bare to OPTLOG.TMP and behind an arrow to the listing and the log.
        if (n > 1 && in.LINE(1) == '*') {
            const std::string_view text = in.LINE.sub(2, n);
            platform::write(keep, kPlain, text);
            platform::write(*s.io.listing, kListStar, text);
            platform::write(log, kLogStar, text);
        } else {
            const std::string_view text = in.LINE.sub(1, n);
            platform::write(*s.io.listing, kListPlain, text);
            platform::write(log, kPlain, text);
        }
    }
    platform::write(log, kBlank);
    platform::write(*s.io.listing, kBlank);
    // The unit must be free again here, because load_model_file opens the model file on the same
    // scratch9.
    keep.close(platform::Disposition::keep);
}

// A blank line after ".END": only blank lines up to the end of the input are
// no new section. Otherwise the blank line was the header (a blank title) and
// the first other line, now in LINE, is held for the options.
bool blank_header_of_a_section(BoxState& s, SectionSetup& setup) {
    textinput::InputLine& in = s.io.input;
    do {
        if (!read_input_line(s, "PARM:")) return false;
    } while (in.LINLEN == 0);
    // The line is saved before LINE is cleared; the caller then takes its title from the cleared
    // LINE and gets a blank one.
    setup.held_line = in.LINE;
    setup.line_held = true;
    in.LINE.clear();
    in.LINLEN = 0;
    return true;
}

}  // namespace

bool modl_header(BoxState& s, SectionSetup& setup) {
    static const platform::Layout kLogHead("(A,/,/,'FILE = ',A8,5X,'DATE = ',A8,1X,A8)");
    static const platform::Layout kBanner(
        "(' ',130('*'),/,/,1X,29X,'T O L V E   M O D E L   I N T E',' G R A T I O N   P R O G R A M',/,/,1X,57X,"
        "'FILE = ',A16,/,/,1X,52X,A8,1X,A8,/,/,1X,25X,A80,/,/,1X,130('*'),/)");
    static const platform::Layout kParmsHead("(/,' LIST OF PARAMETERS INPUT:',/)");
    textinput::InputLine& in = s.io.input;
    textinput::TMARK(*s.io.clock, setup.stamp);
    // Reset for each section, since the state may still carry the fitting flag of the section
    // before.
    s.run.LOPT = false;

    if (!read_input_line(s, "HEADER: ")) {
        if (s.run.LNEWMOD) {
            // The input ended after a ".END": the run is complete.
            s.run.LEOF = true;
            return false;
        }
        input_ended(s);
    }
    // The order of the tests matters: blank_header_of_a_section consumes input, so it may run only
    // when a section after ".END" starts with a blank line. In the first section a blank line is
    // simply a blank title.
    if (s.run.LNEWMOD && in.LINLEN == 0 && !blank_header_of_a_section(s, setup)) {
        s.run.LEOF = true;
        return false;
    }
    if (in.LINE.sub(1, 3) == "OPT") {
        s.run.LOPT = true;
        open_fit_log(s, setup);
        if (!read_input_line(s, "OPT HEADER: ")) {
            // A log named by the user may hold earlier results and is kept; a log newly made for
            // this section has nothing in it yet and is removed.
            s.io.unit12.close(setup.log_append ? platform::Disposition::keep : platform::Disposition::remove);
            input_ended(s);
        }
        platform::write(s.io.unit12, kLogHead, in.LINE.trimmed(), s.files.INTNAM.sub(1, 8), stamp_date(setup), stamp_time(setup));
    }
    const platform::FixedString<80> title(in.LINE.sub(1, 80));
    platform::write(*s.io.listing, kBanner, s.files.INTNAM, stamp_date(setup), stamp_time(setup), title);
    if (!s.names.PRMARG.blank())
        listing_texts(s, {"PARAMETERS READ FROM ", s.names.PRMARG.trimmed(), ".PRM."});
    platform::write(*s.io.listing, kParmsHead);
    // Comes after the title has been read and the parameter heading printed, because the comment
    // lines follow the title in the input and are echoed under that heading.
    if (s.run.LOPT && setup.log_append) copy_log_comments(s);
    return true;
}

}  // namespace boxmodel
