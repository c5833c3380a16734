/*
 * Reads one calculation block as a loop over command lines, which goes on as long as a command
 * returns Next::read_line. RDCKC clears the result flags and block_start puts the defaults in
 * place before the first command can change them. dispatch then compares the start of the line
 * with the command names in a fixed order; what it does not handle goes on to echoed_line, where
 * the last resort is to read it as a value line. Some commands read further lines of their own and
 * so can also meet the end of the input. BoxState carries the results, while CalculationBlock
 * keeps what matters only within the block.
 */
#include "boxmodel/run/rdckc.h"

#include <cstdlib>
#include <string>

#include "boxmodel/chemistry/newphk.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "boxmodel/run/rdckc_steps.h"
#include "boxmodel/run/values.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/helpers_text.h"

namespace boxmodel {

namespace rdckc {

bool read_line(BoxState& s, std::string_view prompt) {
    textinput::INBUF(s.io.input, *s.io.console, prompt, static_cast<int16_t>(prompt.size()));
    return s.io.input.INSTAT != 2;
}

// Only the start of the line is compared, so a command that begins with another command's name
// must be tested first.
bool begins(const BoxState& s, std::string_view word) { return s.io.input.LINE.view().starts_with(word); }

std::string_view line_text(const BoxState& s) {
    const auto& line = s.io.input.LINE;
    return line.view().substr(0, static_cast<std::size_t>(textinput::LENSTR(line.view(), 80)));
}

// The quotes are joined to the line beforehand, so that both go out as a single item.
void quoted_line(platform::RecordSink& sink, bool console, std::string_view text, std::string_view line) {
    std::string quoted;
    quoted.reserve(line.size() + 2);
    quoted.append(1, '"').append(line).append(1, '"');
    platform::FreeFormat ff(sink, console);
    ff << text << quoted;
    ff.end();
}

}  // namespace rdckc

using rdckc::begins;
using rdckc::Next;

// Reports whatever LINE holds at the moment of the call, so it has to run before another line is
// read.
void bad_line_error(BoxState& s) {
    const std::string_view line = rdckc::line_text(s);
    s.io.listing->put_record(" *** ERROR IN READING RUN CONDITIONS ***");
    rdckc::quoted_line(*s.io.listing, false, " BAD LINE = ", line);
    rdckc::quoted_line(*s.io.console, true, "INPUT ERROR.  BAD LINE = ", line);
    ++s.run.NERR;
}

namespace {

void block_start(BoxState& s, CalculationBlock& blk) {
    ModelBlock& m = s.model;
    blk.restored = restore_rates(s);
    for (int i = 1; i <= m.NCO; ++i) m.COEF(i) = s.defaults.COEFDEF(i);
    refresh_temperature_at_start(s, blk);
    // Under fixed light the photolysis coefficients get their own defaults. They live in the same
    // COEF array, so this has to follow the loop over COEFDEF, which could otherwise overwrite
    // them.
    if (!s.run.VARYHV)
        for (int j = 1; j <= m.NPHOTK; ++j) m.COEF(m.IPHK(j)) = s.defaults.PHKDEF(j);
    s.names.TITLE = s.names.TITLEDEF;
}

// The block's first command line: a ".CONT" continues the previous
// calculation; anything else starts from the default concentrations.
// True when the line still has to be dispatched.
bool first_command_line(BoxState& s, CalculationBlock& blk) {
    static const platform::Layout kHeader("(A1,/,A,/,/,' INITIAL CONDITIONS AND PARAMETERS ','SPECIFIED',/,/,1X)");
    RunControlBlock& run = s.run;
    ModelBlock& m = s.model;
    // Cleared before the test for ".CONT", so that a second ".CONT" in the block is reported as
    // out of place.
    blk.first_line = false;
    if (run.LECHO && !run.LOPT) platform::write(*s.io.listing, kHeader, "\f", s.names.MODTITLE.trimmed());
    if (begins(s, ".CONT")) {
        if (run.LECHO) s.io.listing->put_record(" *NOTE*  THIS IS A CONTINUATION OF THE LAST CALC.");
        // A continuation starts at the time the last calculation ended and keeps the
        // concentrations in C, because it returns before the defaults are copied.
        run.T0 = run.TEND;
        run.LCONT = true;
        return false;
    }
    for (int i = 1; i <= m.NSPEC; ++i) m.C(i) = s.defaults.C0DEF(i);
    // Pieces of varying coefficients from an earlier block are still in use; a fresh start needs
    // the first of them again, not the one reached last.
    if (m.NVC > 0) {
        load_first_piece(s);
        blk.fresh_piece = true;
    }
    return true;
}

void set_photolysis_now(BoxState& s) {
    // With variable light the command is refused and counted as an error, and SETPHK is not
    // called.
    if (s.run.VARYHV) {
        s.io.listing->put_record("CAN'T SET PHOT. K'S WITHVARIABLE LIGHT INTENSITY.");
        ++s.run.NERR;
        return;
    }
    if (s.run.LECHO) s.io.listing->put_record(" PHOTOLYSIS RATES SET");
    PhotolysisOutput out{*s.io.listing, *s.io.console};
    SETPHK(s, out);
}

// Orders 11 to 21 of the command table: the lines that are echoed.
Next echoed_line(BoxState& s, CalculationBlock& blk) {
    if (s.run.LECHO) rdckc::quoted_line(*s.io.listing, false, " INPUT = ", rdckc::line_text(s));
    if (begins(s, ".SD-")) return rdckc::spectral_distribution(s);
    if (begins(s, ".VARYCO")) return rdckc::copy_varying_coefficients(s);
    if (begins(s, ".NOVCO")) {
        drop_varying_coefficients(s);
        s.run.LRDVCO = false;
        return Next::read_line;
    }
    // Has to stand before ".GET", which would match this line too.
    if (begins(s, ".GETALO")) return rdckc::aloft_calculation(s);
    if (begins(s, ".GET")) return rdckc::start_from_stored(s);
    if (begins(s, ".NAME")) return rdckc::rename_species(s);
    if (begins(s, ".LUMP")) {
        s.io.listing->put_record(" ** LUMP NOT SUPPORTED **");
        bad_line_error(s);
        return Next::read_line;
    }
    if (begins(s, ".SOLPARM")) {
        PhotolysisOutput out{*s.io.listing, *s.io.console};
        NEWPHK(s, -1.0f, out, s.io.input);
        return Next::read_line;
    }
    // The sign of NMAXSP is the switch and its size the number of species. With 3 species
    // ".NOLOGMAX" gives -3 and ".LOGMAX" gives 3 again; abs makes a repeated command harmless.
    if (begins(s, ".LOGMAX")) {
        s.model.NMAXSP = std::abs(s.model.NMAXSP);
        return Next::read_line;
    }
    if (begins(s, ".NOLOGMAX")) {
        s.model.NMAXSP = -std::abs(s.model.NMAXSP);
        return Next::read_line;
    }
    if (!value_line(s, blk)) bad_line_error(s);
    return Next::read_line;
}

Next dispatch(BoxState& s, CalculationBlock& blk) {
    // A lone dot does nothing. Like ".OPTLOG" it is handled before the first-line test, so a
    // ".CONT" may still follow it.
    if (begins(s, ". ")) return Next::read_line;
    if (begins(s, ".END")) {
        s.run.LNEWMOD = true;
        return Next::finished;
    }
    if (begins(s, ".OPTLOG")) return rdckc::comment_block(s);
    if (blk.first_line) {
        if (!first_command_line(s, blk)) return Next::read_line;
    } else if (begins(s, ".CONT")) {
        s.io.listing->put_record(" RDCKC ERROR: '.CONT' COMMAND OUT-OF-PLACE.");
        ++s.run.NERR;
        return Next::read_line;
    }
    if (begins(s, ".SETDEF")) {
        set_defaults(s, blk);
        return Next::read_line;
    }
    if (begins(s, ".SETHV")) {
        set_photolysis_now(s);
        return Next::read_line;
    }
    // Tested before ".INT", which would otherwise take this line as the end of the block.
    if (begins(s, ".INTCONT")) {
        s.io.listing->put_record("RDCKC ERROR.  '.INTCONT' NOT USED IN THIS VERSION.");
        ++s.run.NERR;
        return Next::read_line;
    }
    if (begins(s, ".INT")) return rdckc::end_of_block(s, blk);
    if (begins(s, ".LBL")) return rdckc::label_line(s);
    if (begins(s, ".TITLE")) return rdckc::title_line(s);
    return echoed_line(s, blk);
}

// A block abandoned after ".VARYCO" leaves a copied text that no one will
// turn into pieces.
void abandon_block(BoxState& s) {
    if (s.run.LRDVCO) {
        drop_varying_coefficients(s);
        s.run.LRDVCO = false;
    }
}

}  // namespace

void RDCKC(BoxState& s) {
    RunControlBlock& run = s.run;
    run.PHREFI = 0;
    run.LNEWSD = run.LRDVCO = run.LNEWMOD = run.LEOF = run.LPHKSET = run.LCONT = false;
    // ".GETALO" stores only numbers above zero, so this value cannot be mistaken for a chosen
    // calculation.
    s.model.IGETALO = -9999;
    CalculationBlock blk;

    // Stays in force if the very first read fails; block_start is then skipped and the defaults
    // are not applied.
    Next next = Next::end_of_input;
    if (rdckc::read_line(s, "NEW RDCKC: ")) {
        block_start(s, blk);
        for (;;) {
            next = dispatch(s, blk);
            if (next != Next::read_line) break;
            if (!rdckc::read_line(s, "RDCKC: ")) {
                next = Next::end_of_input;
                break;
            }
        }
    }
    if (next == Next::end_of_input) run.LEOF = true;
    if (run.LEOF || run.LNEWMOD) abandon_block(s);
}

}  // namespace boxmodel
