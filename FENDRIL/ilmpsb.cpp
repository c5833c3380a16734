// One mixture: its lines up to ".", then the explicit species, the lumped
// groups with their amounts and their rate-constant and parameter lines.
#include "FENDRIL/ilmpsb.h"

#include <algorithm>
#include <string>

#include "FENDRIL/group_lines.h"
#include "FENDRIL/lump_ends.h"
#include "FENDRIL/rate_expression.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace lumping {

namespace {

// Handles one mixture for one ILMPSB call: start clears the sums, line adds each input line to
// them, and finish turns the sums into output. Nothing about a group is written before the input
// ends, since its averages need all its members. What has to outlast the call is kept in the
// tables and in MixtureState, because the object itself is temporary.
class Mixture {
public:
    Mixture(LumpProgram& prog, LumpTables& t, MixtureState& m, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE,
            bool NOPRE, bool TEST)
        : prog_(prog), t_(t), m_(m), out_(prog.sink(IOUT)), NGTYPE_(NGTYPE), NOPRE_(NOPRE), TEST_(TEST) {}

    void run() {
        start();
        for (;;) {
            textinput::INBUF(prog_.in, *prog_.con, "LUMP: ", 6);
            if (prog_.in.INSTAT == 2 || prog_.in.LINE(1) == '.') break;
            line();
        }
        finish();
    }

private:
    void put(std::string_view record) {
        // Without an output sink the records are dropped, but the sums and the naming state are
        // still updated.
        if (out_ != nullptr) out_->put_record(record);
    }
    template <class... V>
    void put(const platform::Layout& layout, const V&... v) {
        if (out_ != nullptr) platform::write(*out_, layout, v...);
    }

    void start() {
        // A RESET line of this mixture takes effect from the next call on.
        forget_model_species_ = !m_.keep_model_species;
        const bool reset = m_.reset_pending;
        if (reset) {
            // A RESET line clears keep_model_species, and while that is false the request stays
            // pending, so the calls that follow reset as well.
            if (m_.keep_model_species) m_.reset_pending = false;
            // finish goes back to this count when model species are to be forgotten, which drops
            // the names added after it.
            m_.saved_nmsp = t_.NMSP;
            for (int g = 1; g <= MAXGRP; ++g) {
                m_.member(g).clear();
                m_.used(g) = false;
                m_.free_group(g) = true;
            }
            m_.nolump = false;
            m_.rename = m_.parms = true;
            if (!TEST_ && !NOPRE_) base_digits();
        } else if (!NOPRE_) {
            // With a model-program prefix, later mixtures take one species per group.
            m_.nolump = true;
        }
        // The fits need the values at TLOW and THIGH that the tables in use hold,
        // also when a control file read since the last reset changed the range.
        m_.range_fit = prog_.shared.THIGH * prog_.shared.TLOW != 0;
        t_.NEXPL = 0;
        for (int g = 1; g <= t_.NGRP; ++g) {
            t_.GRAMT(g) = t_.GRKSUM(g) = t_.GRWSUM(g) = 0;
            for (int p = 1; p <= t_.NPM; ++p) t_.GRPSUM(p, g) = 0;
        }
        fac_ = 1;
    }

    // The lowest group-number digit of the base groups of each type, less one.
    void base_digits() {
        for (int k = 1; k <= 9; ++k) {
            m_.count(k) = 0;
            m_.base_digit(k) = 10;
        }
        static const platform::Layout digit("(3X,I1)");
        for (int g = 2; g <= t_.NGRP; ++g) {
            // Only positive types are numbered. The type also indexes base_digit and count, so it
            // must lie within 1 to 9.
            if (t_.GRTYPE(g) <= 0) continue;
            int16_t d = 0;
            if (platform::read_string(t_.GRNAME(g).view(), digit, d) != platform::ReadStatus::ok) {
                console_texts(prog_, {"GROUP NAME \"", t_.GRNAME(g).trimmed(),
                                      "\" MUST HAVE A DIGIT AS ITS FOURTH CHARACTER."});
                fatal_stop();
            }
            int16_t& b = m_.base_digit(t_.GRTYPE(g));
            // Fourth characters 3 and 4 give the smaller of 2 and 3, so the base is 2 and the
            // first group of that type to be written gets number 2 + 1 = 3.
            b = std::min<int16_t>(b, static_cast<int16_t>(d - 1));
        }
    }

    void copy_line() {
        const std::string_view line = prog_.in.LINE.view().substr(0, 80);
        // Trailing blanks are cut from the first 80 columns, so a blank line becomes an empty
        // record.
        std::size_t n = line.size();
        while (n > 0 && line[n - 1] == ' ') --n;
        put(line.substr(0, n));
    }

    void line() {
        const std::string_view v = prog_.in.LINE.view();
        // The blank test comes first, so an indented keyword is copied as text. Keywords match by
        // their beginning, which means that a species whose name starts with one of them is taken
        // as the keyword. The rename, parms and nolump settings stay in force until a later reset.
        if (v[0] == ' ') return copy_line();
        if (v.starts_with("NORENAME")) {
            m_.rename = false;
        } else if (v.starts_with("NOPARM")) {
            m_.parms = false;
        } else if (v.starts_with("RESET")) {
            m_.reset_pending = true;
            m_.keep_model_species = false;
        } else if (v.starts_with("NOLUMP")) {
            m_.nolump = true;
        } else {
            species_line();
        }
    }

    void species_line() {
        const std::string_view head = prog_.in.LINE.view().substr(0, 32);
        int16_t L = 32;
        textinput::PARSE0(prog_.fields, 2, head, L);
        bool err = false;
        float amount = 0;
        textinput::PARSER(prog_.fields, 2, amount, err, head);
        // A line whose second field is not a number is passed on as text and not treated as an
        // error.
        if (err) return copy_line();
        Name8 name = textinput::field_text(prog_.fields, 1, head).substr(0, 8);
        if (name.view().starts_with("#FAC")) {
            // The factor replaces the previous one and applies to the lines after it: with 0.5 in
            // force, an amount of 2 counts as 1. Each mixture starts again at 1.
            fac_ = amount;
            return;
        }
        amount *= fac_;
        // Under NOLUMP a species with amount 0 still goes on, because it claims a group and so
        // gets its name and parameter lines.
        if (amount == 0 && !m_.nolump) return;
        // Has to precede the lookups, which work with the name and amount it leaves. Model species
        // are tried before parameter species, so a name in both lists stays explicit.
        substitute(prog_, t_, name, amount);
        for (int s = 1; s <= t_.NMSP; ++s)
            if (t_.MSNAME(s) == name) return explicit_species(name, amount);
        for (int i = 1; i <= t_.NPSP; ++i)
            if (t_.PSNAME(i) == name) return lumped(i, amount);
        explicit_species(name, amount);
    }

    void explicit_species(const Name8& name, float amount) {
        // Repeated names add up in one entry, giving one output line per species. The table limit
        // therefore counts distinct names.
        for (int e = 1; e <= t_.NEXPL; ++e) {
            if (t_.EXNAME(e) == name) {
                t_.EXAMT(e) += amount;
                return;
            }
        }
        if (t_.NEXPL >= MAXEXP) fatal_stop("TOO MANY NON-LUMPED-PARM SPECIES");
        const int e = ++t_.NEXPL;
        t_.EXNAME(e) = name;
        t_.EXAMT(e) = amount;
        // The blank in "C:C " keeps longer names that begin with C:C from matching, whereas "ETHE"
        // accepts any continuation.
        if (name.view().starts_with("ETHE") || name.view().starts_with("C:C ")) NGTYPE_(10) = 1;
    }

    // The group of parameter species i, 0 when none; `inert` when all bounds are above its kOH.
    int choose_group(int i, bool& inert) {
        const float k = t_.KOH(i);
        // In a test run the sign is turned, so a species of type 2 looks among the groups of type
        // -2.
        const int type = TEST_ ? -t_.PSTYPE(i) : t_.PSTYPE(i);
        inert = false;
        bool any = false;
        int best = 0;
        for (int g = 2; g <= t_.NGRP; ++g) {
            if (t_.GRTYPE(g) != type) continue;
            any = true;
            if (m_.nolump) {
                if (m_.free_group(g)) {
                    // Claimed at once, so the next species of this type gets another group. The
                    // claim lasts until a reset, also across mixtures, and kOH plays no part in
                    // the choice.
                    m_.free_group(g) = false;
                    return g;
                }
            } else if (t_.GRKLO(g) <= k && (best == 0 || t_.GRKLO(g) > t_.GRKLO(best))) {
                // The highest lower bound not above kOH wins: with bounds 0, 500 and 2000, a kOH
                // of 1200 goes to the group at 500. On equal bounds the earlier group stays.
                best = g;
            }
        }
        // Reached only when each group of the type is already claimed, since a free one would have
        // been returned above.
        if (m_.nolump && any) {
            platform::FreeFormat c(*prog_.con, true);
            c << "Too many type " << static_cast<int16_t>(type) << " species for NOLUMP option";
            c.end();
            if (out_ != nullptr) {
                platform::FreeFormat o(*out_, false);
                o << "! Too many type " << static_cast<int16_t>(type) << " species for NOLUMP";
                o.end();
            }
            return 0;
        }
        // Separates a species too slow for each group of its type, which is merely noted, from a
        // type that has no group, which the caller reports as an error.
        inert = any && best == 0 && !m_.nolump;
        return best;
    }

    void lumped(int i, float amount) {
        const float k = t_.KOH(i);
        bool inert = false;
        const int g = choose_group(i, inert);
        if (inert) {
            static const platform::Layout layout("('! INERT = ',A)");
            put(layout, t_.PSNAME(i));
            return;
        }
        if (g == 0) {
            static const platform::Layout layout("('! Error.  Undefined group for ',A,'.')");
            const std::string line = platform::write_string(layout, t_.PSNAME(i));
            put(line);
            prog_.con->put_record(" " + line);
            return;
        }
        // The weight decides how much a species counts in the averages: its plain amount, the part
        // of it that reacts with OH, or amount times kOH. lumped_amount undoes the same weighting
        // for the group as a whole.
        float w = amount;
        if (!m_.nolump) {
            if (t_.GRWT(g) == 1) w = amount * (1 - exp_minus(static_cast<double>(k) * t_.INTOH));
            else if (t_.GRWT(g) == 2) w = amount * k;
        }
        const bool parameters = !t_.GRSHRT(g).blank();
        if (m_.nolump) {
            // A NOLUMP group holds one species, so its values are stored unweighted, and group
            // later uses them with a divisor of 1.
            t_.GRKSUM(g) = k;
            if (parameters)
                for (int p = 1; p <= t_.NPM; ++p) t_.GRPSUM(p, g) = t_.PARM(p, i);
        } else {
            // These are weighted sums and become averages only when group divides them by GRWSUM.
            t_.GRKSUM(g) += w * k;
            if (parameters)
                for (int p = 1; p <= t_.NPM; ++p) t_.GRPSUM(p, g) += w * t_.PARM(p, i);
        }
        t_.GRAMT(g) += amount;
        t_.GRWSUM(g) += w;
        // The member name is kept while the group has a single species, even if that species
        // occurs several times. A second species overwrites the first character with '+', which
        // stops the group from being renamed to its member.
        Name8& member = m_.member(g);
        if (member.blank()) member = t_.PSNAME(i);
        else if (member(1) != '+' && !(member == t_.PSNAME(i))) member(1) = '+';
    }

    void finish() {
        explicit_lines();
        for (int g = 2; g <= t_.NGRP; ++g) group(g);
        // Done after the groups are written, because writing them can add model species.
        if (forget_model_species_) t_.NMSP = m_.saved_nmsp;
        // Keeps the largest number of groups per type that any mixture has needed.
        if (!NOPRE_ && !TEST_)
            for (int k = 1; k <= 9; ++k) NGTYPE_(k) = std::max(NGTYPE_(k), m_.count(k));
    }

    void explicit_lines() {
        static const platform::Layout plain("(A8,1P,E12.4)");
        static const platform::Layout prefixed("(A,A,1P,E12.4)");
        const int lp = prog_.shared.LPREF;
        for (int e = 1; e <= t_.NEXPL; ++e) {
            // The name is shortened so that prefix and name fill at most eight columns: an LPREF
            // of 2 leaves six characters of the name.
            if (lp == 0) put(plain, t_.EXNAME(e), t_.EXAMT(e));
            else put(prefixed, prog_.shared.prefix(), t_.EXNAME(e).view().substr(0, 8 - lp), t_.EXAMT(e));
        }
    }

    // The group's amount from its weight sum; a divisor of 0 (a rate constant
    // of 0, no OH) leaves the weight sum with a message.
    float lumped_amount(int g, float W, float& kOH) {
        const int code = t_.GRWT(g);
        if (code != 1 && code != 2) return W;
        // The reference value also replaces the caller's kOH, so the rate line shows the constant
        // that the amount was computed with.
        if (t_.GRKREF(g) != 0) kOH = t_.GRKREF(g);
        const float divisor = code == 2 ? kOH : 1 - exp_minus(static_cast<double>(kOH) * t_.INTOH);
        if (divisor == 0) {
            console_texts(prog_, {"Group ", t_.GRNAME(g).trimmed(), ": no amount reacts; its weight sum is used."});
            return W;
        }
        // With GRWT 2, amounts of 1 at kOH 100 and 1 at kOH 300 give W = 400 and a mean kOH of
        // 100000 / 400 = 250. The group amount is then 400 / 250 = 1.6, which reacts at the same
        // total rate as the two species.
        return W / divisor;
    }

    void group(int g) {
        float W = t_.GRWSUM(g);
        float amount = 0, kOH = 0, D = 1;
        if (m_.nolump) {
            // Member names outlast the mixture while the sums do not, so without the test on used
            // a group from an earlier mixture would be written again. A named member with a zero
            // sum still goes through for its name line.
            if ((W == 0 && m_.member(g).blank()) || m_.used(g)) return;
            amount = W;
            kOH = t_.GRKSUM(g);
        } else {
            if (W == 0) return;
            // D keeps the weight sum for the parameter averages, because GRWSUM is overwritten
            // below with the amount. GRKSUM likewise changes from a sum to the mean, so this may
            // run only once per group after start.
            D = W;
            kOH = t_.GRKSUM(g) / W;
            t_.GRKSUM(g) = kOH;
            amount = lumped_amount(g, W, kOH);
            t_.GRWSUM(g) = amount;
        }
        platform::FixedString<4> name = t_.GRNAME(g);
        platform::FixedString<2> short_name = t_.GRSHRT(g);
        if (!NOPRE_ && !TEST_ && t_.GRTYPE(g) > 0) numbered_names(g, name, short_name);
        amount_lines(g, name, amount);
        m_.used(g) = true;
        // When lumping, free_group means that the parameter lines are still to be written. The
        // first mixture to use a group therefore fixes its parameters until the next reset.
        if (m_.parms && (m_.nolump || m_.free_group(g))) {
            m_.free_group(g) = false;
            // A blank short name means the group writes no rate-constant or parameter lines.
            if (!short_name.blank()) parameter_lines(g, short_name.view(), kOH, D);
        }
    }

    void numbered_names(int g, platform::FixedString<4>& name, platform::FixedString<2>& short_name) {
        const int t = t_.GRTYPE(g);
        ++m_.count(t);
        // Counts only groups that are written, so the numbers run on without gaps even when some
        // groups of the type are empty.
        const int16_t n = static_cast<int16_t>(m_.count(t) + m_.base_digit(t));
        static const platform::Layout long_form("(A3,I1)");
        static const platform::Layout short_form("(A1,I1)");
        name = platform::write_string(long_form, t_.GRNAME(g).view().substr(0, 3), n);
        short_name = platform::write_string(short_form, t_.GRSHRT(g).view().substr(0, 1), n);
    }

    void amount_lines(int g, const platform::FixedString<4>& name, float amount) {
        static const platform::Layout plain("(A8,1P,E12.4)");
        static const platform::Layout group_line("(A4,4X,1P,E12.4)");
        // T9 puts the amount at column 9 whatever the length of the prefix.
        static const platform::Layout prefixed("(A,A4,T9,1P,E12.4)");
        const bool prefix = prog_.shared.LPREF > 0;
        const Name8& member = m_.member(g);
        if (m_.rename && !member.blank() && member(1) != '+') {
            static const platform::Layout rename("('.NAME ',A4,1X,A8)");
            put(rename, name, member);
            // From now on species_line finds this name among the model species, so later mixtures
            // treat it as explicit and do not lump it. This comes before the test for a zero
            // amount, so a species without any amount is defined too.
            add_model_species(prog_, t_, member);
            if (amount == 0) return;
            if (prefix) put(prefixed, prog_.shared.prefix(), name, amount);
            else put(plain, member, amount);
            return;
        }
        if (amount == 0) return;
        if (prefix) put(prefixed, prog_.shared.prefix(), name, amount);
        else put(group_line, name, amount);
    }

    void parameter_lines(int g, std::string_view short_name, float kOH, float D) {
        if (out_ == nullptr) return;
        // The reference rate comes first, since the amount was based on it and the group's own A,
        // E and B go with it. Otherwise parameters 1 and 2 supply the averaged kOH at TLOW and
        // THIGH for the fit.
        if (m_.range_fit && t_.GRKREF(g) != 0) {
            rate_line(*out_, short_name, "OH", kOH, t_.GRA(g), t_.GRE(g), t_.GRB(g));
        } else if (m_.range_fit) {
            fitted_rate_line(prog_, *out_, short_name, "OH", t_.GRPSUM(1, g) / D, kOH, t_.GRPSUM(2, g) / D);
        } else {
            rate_line(*out_, short_name, "OH", kOH);
        }
        static const platform::Layout value_line("(A2,A6,1P,E12.4,1X)");
        for (int p = 1; p <= t_.NPM; ++p) {
            // Names starting with '*' only carry values for the fits and get no line of their own.
            if (t_.GRPSUM(p, g) == 0 || t_.PMNAME(p)(1) == '*') continue;
            const float v = t_.GRPSUM(p, g) / D;
            const std::string_view reactant = t_.PMNAME(p).view().substr(0, 2);
            if (t_.PMKIN(p)) {
                // In range mode the two parameters after a kinetic one hold its low and high
                // temperature values: parameter 3 is fitted with 4 and 5. The order of
                // registration therefore matters. The index test keeps the access within NPM.
                if (m_.range_fit && p + 2 <= t_.NPM)
                    fitted_rate_line(prog_, *out_, short_name, reactant, t_.GRPSUM(p + 1, g) / D, v,
                                     t_.GRPSUM(p + 2, g) / D);
                else
                    rate_line(*out_, short_name, reactant, v);
            } else if (!(t_.PRODMD && t_.PMPROD(p).blank())) {
                // With PRODMD set, a parameter that has no product name is left out.
                platform::write(*out_, value_line, short_name, t_.PMNAME(p), v);
            }
        }
    }

    LumpProgram& prog_;
    LumpTables& t_;
    MixtureState& m_;
    platform::RecordSink* out_;
    platform::Array1<int16_t, 10>& NGTYPE_;
    bool NOPRE_, TEST_;
    float fac_ = 1;
    bool forget_model_species_ = false;
};

}  // namespace

void ILMPSB(LumpProgram& prog, LumpTables& t, MixtureState& m, int16_t IOUT, platform::Array1<int16_t, 10>& NGTYPE,
            bool NOPRE, bool TEST) {
    Mixture(prog, t, m, IOUT, NGTYPE, NOPRE, TEST).run();
}

}  // namespace lumping
