// One mixture: model species keep their amounts, detailed species add theirs
// to their model species, and everything else is passed on under its own name.
#include "VASKEL/ilmpsb.h"

#include "FENDRIL/lump_ends.h"
#include "FENDRIL/lump_main_steps.h"
#include "platform/format_writer.h"

namespace vaskel {

namespace {

// Holds only references, so the program, tables and accumulators must outlive it. The calls go
// start, read, write: reading only adds to the amounts, and without start those of the mixture
// before would be counted again.
class Mixture {
public:
    Mixture(lumping::LumpProgram& prog, const AssignmentTables& t, AssignmentMixture& m)
        : prog_(prog), t_(t), m_(m) {}

    void start() {
        for (int i = 1; i <= MAXSPE; ++i) m_.amount(i) = 0;
        m_.NUNK = 0;
        m_.FAC = 1;
    }

    // The lines up to a "." line or the end of the input.
    void read(platform::RecordSink& out) {
        for (;;) {
            textinput::INBUF(prog_.in, *prog_.con, "LUMP: ", 6);
            if (prog_.in.INSTAT == 2) return;
            const std::string_view line = prog_.in.LINE.view();
            if (line.front() == '.') return;
            // A line with a blank in column 1 is passed through unchanged, the three option words
            // are skipped, and the rest are taken as species lines.
            if (line.front() == ' ') {
                copy(out);
            } else if (!line.starts_with("NORENAME") && !line.starts_with("NOLUMP") && !line.starts_with("NOPARM")) {
                species_line(out);
            }
        }
    }

    void write(platform::RecordSink& out) const {
        static const platform::Layout kUndeclared("('! ',A8,1P,E12.4)");
        for (int i = 1; i <= t_.NDECL; ++i)
            if (m_.amount(i) != 0) write_amount(out, t_.SPENAM(i), m_.amount(i));
        // Species after NDECL are written behind "! " and without the prefix.
        for (int i = t_.NDECL + 1; i <= t_.NSPE; ++i)
            if (m_.amount(i) != 0) platform::write(out, kUndeclared, t_.SPENAM(i), m_.amount(i));
        for (int u = 1; u <= m_.NUNK; ++u) write_amount(out, m_.UNKNAM(u), m_.UNKAMT(u));
    }

private:
    void copy(platform::RecordSink& out) const {
        out.put_record(lumping::main_steps::trim_right(prog_.in.LINE.view().substr(0, 80)));
    }

    // Field 1 is the name and field 2 the amount, both within the first 32 columns.
    void species_line(platform::RecordSink& out) {
        const std::string_view head = prog_.in.LINE.view().substr(0, 32);
        textinput::PARSE0(prog_.fields, 2, head, static_cast<int>(lumping::main_steps::trim_right(head).size()));
        bool err = false;
        float amount = 0;
        textinput::PARSER(prog_.fields, 2, amount, err, head);
        // A line without a readable amount is not lost: it goes to the output as it stands.
        if (err) return copy(out);
        Name8 name(textinput::field_text(prog_.fields, 1, head).substr(0, 8));
        // The factor holds for the lines that follow, until the next #FAC line replaces it. After
        // a factor of 2, an amount of 1.5 counts as 3.
        if (name.view().starts_with("#FAC")) {
            m_.FAC = amount;
            return;
        }
        amount *= m_.FAC;
        if (amount == 0) return;
        // The loop goes on after a match with the new name and the scaled amount, so one pass is
        // enough only while the table keeps the order and form add_substitution gives it.
        for (int s = 1; s <= t_.NSUB; ++s) {
            if (t_.SUBFRM(s) != name) continue;
            name = t_.SUBTO(s);
            amount *= t_.SUBFAC(s);
        }
        // Model species are searched first, so a name found in both lists keeps its amount for
        // itself and its assignments are not used.
        if (const int i = find_name(t_.SPENAM, t_.NSPE, name); i > 0) {
            m_.amount(i) += amount;
        } else if (const int n = find_name(t_.DMSNAM, t_.NDMS, name); n > 0) {
            // An amount of 2 with coefficients 1 and 0.5 adds 2 and 1. A species with an empty
            // range adds nothing and is not listed as unrecognised.
            for (int a = t_.IFIRST(n); a < t_.IFIRST(n + 1); ++a) m_.amount(t_.IASPE(a)) += amount * t_.ASCOEF(a);
        } else {
            unrecognised(name, amount);
        }
    }

    // Repeated names are summed in one entry, so MAXUNK limits the distinct names, not the lines.
    void unrecognised(const Name8& name, float amount) {
        if (const int u = find_name(m_.UNKNAM, m_.NUNK, name); u > 0) {
            m_.UNKAMT(u) += amount;
            return;
        }
        if (m_.NUNK >= MAXUNK) {
            // Skipping the rest of the mixture would leave its amounts out of the model input.
            lumping::console_texts(prog_, {"Too many unrecognized species.  Bad", " input file or MAXUNK too small."});
            lumping::error_end();
        }
        ++m_.NUNK;
        m_.UNKNAM(m_.NUNK) = name;
        m_.UNKAMT(m_.NUNK) = amount;
    }

    // A name and its amount, with the species-name prefix in front when one is set.
    void write_amount(platform::RecordSink& out, const Name8& name, float amount) const {
        static const platform::Layout kPlain("(A8,1P,E12.4)");
        static const platform::Layout kPrefixed("(A,A,1P,E12.4)");
        const lumping::MainShared& sh = prog_.shared;
        // The name is cut to leave room for the prefix within eight columns: with LPREF 2, only
        // its first six characters are written.
        if (sh.LPREF > 0) {
            platform::write(out, kPrefixed, sh.prefix(), name.view().substr(0, static_cast<std::size_t>(8 - sh.LPREF)),
                            amount);
        } else {
            platform::write(out, kPlain, name, amount);
        }
    }

    lumping::LumpProgram& prog_;
    const AssignmentTables& t_;
    AssignmentMixture& m_;
};

}  // namespace

void ILMPSB(lumping::LumpProgram& prog, const AssignmentTables& t, AssignmentMixture& m, int16_t IOUT) {
    Mixture mixture(prog, t, m);
    mixture.start();
    platform::RecordSink* out = prog.sink(IOUT);
    // Without a sink the accumulators are already reset, but no input line is read.
    if (out == nullptr) return;
    mixture.read(*out);
    mixture.write(*out);
}

}  // namespace vaskel
