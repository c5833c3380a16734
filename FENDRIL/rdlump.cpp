// The lumping control file: parameter data sets, groups, substitutions, model
// species, integrated OH and the temperature range of the Arrhenius fits.
#include "FENDRIL/rdlump.h"

#include <cmath>
#include <string>

#include "FENDRIL/datasets.h"
#include "FENDRIL/rate_expression.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"

namespace lumping {

namespace {

using Line = platform::FixedString<80>;

// Reads one control file into the tables, in the order start(), read(), finish(). Keywords act as
// they are met, so a line that depends on loaded species or on a switch must come after it; checks
// that need the whole file wait for finish().
class ControlReader {
public:
    ControlReader(LumpProgram& prog, LumpTables& t, int16_t mode) : prog_(prog), t_(t), mode_(mode) {}

    // TEMP must be set and nonzero by now, because the unit factor divides by it and later lines
    // use RT, CONV and TRATIO.
    void start() {
        MainShared& sh = prog_.shared;
        sh.INTFMT = false;
        t_.SHORTF = true;
        test_groups_ = false;
        // This value marks INTOH as not given, and finish() compares with exactly the same
        // constant.
        t_.INTOH = 1.0E20F;
        t_.PRESS = 0;
        t_.RT = kGasConstant * sh.TEMP;
        t_.CONV = kPerMolecule / sh.TEMP;
        t_.TRATIO = sh.TEMP / 300.0F;
        t_.NPM = t_.NPSP = t_.NSUBST = t_.NMSP = 0;
        // A control file read again starts its PARM list and product mode afresh.
        t_.NINP = 0;
        t_.PRODMD = false;
        // Group 1 is built in, so GROUP lines fill the table from 2 on. Its type 0 is one that a
        // GROUP line cannot give.
        t_.NGRP = 1;
        t_.GRNAME(1) = "NROG";
        t_.GRSHRT(1).clear();
        t_.GRTYPE(1) = 0;
        t_.GRWT(1) = 0;
        t_.GRKLO(1) = t_.GRKREF(1) = t_.GRA(1) = t_.GRE(1) = t_.GRB(1) = 0;
    }

    // The lines of the control file up to its end.
    void read(platform::TextFile& control) {
        Line line;
        while (next_line(control, line)) keyword(control, line);
    }

    void finish() {
        for (int i = 1; i <= t_.NINP; ++i) {
            bool found = false;
            // Test groups carry negative types, so the sign is dropped. A PARM type of 0 is
            // matched by the built-in group 1 and gives no warning.
            for (int g = 1; g <= t_.NGRP; ++g) found = found || std::abs(t_.GRTYPE(g)) == t_.INPTYP(i);
            if (!found) {
                static const platform::Layout warn("(' No group defined for type =',I2)");
                platform::write(*prog_.con, warn, t_.INPTYP(i));
            }
        }
        for (int g = 1; g <= t_.NGRP; ++g) {
            // Weight 1 depends on INTOH, so it is settled here, once the lines can have come in
            // either order. A negative INTOH changes it to 0 and a zero one to 2. A missing INTOH
            // is set to 0 after the warning, so the warning appears once and all these groups get
            // 2.
            if (t_.GRWT(g) != 1) continue;
            if (t_.INTOH == 1.0E20F) {
                console_texts(prog_, {"Warning.  INTOH is undefined."});
                t_.INTOH = 0;
            }
            if (t_.INTOH < 0) t_.GRWT(g) = 0;
            else if (t_.INTOH == 0) t_.GRWT(g) = 2;
        }
        MainShared& sh = prog_.shared;
        // Range mode needs both temperatures, so one without the other is dropped.
        if (sh.THIGH == 0) sh.TLOW = 0;
        if (sh.TLOW == 0) sh.THIGH = 0;
    }

private:
    // Next line that is not a comment or blank in column 1; false at the end.
    static bool next_line(platform::TextFile& file, Line& line) {
        std::string_view record;
        while (file.next_record(record)) {
            line = record;
            if (line(1) != '!' && line(1) != ' ') return true;
        }
        return false;
    }

    [[noreturn]] void bad_line(const Line& line) {
        console_texts(prog_, {"ERROR READING DATA FROM LUMPING CONTROL FILE:"});
        console_texts(prog_, {"Bad line = ", "\"", line.trimmed(), "\""});
        abort_reading();
    }

    [[noreturn]] void abort_reading() {
        console_texts(prog_, {"PROGRAM ABORTED."});
        fatal_stop();
    }

    [[noreturn]] void limit(std::string_view message) {
        console_texts(prog_, {message});
        fatal_stop();
    }

    // Fills the shared field table that the helpers below look up. They must be given the same
    // line, and another split replaces the fields.
    void split(const Line& line, int n) {
        int16_t L = static_cast<int16_t>(line.len_trim());
        textinput::PARSE0(prog_.fields, static_cast<int16_t>(n), line.view(), L);
    }
    float real_field(const Line& line, int k, float dflt) {
        bool err = false;
        float x = 0;
        textinput::PARSR2(prog_.fields, static_cast<int16_t>(k), x, dflt, err, line.view());
        if (err) bad_line(line);
        return x;
    }
    int16_t int_field(const Line& line, int k, int16_t dflt) {
        bool err = false;
        int16_t i = 0;
        textinput::PARSI2(prog_.fields, static_cast<int16_t>(k), i, dflt, err, line.view());
        if (err) bad_line(line);
        return i;
    }
    // Longer text is cut to the width of its table column.
    std::string_view text_field(const Line& line, int k, std::size_t width) {
        return textinput::field_text(prog_.fields, k, line.view()).substr(0, width);
    }

    // Keywords are compared by their beginning, so the longer GROUP=TEST and GROUP=BASE must be
    // tested before GROUP. TEMP and PREFIX lines are accepted without effect here, and an unknown
    // keyword ends the run.
    void keyword(platform::TextFile& control, const Line& line) {
        const std::string_view v = line.view();
        if (v.starts_with("TEMP")) return;
        if (v.starts_with("INTOH")) return intoh(line);
        if (v.starts_with("PARM")) return parm(line);
        if (v.starts_with("GROUP=TEST")) {
            // The switch holds for the GROUP lines that follow, until GROUP=BASE.
            test_groups_ = true;
            return;
        }
        if (v.starts_with("GROUP=BASE")) {
            test_groups_ = false;
            return;
        }
        if (v.starts_with("GROUP")) return group(line);
        if (v.starts_with("REPLACE")) return block(control, line, &ControlReader::replace_line);
        if (v.starts_with("SPECIES")) return block(control, line, &ControlReader::species_line);
        if (v.starts_with("INTFMT")) {
            prog_.shared.INTFMT = true;
            return;
        }
        if (v.starts_with("PREFIX")) return;
        if (v.starts_with("NOSHORT")) {
            t_.SHORTF = false;
            return;
        }
        if (v.starts_with("FIXKOH")) return fixkoh(line);
        if (v.starts_with("THIGH")) return range_temperature(line, true);
        if (v.starts_with("TLOW")) return range_temperature(line, false);
        bad_line(line);
    }

    void intoh(const Line& line) {
        static const platform::Layout layout("(5X,G15.0)");
        float x = 0;
        if (platform::read_string(line.view(), layout, x) != platform::ReadStatus::ok) bad_line(line);
        // The number is scaled down by a million, so 50 is stored as 5.0E-5. The sign survives,
        // which keeps a negative input infinite.
        t_.INTOH = x * 1.0E-6F;
    }

    // Column 6 holds the species type, column 8 the format code and column 10 onwards the file
    // name. The type is given to just those species that this file adds.
    void parm(const Line& line) {
        static const platform::Layout layout("(5X,2(I1,1X),A60)");
        int16_t type = 0, code = 0;
        platform::FixedString<60> name;
        if (platform::read_string(line.view(), layout, type, code, name) != platform::ReadStatus::ok) bad_line(line);
        if (type < 0) bad_line(line);
        platform::TextFile file;
        open_block_file(file, name);
        // The readers append to the species table, so the new species run from here to the NPSP
        // they leave behind.
        const int first = t_.NPSP + 1;
        switch (code) {
            case 0:
                // Product mode makes RDGN2P read a product name beside each parameter name. Once
                // on, it lasts until the next start().
                if (mode_ == 3) t_.PRODMD = true;
                RDGN2P(prog_, t_, file);
                break;
            case 1: RDGENP(prog_, t_, file); break;
            case 2: RDALKP(prog_, t_, file); break;
            case 3: RDOLEP(prog_, t_, file); break;
            default:
                console_texts(prog_, {"BAD FORMAT CODE GIVEN FOR LUMPING FILE = ", name.view()});
                abort_reading();
        }
        for (int i = first; i <= t_.NPSP; ++i) t_.PSTYPE(i) = type;
        if (t_.NINP >= MAXINP) limit("INCREASE MAXINP IN RDLUMP");
        t_.INPTYP(++t_.NINP) = type;
    }

    void open_block_file(platform::TextFile& file, const platform::FixedString<60>& name) {
        const std::string path = std::string(prog_.shared.MECHDR.trimmed()) + std::string(name.trimmed());
        if (!file.try_open(path, platform::FileStatus::existing, platform::FileAccess::read_only)) {
            console_texts(prog_, {"ERROR OPENING LUMPING PARM FILE = ", path});
            abort_reading();
        }
    }

    void group(const Line& line) {
        if (t_.NGRP >= MAXGRP) limit("INCREASE MAXGRP IN LUMPSPEC");
        split(line, 9);
        bool err = false;
        int16_t type = 0;
        textinput::PARSEI(prog_.fields, 2, type, err, line.view());
        // Types index the group-type counts: 1 to 9, negative for test groups.
        if (err || type == 0 || type < -9 || type > 9) bad_line(line);
        // The entry is claimed only after its type has passed the check, so a refused line leaves
        // NGRP unchanged.
        const int g = ++t_.NGRP;
        t_.GRNAME(g) = text_field(line, 3, 4);
        t_.GRSHRT(g) = text_field(line, 4, 2);
        t_.GRWT(g) = int_field(line, 5, 0);
        t_.GRKLO(g) = real_field(line, 6, 0);
        t_.GRKREF(g) = t_.GRA(g) = t_.GRE(g) = t_.GRB(g) = 0;
        // A and its companions are read only for a weighted group. The reference constant is taken
        // at the lumping temperature with factor 1, so it stays in the units of A, unlike MSKOH.
        if (t_.GRWT(g) != 0) {
            const float A = real_field(line, 7, 0);
            if (A != 0) {
                t_.GRA(g) = A;
                t_.GRE(g) = real_field(line, 8, 0);
                t_.GRB(g) = real_field(line, 9, 0);
                t_.GRKREF(g) = rate_at(prog_, 1.0F, A, t_.GRE(g), t_.GRB(g), prog_.shared.TEMP, "a GROUP line");
            }
        }
        // Under GROUP=TEST either sign ends up negative: 3 and -3 both give -3. Under GROUP=BASE
        // the sign on the line is kept.
        t_.GRTYPE(g) = test_groups_ ? static_cast<int16_t>(-std::abs(type)) : type;
    }

    using BlockLine = void (ControlReader::*)(const Line&);

    // A block of lines up to END, inline or in a file of its own.
    void block(platform::TextFile& control, const Line& line, BlockLine handle) {
        // The file name starts in column 9. When it is blank, the entries are read from the
        // control file itself, which then continues after the block.
        static const platform::Layout layout("(8X,A60)");
        platform::FixedString<60> name;
        platform::read_string(line.view(), layout, name);
        platform::TextFile own;
        const bool inline_block = name.blank();
        if (!inline_block) open_block_file(own, name);
        platform::TextFile& file = inline_block ? control : own;
        Line entry;
        while (next_line(file, entry)) {
            // The blank in column 4 belongs to the test, so an entry beginning with ENDO is not
            // taken for the end. The end of the file also closes the block.
            if (entry.sub(1, 4) == "END ") break;
            (this->*handle)(entry);
        }
        if (!inline_block) own.close(platform::Disposition::keep);
    }

    void replace_line(const Line& line) {
        if (t_.NSUBST >= MAXSUB) limit("INCREASE MAXSUB IN LUMPSPEC");
        split(line, 3);
        const Name8 from = text_field(line, 1, 8);
        const Name8 to = text_field(line, 2, 8);
        // Without a second name the species would be renamed to a blank name.
        if (to.blank()) bad_line(line);
        bool err = false;
        float factor = 1;
        textinput::PARSR2(prog_.fields, 3, factor, 1.0F, err, line.view());
        // A missing, unreadable or zero factor counts as 1. substitute() divides carbon and mass
        // by the factor, so zero must not reach the table.
        if (err || factor == 0) factor = 1;
        // An entry that maps a name to itself would match again and again and be reported as a
        // cycle, so it is left out.
        if (from == to) return;
        const int s = ++t_.NSUBST;
        t_.SUBFRM(s) = from;
        t_.SUBTO(s) = to;
        t_.SUBFAC(s) = factor;
    }

    void species_line(const Line& line) {
        if (t_.NMSP >= NMODSP) limit("INCREASE NMODSP IN LUMPSPEC");
        split(line, 6);
        const Name8 name = text_field(line, 1, 8);
        // The carbon count is 1 when the field is left out, while the other numbers default to 0.
        // With A at 0, rate_at() returns 0 for the OH constant.
        const int16_t nc = int_field(line, 2, 1);
        const float aux = real_field(line, 3, 0);
        const float A = real_field(line, 4, 0);
        const float E = real_field(line, 5, 0);
        const float B = real_field(line, 6, 0);
        const int m = ++t_.NMSP;
        t_.MSNAME(m) = name;
        t_.MSNC(m) = nc;
        t_.MSAUX(m) = aux;
        t_.MSKOH(m) = rate_at(prog_, t_.CONV, A, E, B, prog_.shared.TEMP, "a SPECIES line");
    }

    // Overrides the OH constant of a species already loaded, so it must follow the PARM line that
    // brings the species. The number is stored as given, without unit conversion, and goes to the
    // first entry of that name only.
    void fixkoh(const Line& line) {
        if (t_.NPSP == 0) {
            console_texts(prog_, {"FIXKOH input given before any PARM input."});
            abort_reading();
        }
        split(line, 3);
        const Name8 name = text_field(line, 2, 8);
        bool err = false;
        float k = 0;
        textinput::PARSER(prog_.fields, 3, k, err, line.view());
        if (err) bad_line(line);
        for (int i = 1; i <= t_.NPSP; ++i) {
            if (t_.PSNAME(i) == name) {
                t_.KOH(i) = k;
                return;
            }
        }
        console_texts(prog_, {"FIXKOH given for unrecognized species = ", "\"", name.view(), "\""});
        abort_reading();
    }

    void range_temperature(const Line& line, bool high) {
        // Data sets store extra low and high values in range mode, so the mode cannot change once
        // species are loaded.
        if (t_.NPSP > 0) limit(high ? "Can't change Thigh after parms input" : "Can't change Tlow after parms input");
        split(line, 2);
        bool err = false;
        float x = 0;
        textinput::PARSER(prog_.fields, 2, x, err, line.view());
        // Range temperatures divide and enter powers: below 1 K they have no use.
        if (err || !(x >= kMinTemperature)) bad_line(line);
        MainShared& sh = prog_.shared;
        if (high) {
            sh.THIGH = x;
            // TLOW < TEMP < THIGH must hold, or both are cleared. At TEMP = 300, a THIGH of 350
            // and a TLOW of 270 turn the mode on, while a THIGH of 290 clears the pair. The lines
            // may come in either order, since an unset TLOW of 0 passes this test.
            if (x <= sh.TEMP || x <= sh.TLOW) sh.THIGH = sh.TLOW = 0;
        } else {
            sh.TLOW = x;
            // An unset THIGH is 0 and would fail the comparison, so it is excluded first.
            if (x >= sh.TEMP || (sh.THIGH != 0 && x >= sh.THIGH)) sh.THIGH = sh.TLOW = 0;
        }
    }

    LumpProgram& prog_;
    LumpTables& t_;
    int16_t mode_;
    bool test_groups_ = false;
};

}  // namespace

// The caller passes the control file already open, and it is closed here once its lines are read.
// MODE matters only for product mode, which a PARM line of format code 0 turns on when MODE is 3.
void RDLUMP(LumpProgram& prog, LumpTables& t, platform::TextFile& control, int16_t MODE) {
    ControlReader reader(prog, t, MODE);
    reader.start();
    reader.read(control);
    control.close(platform::Disposition::keep);
    reader.finish();
}

}  // namespace lumping
