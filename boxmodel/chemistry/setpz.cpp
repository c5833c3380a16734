/*
 * Reads fitted zenith-angle functions for the photolysis types from a text file. SETPZ opens the
 * file and sorts each line with classify; an "OPT METHOD =" line sets the method for the fit lines
 * after it, and FitReader stores each fit's parameters in PHKPAR and its method in PZMETH, where
 * PZCALC finds them. The first bad line ends the reading and adds one to NERR, while fits stored
 * before it stay in place.
 */
#include <string>

#include "boxmodel/chemistry/zenith_fits.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/helpers_text.h"

namespace boxmodel {

namespace {

enum class FitLine { comment, label, method, fit };

// The keywords must start in column 1 and match their twelve columns exactly, blanks included; a
// line that fails to match is treated as a fit.
FitLine classify(const platform::FixedString<160>& line) {
    if (line(1) == '!') return FitLine::comment;
    if (line.sub(1, 12) == "JZS LABEL  =") return FitLine::label;
    if (line.sub(1, 12) == "OPT METHOD =") return FitLine::method;
    return FitLine::fit;
}

// Method of an "OPT METHOD =" line from columns 14-19; 0 when not recognised.
int method_word(const platform::FixedString<160>& line) {
    // The trailing blanks are part of the comparison, so "ABE" is not taken for "AB" nor "ABEF"
    // for "ABE".
    if (line.sub(14, 19) == "AB    ") return PZ_AB;
    if (line.sub(14, 19) == "ABE   ") return PZ_ABE;
    if (line.sub(14, 17) == "ABEF") return PZ_ABEF;
    return 0;
}

// Photolysis type named `name`: a known type, or a new one for a named
// coefficient. 0: no such name (the line is skipped); -1: no room for a new type.
int fit_target(BoxState& s, const platform::FixedString<8>& name) {
    ModelBlock& m = s.model;
    // Existing types are searched first, so a name that is already a type gets its fit replaced
    // and no second entry.
    for (int j = 1; j <= m.NPHOTK; ++j)
        if (s.names.PHKNAM(j) == name) return j;
    for (int i = 1; i <= m.NCO; ++i) {
        if (!(s.names.CONAM(i) == name)) continue;
        if (m.NPHOTK == MAXPHK) return -1;
        const int j = ++m.NPHOTK;
        m.IPHK(j) = i;
        s.defaults.PHKDEF(j) = 0.0f;
        s.names.PHKNAM(j) = name;
        // Method 0 marks the new type as having no fit yet; PZCALC gives such a type a zero rate.
        // It stays that way if the rest of the line fails to decode.
        m.PZMETH(j) = 0;
        return j;
    }
    return 0;
}

// Carries the method in force from one line to the next, so one file can hold groups of fits with
// different methods.
struct FitReader {
    BoxState& s;
    PhotolysisOutput& out;
    textinput::FieldTable& fields;
    // 0 until a method line has been read, and fit lines are refused while it is 0.
    int default_method = 0;

    void echo(std::string_view text) {
        platform::FreeFormat line(out.listing, false);
        line << " " << text;
        line.end();
    }

    // One fit line; false on the read error.
    bool fit(const platform::FixedString<160>& line, int16_t length) {
        static const platform::Layout kParms("(1X,'F(Z) PARMS FOR ',A8,' =',1P,5E12.3)");
        if (default_method == 0) {
            out.listing.put_record(" UNDEFNIED OPT METHOD");
            return false;
        }
        const std::string_view text = line.view().substr(0, static_cast<std::size_t>(length));
        // The seven fields are the name, five parameters and a method choice.
        textinput::PARSE0(fields, 7, text, length);
        if (fields.count < 1 || !fields.has_text(1)) return false;
        platform::FixedString<8> name;
        int16_t n = 0;
        textinput::PARSE1(fields, 1, name, n, 8, text);
        const int j = fit_target(s, name);
        if (j < 0) {
            out.listing.put_record(" INCREASE MAXPHK");
            return false;
        }
        // A name the model does not have is skipped before its numbers are decoded, so errors in
        // them go unnoticed and one file can serve several models.
        if (j == 0) return true;
        // The parameters are collected here and stored only after every field has decoded, so a
        // bad line never leaves a half-replaced fit.
        float p[5] = {};
        for (int k = 0; k < 5; ++k) {
            bool err = false;
            textinput::PARSER(fields, static_cast<int16_t>(k + 2), p[k], err, text);
            if (err) return false;
        }
        int16_t choice = 0;
        bool err = false;
        textinput::PARSI2(fields, 7, choice, 0, err, text);
        if (err) return false;
        for (int k = 0; k < 5; ++k) s.rates.PHKPAR(k + 1, j) = p[k];
        // 0 takes the method in force, a negative choice names the method by its absolute value,
        // and a positive one means PZ_ABEF. Under "ABE", 0 gives 3, -2 gives 2 (PZ_AB) and 1 gives
        // 4. A negative choice is not range-checked here: -9 stores 9, which PZCALC reports as
        // unrecognized.
        s.model.PZMETH(j) = choice == 0 ? default_method : (choice < 0 ? -choice : PZ_ABEF);
        if (s.run.LECHO) platform::write(out.listing, kParms, name, platform::values(p, 5));
        return true;
    }
};

}  // namespace

void SETPZ(BoxState& s, std::string_view FILE, PhotolysisOutput& out, textinput::FieldTable& fields) {
    const platform::FixedString<60> file(FILE);
    // Only column 1 is tested, so a name with a leading blank also counts as no file.
    if (file(1) == ' ') return;
    const std::string name(file.trimmed());
    platform::TextFile in;
    if (!in.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        out.listing.put_record(" Specified phot(Z) file does not exist.");
        platform::FreeFormat con(out.console, true);
        con << "Phot(Z) file = " << name << " does not exist.";
        con.end();
        ++s.run.NERR;
        return;
    }
    {
        platform::FreeFormat line(out.listing, false);
        line << " Phot(Z) values read from file = " << name;
        line.end();
    }
    FitReader reader{s, out, fields};
    std::string_view record;
    platform::FixedString<160> line;
    while (in.next_record(record)) {
        line = record;
        // The length without trailing blanks limits both the echo and the field parsing.
        const int16_t length = textinput::LENSTR(line.view(), 160);
        bool ok = true;
        switch (classify(line)) {
            case FitLine::comment:
                break;
            case FitLine::label:
                if (s.run.LECHO) reader.echo(line.view().substr(0, static_cast<std::size_t>(length)));
                break;
            case FitLine::method:
                if (s.run.LECHO) reader.echo(line.view().substr(0, static_cast<std::size_t>(length)));
                reader.default_method = method_word(line);
                // An unknown method word fails at once, so later fits cannot pick up the method of
                // an earlier group.
                ok = reader.default_method != 0;
                break;
            case FitLine::fit:
                ok = reader.fit(line, length);
                break;
        }
        if (!ok) {
            platform::FreeFormat bad(out.listing, false);
            bad << " Error reading phot(z) file." << "  Bad line = " << "\"" << line.view().substr(0, static_cast<std::size_t>(length)) << "\"";
            bad.end();
            platform::FreeFormat con(out.console, true);
            con << "Error reading phot(Z) file = " << name;
            con.end();
            ++s.run.NERR;
            return;
        }
    }
}

}  // namespace boxmodel
