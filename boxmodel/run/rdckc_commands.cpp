// The commands of a calculation block that read more than their own line or
// change more than one value.
#include <cstdint>

#include "boxmodel/chemistry/sdread.h"
#include "boxmodel/run/getcal.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/rdckc_steps.h"
#include "platform/format_writer.h"
#include "textinput/helpers_text.h"

namespace boxmodel::rdckc {

namespace {

constexpr int kLineWidth = 80;

// Commands look at the first 80 columns only; anything further right is ignored.
std::string_view line80(const BoxState& s) { return s.io.input.LINE.view().substr(0, kLineWidth); }

// Splits LINE(1:80) into at most n fields.
void split(BoxState& s, int n) { textinput::PARSE0(s.io.fields, static_cast<int16_t>(n), line80(s), kLineWidth); }

// The error is reported and counted, but the block goes on with the next line.
Next bad_line(BoxState& s) {
    bad_line_error(s);
    return Next::read_line;
}

}  // namespace

Next comment_block(BoxState& s) {
    static const platform::Layout kHead("(/,/,' LOG COMMENTS:')");
    static const platform::Layout kListed("(20X,A)");
    if (!s.run.LOPT) return Next::read_line;
    platform::write(*s.io.listing, kHead);
    platform::TextFile& log = s.io.log10;
    // Opened for appending, so comments from earlier blocks stay; both ways out of the loop close
    // the file.
    log.open(s.fitlog.OPTLOGF.trimmed(), platform::FileStatus::existing, platform::FileAccess::append);
    log.put_record(" ");
    for (;;) {
        if (!read_line(s, "LOG COMMENT: ")) {
            log.close();
            return Next::end_of_input;
        }
        if (begins(s, "*END")) break;
        const std::string_view text = line_text(s);
        platform::write(*s.io.listing, kListed, text);
        log.put_record(text);
    }
    log.close();
    return Next::read_line;
}

// Lines with '!' in column 1 are skipped until a title is found. The title holds for this block,
// since the next one starts again from TITLEDEF.
Next title_line(BoxState& s) {
    for (;;) {
        if (!read_line(s, "TITLE: ")) return Next::end_of_input;
        if (s.io.input.LINE(1) != '!') break;
    }
    s.names.TITLE = line80(s);
    return Next::read_line;
}

Next label_line(BoxState& s) {
    const auto& line = s.io.input.LINE;
    const char digit = line(5);
    if (digit != ' ' && (digit < '0' || digit > '9')) return bad_line(s);
    // The digit after ".LBL" picks the first of six label slots; a blank or 0 counts as 1.
    const int n = digit == ' ' || digit == '0' ? 1 : digit - '0';
    int start = 7;
    while (start <= 16 && (line(start) == ' ' || line(start) == '\t')) ++start;
    // No label text up to column 16, or a slot from 7 to 9, makes the line ignored, not an error.
    if (start > 16 || n >= 7) {
        if (s.run.LECHO) quoted_line(*s.io.listing, false, " ** IGNORED .LBL INPUT: ", line_text(s));
        return Next::read_line;
    }
    // Labels are placed by column: 8-column groups from the first label character.
    for (int slot = n, from = start; slot <= 6; ++slot, from += 8) {
        // Slot n covers TITLE columns 8n-7 to 8n: ".LBL3" starts at column 17, and slot 6 ends at
        // 48. The first blank group ends the copying, and the slots from there on keep their text.
        const std::string_view group = line.sub(from, from + 7);
        if (group.find_first_not_of(' ') == std::string_view::npos) break;
        for (int k = 0; k < 8; ++k) s.names.TITLE(8 * slot - 7 + k) = group[static_cast<std::size_t>(k)];
    }
    return Next::read_line;
}

Next spectral_distribution(BoxState& s) {
    // A model without photolysis types has no use for a spectral distribution, so the line counts
    // as bad.
    if (s.model.NPHOTK == 0) return bad_line(s);
    s.names.SDFILE = s.io.input.LINE.sub(5, 16);
    s.run.LNEWSD = true;
    PhotolysisOutput out{*s.io.listing, *s.io.console};
    SDREAD(s, out, s.io.input);
    if (s.run.IERR == 2) ++s.run.NERR;
    // With a blank file name, INSTAT 2 after SDREAD is taken as the end of the input itself, and
    // the block ends there.
    if (s.names.SDFILE.blank() && s.io.input.INSTAT == 2) return Next::end_of_input;
    return Next::read_line;
}

Next copy_varying_coefficients(BoxState& s) {
    // Any earlier coefficient file is closed and removed first, because the new text is opened
    // under the same name.
    drop_varying_coefficients(s);
    // Set before the lines are read: if the input ends before "#END", RDCKC sees the flag and
    // drops the partial copy.
    s.run.LRDVCO = true;
    platform::TextFile& text = s.io.vco_text;
    text.open(varying_coefficient_file_name(s.files), platform::FileStatus::scratch);
    for (;;) {
        if (!read_line(s, "VCO: ")) return Next::end_of_input;
        if (begins(s, "#END")) break;
        const auto& in = s.io.input;
        text.put_record(in.LINE.view().substr(0, static_cast<std::size_t>(in.LINLEN)));
    }
    return Next::read_line;
}

Next aloft_calculation(BoxState& s) {
    static const platform::Layout kRewritten("('.GETALO',I5)");
    split(s, 2);
    int16_t number = 0;
    bool err = false;
    textinput::PARSEI(s.io.fields, 2, number, err, line80(s));
    if (err) return bad_line(s);
    int n = number;
    // Zero or a negative number counts back from the current calculation: with NCALC = 5, 0 means
    // 5 and -1 means 4.
    if (n <= 0) n += s.run.NCALC;
    if (n <= 0) {
        // The line is rewritten so that the error report shows the number worked out: -3 with
        // NCALC = 2 is reported as -1.
        platform::write_fixed(s.io.input.LINE, kRewritten, n);
        return bad_line(s);
    }
    s.model.IGETALO = n;
    return Next::read_line;
}

Next start_from_stored(BoxState& s) {
    static const platform::Layout kRewritten("('.GET',I5)");
    RunControlBlock& run = s.run;
    split(s, 3);
    int16_t number = 0;
    bool err_number = false, err_time = false;
    textinput::PARSEI(s.io.fields, 2, number, err_number, line80(s));
    textinput::PARSER(s.io.fields, 3, run.VALUE, err_time, line80(s));
    // Both the number and the time must be readable before NGET is touched or GETCAL is called.
    if (err_number || err_time) return bad_line(s);
    run.NGET = number;
    // Counted back from NCALC in the same way as for ".GETALO".
    if (run.NGET <= 0) run.NGET += run.NCALC;
    if (run.NGET <= 0) {
        platform::write_fixed(s.io.input.LINE, kRewritten, run.NGET);
        return bad_line(s);
    }
    // A calculation that was not found must not move the start time.
    const float t0 = run.T0;
    GETCAL(s, run.NGET, run.VALUE);
    if (run.IERR != 0) {
        run.T0 = t0;
        return bad_line(s);
    }
    return Next::read_line;
}

Next rename_species(BoxState& s) {
    split(s, 3);
    platform::FixedString<16> old_name, new_name;
    int16_t length = 0;
    textinput::PARSE1(s.io.fields, 2, old_name, length, 16, line80(s));
    textinput::PARSE1(s.io.fields, 3, new_name, length, 16, line80(s));
    // A species without a name could no longer be given values or stored.
    if (new_name.blank()) return bad_line(s);
    // The first species with the old name is renamed and the search stops; later lines must use
    // the new name. If none matches, the line is reported as bad.
    for (int i = 1; i <= s.model.NSPEC; ++i) {
        if (s.names.SPNAM(i) == old_name) {
            s.names.SPNAM(i) = new_name;
            return Next::read_line;
        }
    }
    return bad_line(s);
}

}  // namespace boxmodel::rdckc
