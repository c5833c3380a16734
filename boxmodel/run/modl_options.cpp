/*
 * Reads the option lines of a model section up to one that begins with '.', storing what they say
 * in the run control block, the file names and the section setup. modl_options sets the defaults
 * first, so a line only has to name what differs. Each line's start is matched against a table,
 * and apply_option then sets a flag, parses a value from the same line or, for a title, reads one
 * line more. A false result on that path leads to option_error, which counts the error in run.NERR
 * and lets reading go on. The helpers share s.io.fields and split the line anew whenever they need
 * it.
 */
#include <string>

#include "boxmodel/run/modl.h"
#include "boxmodel/run/modl_input.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/helpers_text.h"
#include "textinput/helpers_time.h"

namespace boxmodel {

namespace {

// `none` has no table entry: it is the result for a line that fits no name, and apply_option turns
// it into an option error.
enum class Opt {
    CMAX, CMIN, DEBUG, DEC, EPS, ERROK, LAT, MAXSTP, CZMIN, UVFAC, MODEL, NOCLOSE, NOOUT, NOPRINTT, NPMODL,
    NSAVSS, SAVE, MUSTSAVE, SAVLST, SHOWT, NOSHOWT, SUN, TITLE, WRITCO, WRITDY, WRITR, INTRATE, XTRA, TEMP,
    NOCHEM, LOGEXT, PZ, none
};

// Blanks inside a name count: "NOCLOSE " needs a blank after the word, while "SUN" also accepts a
// line that starts with "SUNSET". No name in the table is the start of another, so the order
// matters only once a name is added that breaks this; the longer one must then come first.
struct OptionName {
    std::string_view name;  // compared over its whole length with the line's first characters
    Opt option;
};

// In matching order: the first name that the line starts with acts.
constexpr OptionName kOptions[] = {
    {"CMAX", Opt::CMAX},        {"CMIN", Opt::CMIN},         {"DEBUG", Opt::DEBUG},    {"DEC", Opt::DEC},
    {"EPS", Opt::EPS},          {"ERROK", Opt::ERROK},       {"LAT", Opt::LAT},        {"MAXSTP", Opt::MAXSTP},
    {"CZMIN", Opt::CZMIN},      {"UVFAC", Opt::UVFAC},       {"MODEL", Opt::MODEL},    {"NOCLOSE ", Opt::NOCLOSE},
    {"NOOUT   ", Opt::NOOUT},   {"NOPRINTT", Opt::NOPRINTT}, {"NPMODL", Opt::NPMODL},  {"NSAVSS", Opt::NSAVSS},
    {"SAVE", Opt::SAVE},        {"MUSTSAVE", Opt::MUSTSAVE}, {"SAVLST", Opt::SAVLST},  {"SHOWT", Opt::SHOWT},
    {"NOSHOWT", Opt::NOSHOWT},  {"SUN", Opt::SUN},           {"TITLE", Opt::TITLE},    {"WRITCO", Opt::WRITCO},
    {"WRITDY", Opt::WRITDY},    {"WRITR", Opt::WRITR},       {"INTRATE", Opt::INTRATE}, {"XTRA", Opt::XTRA},
    {"TEMP", Opt::TEMP},        {"NOCHEM", Opt::NOCHEM},     {"LOGEXT=", Opt::LOGEXT}, {"P(Z)=", Opt::PZ},
};

// The comparison starts in column 1 and respects case, so an indented or lower-case option is not
// found.
Opt match_option(const platform::FixedString<textinput::line_length>& line) {
    for (const OptionName& o : kOptions)
        if (line.view().starts_with(o.name)) return o.option;
    return Opt::none;
}

std::string_view line_text(const BoxState& s) { return s.io.input.LINE.trimmed(); }

// The bad line goes to both outputs and the error is only counted, so that one pass over the input
// can report several bad lines.
void option_error(BoxState& s) {
    listing_texts(s, {" MODL ERROR. BAD LINE = ", "\"", line_text(s), "\""});
    console_texts(s, {"Unrecognized option line: ", line_text(s)});
    ++s.run.NERR;
}

// Field 2 of the line split into at most two fields: false when missing or not a number.
bool real_value(BoxState& s, float& x) {
    const std::string_view line = s.io.input.LINE.view();
    textinput::PARSE0(s.io.fields, 2, line, 80);
    bool err = false;
    float v = 0;
    textinput::PARSER(s.io.fields, 2, v, err, line);
    // The value is parsed into a local and copied only on success; a bad line thus leaves the
    // default or an earlier setting in force.
    if (!err) x = v;
    return !err;
}

// The number passes through a 16-bit integer although the target is an int, so the options read
// this way, MAXSTP and NSAVSS, take at most 32767.
bool integer_value(BoxState& s, int& n) {
    const std::string_view line = s.io.input.LINE.view();
    textinput::PARSE0(s.io.fields, 2, line, 80);
    bool err = false;
    int16_t v = 0;
    textinput::PARSEI(s.io.fields, 2, v, err, line);
    if (!err) n = v;
    return !err;
}

void model_name(BoxState& s) {
    static const platform::Layout kDiffers("(' Model specified (',A,') differs ','from model used (',A,')')");
    const std::string_view line = s.io.input.LINE.view();
    textinput::PARSE0(s.io.fields, 2, line, 80);
    platform::FixedString<16> name;
    int16_t l = 0;
    textinput::PARSE1(s.io.fields, 2, name, l, 16, line);
    // A different model name is only reported, on listing and console; it is no option error and
    // NERR stays as it is.
    if (name == s.files.PRGNAM) return;
    platform::write(*s.io.listing, kDiffers, name.trimmed(), s.files.PRGNAM.trimmed());
    platform::write(*s.io.console, kDiffers, name.trimmed(), s.files.PRGNAM.trimmed());
}

// SAVE / MUSTSAVE with up to three words for the extra files.
bool save_option(BoxState& s, bool must) {
    // With LOPT on, both forms are refused before anything is changed, and the false result makes
    // the line an option error.
    if (s.run.LOPT) return false;
    RunControlBlock& r = s.run;
    r.LSTORE = true;
    // This is the sole difference between MUSTSAVE and SAVE.
    if (must) r.NCALC = -1;
    const std::string_view line = s.io.input.LINE.view();
    // Four fields are the option word itself and up to three more. "SAVE ASC CSV" sets LSTORE,
    // LASC and LCSV; a word that is none of the four known ones is passed over without a message.
    textinput::PARSE0(s.io.fields, 4, line, 80);
    for (int k = 2; k <= s.io.fields.count; ++k) {
        const std::string_view w = textinput::field_text(s.io.fields, k, line);
        if (w.empty()) break;
        if (w == "ASC") r.LASC = true;
        if (w == "CSV") r.LCSV = true;
        if (w == "RATE") r.LRATE = true;
        if (w == "INTRATE") r.INTRATE = true;
    }
    return true;
}

// LOGEXT=<name>: the calculation index file <name>.EXT, created with its header when new.
bool index_file_option(BoxState& s) {
    const textinput::InputLine& in = s.io.input;
    // "LOGEXT=" fills columns 1 to 7, so the name must begin in column 8; a blank there means that
    // no name was given.
    if (in.LINE(8) == ' ') return false;
    const int16_t n = textinput::LENSTR(in.LINE.view(), textinput::line_length);
    // For "LOGEXT=RUNS" the text ends in column 11, columns 8 to 11 give "RUNS", and the file is
    // RUNS.EXT.
    s.files.LOGEXTF = std::string(in.LINE.sub(8, n)) + ".EXT";
    const std::string name(s.files.LOGEXTF.trimmed());
    // An existing index file is left as it is; only a new one gets the header records below.
    if (platform::file_exists(name)) return true;
    platform::TextFile& f = s.io.scratch9;
    if (!f.try_open(name, platform::FileStatus::new_file)) return false;
    platform::FixedString<16> now;
    textinput::TMARK(*s.io.clock, now);
    platform::FreeFormat line(f, false);
    line << "Created by INT: " << now;
    line.end();
    f.put_record(".");
    f.put_record("3  1");
    f.close(platform::Disposition::keep);
    console_texts(s, {"File = ", s.files.LOGEXTF.trimmed(), " created."});
    return true;
}

void zenith_fit_file(BoxState& s, SectionSetup& setup) {
    const textinput::InputLine& in = s.io.input;
    // SUN sets both flags, this option sets VARYHV but clears LSUN: when both are given, the later
    // line decides.
    s.run.VARYHV = true;
    s.run.LSUN = false;
    const int16_t n = textinput::LENSTR(in.LINE.view(), 80);
    std::string name(s.files.MODDIR.trimmed());
    // "P(Z)=" takes five columns. "P(Z)=AB" has length 7, so columns 6 to 7 are added to MODDIR;
    // with nothing after the equals sign the file name is MODDIR followed directly by ".FZS".
    if (n >= 6) name += in.LINE.sub(6, n);
    name += ".FZS";
    setup.pzfile = name;
}

// One option line; false when it is an option error.
bool apply_option(BoxState& s, SectionSetup& setup) {
    RunControlBlock& r = s.run;
    switch (match_option(s.io.input.LINE)) {
        case Opt::CMAX: return real_value(s, r.CMAX);
        case Opt::CMIN: return real_value(s, r.CMIN);
        case Opt::DEBUG: r.DEBUG = true; return true;
        case Opt::DEC: return real_value(s, r.DEC);
        case Opt::EPS: return real_value(s, r.EPS);
        case Opt::ERROK: r.LSTOPERR = false; return true;
        case Opt::LAT: return real_value(s, r.LAT);
        case Opt::MAXSTP: return integer_value(s, r.MAXSTP);
        case Opt::CZMIN: return real_value(s, r.COSZMIN);
        case Opt::UVFAC: return real_value(s, r.UVFAC);
        case Opt::MODEL: model_name(s); return true;
        // Accepted without effect, so that input containing it raises no error.
        case Opt::NOCLOSE: return true;
        case Opt::NOOUT:
            // LECHO off silences the echo of the lines that follow and the parameter summary; this
            // line itself was echoed before it was applied. Unlike NOPRINTT, this option leaves
            // WRITCO alone.
            r.LECHO = false;
            r.NPMODL = true;
            r.NOPRNT = true;
            r.WRITR = false;
            r.WRITDY = false;
            return true;
        case Opt::NOPRINTT:
            r.NOPRNT = true;
            r.WRITR = false;
            r.WRITDY = false;
            r.WRITCO = false;
            return true;
        case Opt::NPMODL: r.NPMODL = true; return true;
        case Opt::NSAVSS: return integer_value(s, r.NSAVSS);
        case Opt::SAVE: return save_option(s, false);
        case Opt::MUSTSAVE: return save_option(s, true);
        // Nothing is set here: the line is accepted, or counted as an error when LOPT is on.
        case Opt::SAVLST: return !r.LOPT;
        case Opt::SHOWT: r.SHOWT = true; return true;
        case Opt::NOSHOWT: r.SHOWT = false; return true;
        case Opt::SUN:
            r.VARYHV = true;
            r.LSUN = true;
            return true;
        case Opt::TITLE:
            // The title is the next input line, taken here and not by the loop in modl_options, so
            // a title that begins with '.' does not end the options.
            if (!read_input_line(s, "TITLE: ")) input_ended(s);
            s.names.TITLEDEF = s.io.input.LINE.sub(1, 80);
            return true;
        // The three WRIT options also clear NOPRNT, which makes the order of lines matter: WRITR
        // after NOPRINTT prints again, whereas NOPRINTT after WRITR switches it off.
        case Opt::WRITCO: r.WRITCO = true; r.NOPRNT = false; return true;
        case Opt::WRITDY: r.WRITDY = true; r.NOPRNT = false; return true;
        case Opt::WRITR: r.WRITR = true; r.NOPRNT = false; return true;
        case Opt::INTRATE: r.INTRATE = true; return true;
        case Opt::XTRA: return real_value(s, setup.XTRA);
        case Opt::TEMP: return real_value(s, r.TEMP);
        case Opt::NOCHEM: r.NOCHEM = true; return true;
        case Opt::LOGEXT: return index_file_option(s);
        case Opt::PZ: zenith_fit_file(s, setup); return true;
        case Opt::none: break;
    }
    return false;
}

}  // namespace

void modl_options(BoxState& s, SectionSetup& setup) {
    static const platform::Layout kUsed(
        "(/,' INTEGRATION PARAMETERS USED:',/,/,1X,5X,'EPS =',1P,G11.3,T50,'CMIN =',G11.3,/,' ',5X,'XTRA =',G11.3,"
        "T30,'CMAX =',G11.3,T50,'MAXSTP =',I5)");
    static const platform::Layout kModelUsed("('Model used = ',A)");
    set_option_defaults(s);
    setup.XTRA = 0.0f;
    setup.pzfile.clear();
    const textinput::InputLine& in = s.io.input;
    for (;;) {
        // A line held in the setup is used before new input is read. Only its text was kept, so
        // LINLEN is worked out again, and the flag is cleared because the same line would
        // otherwise come back on each pass.
        if (setup.line_held) {
            s.io.input.LINE = setup.held_line;
            s.io.input.LINLEN = static_cast<int16_t>(setup.held_line.len_trim());
            setup.line_held = false;
        } else if (!read_input_line(s, "PARM:")) {
            input_ended(s);
        }
        if (in.LINE(1) == '.') break;
        // Lines with a blank or '!' in column 1 are comments; they are skipped before the echo and
        // do not reach the listing.
        if (in.LINE(1) == ' ' || in.LINE(1) == '!') continue;
        // The echo comes before the option is applied, because TITLE replaces the contents of
        // LINE.
        if (s.run.LECHO) listing_texts(s, {" ", line_text(s)});
        if (!apply_option(s, setup)) option_error(s);
    }
    const RunControlBlock& r = s.run;
    if (r.LECHO) platform::write(*s.io.listing, kUsed, r.EPS, r.CMIN, setup.XTRA, r.CMAX, r.MAXSTP);
    if (r.NOCHEM) listing_texts(s, {"****** CHEMISTRY TURNED OFF ******"});
    if (r.LOPT) {
        platform::write(s.io.unit12, kModelUsed, s.files.PRGNAM.trimmed());
        s.io.unit12.close(platform::Disposition::keep);
    }
}

}  // namespace boxmodel
