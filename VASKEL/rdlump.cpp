// The assignment control file: substitutions, model species and the
// assignments of detailed species, inline or in block files of their own.
#include "VASKEL/rdlump.h"

#include <string>

#include "FENDRIL/lump_ends.h"
#include "FENDRIL/lump_main_steps.h"
#include "platform/format_reader.h"

namespace vaskel {

namespace {

using Line = platform::FixedString<80>;
using lumping::console_texts;

// Fills the tables from the control file. keyword picks the action for a line, and block runs
// through the lines of a block, handing each to the member function it was given. The line
// handlers share prog_.fields, which holds the result of the latest PARSE0 call, so each handler
// must parse its line before it asks for a field.
class ControlReader {
public:
    ControlReader(lumping::LumpProgram& prog, AssignmentTables& t) : prog_(prog), t_(t) {}

    void start() {
        prog_.shared.INTFMT = false;
        t_.no_species_block = true;
        // Resetting the counts is enough to discard earlier tables, as entries beyond them are not
        // looked at.
        t_.NSPE = t_.NDECL = t_.NDMS = t_.NSUB = 0;
        // Each assign_line call starts at the index left by the one before, so the first start has
        // to be set here.
        t_.IFIRST(1) = 1;
    }

    void read(platform::TextFile& control) {
        Line line;
        while (next_line(control, line)) keyword(control, line);
    }

private:
    // Next line that is not a comment or blank in column 1; false at the end.
    // A line cut inside a name loses the rest of that name: the user is told.
    bool next_line(platform::TextFile& file, Line& line) {
        std::string_view record;
        while (file.next_record(record)) {
            line = record.substr(0, 80);
            if (line(1) == '!' || line(1) == ' ') continue;
            if (record.size() > 80 && record[79] != ' ' && record[80] != ' ')
                console_texts(prog_, {"Warning:  line cut at column 80 in the middle of a name in ", file.name(),
                                      ": ", line.trimmed()});
            return true;
        }
        return false;
    }

    void keyword(platform::TextFile& control, const Line& line) {
        const std::string_view v = line.view();
        // These keywords, and PREFIX below, are accepted but have no effect here. Without this
        // test they would fall through to the error at the end and stop the program.
        if (v.starts_with("TEMP") || v.starts_with("INTOH ") || v.starts_with("PARM") || v.starts_with("GROUP") ||
            v.starts_with("NOSHORT"))
            return;
        if (v.starts_with("INTFMT")) {
            prog_.shared.INTFMT = true;
            return;
        }
        if (v.starts_with("PREFIX")) return;
        // The last number is the column where a block file name starts: the keyword, one
        // separating column, then the name. That gives 7 + 2 = 9 for REPLACE and SPECIES, and 6 +
        // 2 = 8 for ASSIGN.
        if (v.starts_with("REPLACE")) return block(control, line, 9, &ControlReader::replace_line);
        if (v.starts_with("SPECIES")) {
            block(control, line, 9, &ControlReader::species_line);
            // Every model species known at this point becomes declared, including those an earlier
            // ASSIGN block added. Species that a later ASSIGN block adds stay above NDECL.
            t_.NDECL = t_.NSPE;
            return;
        }
        if (v.starts_with("ASSIGN")) return block(control, line, 8, &ControlReader::assign_line);
        console_texts(prog_, {"ERROR READING DATA FROM LUMPING CONTROL FILE:"});
        // One text, so that the line stays on one console line after its blank.
        console_texts(prog_, {" " + std::string(line.view())});
        abort_reading();
    }

    [[noreturn]] void abort_reading() {
        console_texts(prog_, {"PROGRAM ABORTED."});
        lumping::fatal_stop();
    }

    using BlockLine = void (ControlReader::*)(const Line&);

    // A block up to its "END " line: inline when the name's first column is
    // blank, else in the file MECHDR + name.
    void block(platform::TextFile& control, const Line& line, int column, BlockLine handle) {
        const std::string_view name = line.view().substr(static_cast<std::size_t>(column - 1));
        platform::TextFile own;
        const bool inline_block = name.front() == ' ';
        if (!inline_block) {
            // The two parts are joined directly, so a separator has to be part of MECHDR.
            const std::string path =
                std::string(prog_.shared.MECHDR.trimmed()) + std::string(lumping::main_steps::trim_right(name));
            if (!own.try_open(path, platform::FileStatus::existing, platform::FileAccess::read_only)) {
                console_texts(prog_, {"ERROR OPENING LUMPING PARM FILE = ", path});
                abort_reading();
            }
        }
        platform::TextFile& file = inline_block ? control : own;
        // Lets bad_assignment name the block file. The pointer is cleared after the loop because
        // it refers to a local object.
        block_file_ = inline_block ? nullptr : &own;
        Line entry;
        while (next_line(file, entry)) {
            // The blank is part of the test, so a name such as ENDX is still data. The end of the
            // file also ends the block.
            if (entry.sub(1, 4) == "END ") break;
            (this->*handle)(entry);
        }
        block_file_ = nullptr;
        if (!inline_block) own.close(platform::Disposition::keep);
    }

    // Meaningful only after PARSE0 has run on the same line. Names are cut to the eight characters
    // the tables hold.
    std::string_view field(const Line& line, int k) const {
        return textinput::field_text(prog_.fields, k, line.view()).substr(0, 8);
    }

    void replace_line(const Line& line) {
        if (t_.NSUB >= MAXSUB) {
            // Dropping the rest would lump the remaining species under their own names.
            console_texts(prog_, {"TOO MANY SUBSTITUTIONS"});
            lumping::error_end();
        }
        textinput::PARSE0(prog_.fields, 3, line.view(), static_cast<int>(line.len_trim()));
        bool err = false;
        float factor = 1;
        textinput::PARSR2(prog_.fields, 3, factor, 1.0F, err, line.view());
        // An unreadable or zero factor counts as 1, which keeps the promise to add_substitution
        // that the factor is not 0.
        if (err || factor == 0) factor = 1;
        add_substitution(t_, Name8(field(line, 1)), Name8(field(line, 2)), factor);
    }

    // The index of a model species, added when new.
    int model_species(const Name8& name) {
        if (const int i = find_name(t_.SPENAM, t_.NSPE, name); i > 0) return i;
        if (t_.NSPE >= MAXSPE) {
            console_texts(prog_, {"TOO MANY LUMPED MODEL SPECIES.  INCREASE ", "MAXSPE"});
            abort_reading();
        }
        // New species go at the end, so the indexes already stored in IASPE stay valid.
        t_.SPENAM(++t_.NSPE) = name;
        return t_.NSPE;
    }

    void species_line(const Line& line) {
        // Cleared by an actual entry, not by the keyword: an empty SPECIES block leaves it set.
        t_.no_species_block = false;
        textinput::PARSE0(prog_.fields, 1, line.view(), static_cast<int>(line.len_trim()));
        model_species(Name8(field(line, 1)));
    }

    // Adds one detailed species and its run of assignments. Repeated names are not merged;
    // find_name returns the first entry, so a later line with the same name has no effect on the
    // lumping.
    void assign_line(const Line& line) {
        if (t_.NDMS >= MAXDMS) {
            // Dropping the rest of the block would pass those species on under their own names.
            console_texts(prog_, {"SPECIES ", "\"", line.sub(1, 8), "\"", " AND ", "THOSE FOLLOWING IGNORED.  INCRESE MAXDMS."});
            lumping::error_end();
        }
        const int n = ++t_.NDMS;
        // The name is taken by columns and the rest by fields. Anything in columns 1 to 8 becomes
        // part of the name, so the assignments must start after them.
        t_.DMSNAM(n) = line.sub(1, 8);
        // Besides the name there is room for 16 fields: 16 model species, or 8 when each has its
        // own coefficient.
        textinput::PARSE0(prog_.fields, 17, line.view(), static_cast<int>(line.len_trim()));
        int16_t next = t_.IFIRST(n);
        float coefficient = 1;
        for (int k = 2; k <= 17 && k <= prog_.fields.count && prog_.fields.has_text(k); ++k) {
            const std::string_view text = field(line, k);
            // A # field sets the coefficient of the next model species only, after which it
            // returns to 1. With #2 AA BB, AA is stored with 2 and BB with 1.
            if (text.front() == '#') {
                bool err = false;
                textinput::PARSER(prog_.fields, static_cast<int16_t>(k), coefficient, err, line.view());
                if (err) bad_assignment(line);
                continue;
            }
            if (next > MAXAST) {
                console_texts(prog_, {"TOO MANY ASSIGNMENTS.", "  INCREASE MAXAST."});
                abort_reading();
            }
            // model_species does not parse, so the fields of this line remain usable for the rest
            // of the loop.
            const int m = model_species(Name8(text));
            // As long as no SPECIES entry has been read, species named in assignments count as
            // declared. Afterwards new ones are left undeclared.
            if (t_.no_species_block) t_.NDECL = t_.NSPE;
            t_.IASPE(next) = static_cast<int16_t>(m);
            t_.ASCOEF(next) = coefficient;
            ++next;
            coefficient = 1;
        }
        // Closes the run of n and opens the next. If the first species has two assignments,
        // IFIRST(1) is 1 and IFIRST(2) is 3; equal starts mean none. IFIRST has one element more
        // than MAXDMS for the last of these.
        t_.IFIRST(n + 1) = next;
    }

    [[noreturn]] void bad_assignment(const Line& line) {
        console_texts(prog_, {"BAD DATA IN ASSIGN INPUT"});
        if (block_file_ != nullptr) console_texts(prog_, {"FROM FILE = ", block_file_->name()});
        console_texts(prog_, {"BAD RECORD = ", line.trimmed()});
        abort_reading();
    }

    lumping::LumpProgram& prog_;
    AssignmentTables& t_;
    const platform::TextFile* block_file_ = nullptr;
};

}  // namespace

void RDLUMP(lumping::LumpProgram& prog, AssignmentTables& t, platform::TextFile& control) {
    ControlReader reader(prog, t);
    reader.start();
    reader.read(control);
    control.close(platform::Disposition::keep);
}

}  // namespace vaskel
