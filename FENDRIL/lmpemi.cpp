// An .EMIT block: SAROAD numbers with weights turned into moles, carbon and
// mass of detailed model species, normalised and documented as "!" lines.
#include <cmath>
#include <string>

#include "FENDRIL/emissions.h"
#include "FENDRIL/lump_ends.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/string_records.h"

namespace lumping {

namespace {

// Handles one block in the order start, line for each input line, finish. While lines are read,
// DMSCN and DMSMW hold total carbon and total mass of a species; check() turns them into values
// per mole at the end. Code that adds or scales species must therefore run before check().
class ProfileReader {
public:
    ProfileReader(LumpProgram& prog, const SaroadTables& sar, ProfileState& st, int16_t IOUT, EmissionProfile& p)
        : prog_(prog), sar_(sar), st_(st), out_(prog.sink(IOUT)), p_(p) {}

    void read(int16_t& NRMODE) {
        start();
        for (;;) {
            textinput::INBUF(prog_.in, *prog_.con, "SARDAT:", 7);
            // Either the INSTAT value 2 or a line starting with ". " closes the block.
            if (prog_.in.INSTAT == 2 || prog_.in.LINE.sub(1, 2) == ". ") break;
            if (prog_.in.LINE(1) == '!') continue;
            line();
        }
        finish(NRMODE);
    }

private:
    // Without an output unit the text is dropped, while the profile is computed all the same.
    template <class... V>
    void put(const platform::Layout& layout, const V&... v) {
        if (out_ != nullptr) platform::write(*out_, layout, v...);
    }
    // A layout written to the output and to the console (each line after a blank for its spacing).
    template <class... V>
    void both(const platform::Layout& layout, const V&... v) {
        put(layout, v...);
        platform::StringSink lines;
        platform::write(lines, layout, v...);
        for (const auto& l : lines.records()) prog_.con->put_record(" " + l);
    }

    // The profile and the state belong to the caller and may hold an earlier block, so the sums,
    // the unknown count and the factor are reset here.
    void start() {
        p_.NDMS = 0;
        p_.TOTMOL = p_.TOTC = p_.TOTWT = p_.UNKWT = 0;
        st_.nunk = 0;
        st_.factor = 1;
        st_.nonmethane_carbon = 0;
        if (out_ != nullptr) out_->put_record("!");
    }

    std::string_view text() const { return prog_.in.LINE.view().substr(0, 80); }

    // A bad line abandons the block: nothing of it is lumped or copied.
    [[noreturn]] void read_error() {
        console_texts(prog_, {"Error in reading emissions data."});
        static const platform::Layout bad("(' Bad line: \"',A,'\"')");
        platform::write(*prog_.con, bad, prog_.in.LINE.trimmed());
        error_end();
    }

    // Splits the line afresh and reads its second field. A bad field does not come back to the
    // caller, so the result needs no check.
    float field2() {
        const std::string_view t = text();
        int16_t L = static_cast<int16_t>(t.size());
        textinput::PARSE0(prog_.fields, 2, t, L);
        bool err = false;
        float x = 0;
        textinput::PARSER(prog_.fields, 2, x, err, t);
        if (err) read_error();
        return x;
    }

    void line() {
        const std::string_view t = text();
        // The factor stays in force for the lines after it until another such line.
        if (t.starts_with("FAC=") || t.starts_with("#FAC")) {
            st_.factor = field2();
            return;
        }
        if (t.starts_with("NORM=")) return normalisation(prog_.in.LINE.sub(6, 9));
        // A factor of 0 switches the following entries off before they are even parsed; FAC lines
        // are tested above, so one of them can switch them on again.
        if (st_.factor == 0) return;
        static const platform::Layout number_field("(I5)");
        int32_t number = 0;
        if (platform::read_string(t.substr(0, 5), number_field, number) != platform::ReadStatus::ok) read_error();
        if (number == 0) return;
        float W = field2();
        if (W == 0) return;
        W *= st_.factor;
        // Counted before the number is looked up, so TOTWT covers assigned and unknown weight
        // alike; check() later takes UNKWT off again.
        p_.TOTWT += W;
        int k = 0;
        // The first entry with the number wins.
        for (int i = 1; i <= sar_.NSAR && k == 0; ++i)
            if (sar_.SARNUM(i) == number) k = i;
        if (k == 0) return unknown(number, W);
        if (sar_.SARFST(k) > 0) {
            // Moles need a molecular weight.
            if (sar_.SARMW(k) == 0) {
                static const platform::Layout warn(
                    "(' Warning:  SAROAD no.',I6,' has molecular weight 0; it is treated as unassigned.')");
                platform::write(*prog_.con, warn, number);
                return unknown(number, W);
            }
            // For W = 92 and SARMW = 46, M is 2 moles; a species with fraction 0.25 then gets 0.5
            // moles, 0.5*SARNC of carbon and 23 of mass.
            const float M = W / sar_.SARMW(k);
            for (int j = sar_.SARFST(k); j <= sar_.SARLST(k); ++j) {
                const float a = sar_.DETFRC(j) * M;
                if (a == 0) continue;
                p_.TOTMOL += a;
                p_.TOTC += a * sar_.SARNC(k);
                add(sar_.DETNAM(j), a, a * sar_.SARNC(k), W * sar_.DETFRC(j));
            }
        } else {
            // The negative start is turned back into an index: -11 and 13 run over 11 to 13.
            // MIXMOL is moles per unit of weight, so no molecular weight of the whole is needed.
            for (int j = -sar_.SARFST(k); j <= sar_.SARLST(k); ++j) {
                const float a = W * sar_.MIXMOL(j);
                if (a == 0) continue;
                p_.TOTMOL += a;
                p_.TOTC += a * sar_.MIXNC(j);
                add(sar_.MIXNAM(j), a, a * sar_.MIXNC(j), a * sar_.MIXMW(j));
            }
        }
        // Recomputed from the whole profile after each assigned line. METHANE and CO have one
        // carbon each, so their moles can be taken off the carbon directly.
        st_.nonmethane_carbon = p_.TOTC - moles_of("METHANE") - moles_of("CO");
    }

    // The normalisation applied is the caller's (moles of non-methane carbon);
    // a NORM= line is only checked.
    void normalisation(std::string_view choice) {
        if (choice.starts_with("G") || choice.starts_with("N ") || choice.starts_with("C") || choice == "NMHC") return;
        console_texts(prog_, {"UNRECOGNIZED NORMALIZATION ", "OPTION (", choice, ") IGNORED."});
    }

    float moles_of(std::string_view name) const {
        const Name8 n(name);
        for (int i = 1; i <= p_.NDMS; ++i)
            if (p_.DMSNAM(i) == n) return p_.DMSMOL(i);
        return 0;
    }

    // Carbon and mass come in as amounts for these moles, not per mole, which is why repeated
    // species can simply be summed.
    void add(const Name8& name, float moles, float carbon, float mass) {
        for (int i = 1; i <= p_.NDMS; ++i) {
            if (p_.DMSNAM(i) == name) {
                p_.DMSMOL(i) += moles;
                p_.DMSCN(i) += carbon;
                p_.DMSMW(i) += mass;
                return;
            }
        }
        if (p_.NDMS >= MAXDMS_PROFILE) fatal_stop("Dimension overrun. Increase MAXNMS in PRPEMI.");
        const int i = ++p_.NDMS;
        p_.DMSNAM(i) = name;
        p_.DMSMOL(i) = moles;
        p_.DMSCN(i) = carbon;
        p_.DMSMW(i) = mass;
    }

    // An unknown number joins the list; a full list gives up its smallest weight for it.
    void unknown(int32_t number, float W) {
        // The total takes the weight whatever happens to the list, so weights that are pushed out
        // of it still count in the percentage of unknowns.
        p_.UNKWT += W;
        int slot = 0;
        if (st_.nunk < MAXUNK) {
            slot = ++st_.nunk;
        } else {
            // Among equal smallest weights the lowest slot is replaced.
            slot = 1;
            for (int i = 2; i <= MAXUNK; ++i)
                if (st_.unk_weight(i) < st_.unk_weight(slot)) slot = i;
        }
        st_.unk_number(slot) = number;
        st_.unk_weight(slot) = W;
    }

    void finish(int16_t& NRMODE) {
        // Taken before normalise() scales UNKWT: the weights in the unknown list are not scaled,
        // and their shares need the matching total.
        const float U0 = p_.UNKWT;
        if (out_ != nullptr && p_.UNKWT != 0) out_->put_record("!");
        // totals() and check() follow so that they report and test the scaled values.
        const bool normalised = NRMODE == 1 && normalise(NRMODE);
        totals(normalised);
        check();
        unknown_list(U0);
    }

    // Scales the profile so that its non-methane carbon equals the factor in force at the end of
    // the block. With factor 1 and 4 moles of such carbon F is 0.25. When there is none, NRMODE
    // becomes 2 to tell the caller that nothing was scaled.
    bool normalise(int16_t& NRMODE) {
        const float D = st_.nonmethane_carbon;
        if (D == 0) {
            console_texts(prog_, {"Cannot be normalized."});
            NRMODE = 2;
            return false;
        }
        static const platform::Layout given("('! Normalized to give ',1P,G12.3,\" NMHC's.\")");
        static const platform::Layout factor("('! Factor = ',1P,G12.3,/,'!')");
        put(given, st_.factor);
        const float F = st_.factor / D;
        // The state now holds the factor really applied, so the target must be printed before
        // this.
        st_.factor = F;
        put(factor, F);
        for (int i = 1; i <= p_.NDMS; ++i) {
            p_.DMSMOL(i) *= F;
            p_.DMSCN(i) *= F;
            p_.DMSMW(i) *= F;
        }
        p_.TOTMOL *= F;
        p_.TOTC *= F;
        p_.TOTWT *= F;
        p_.UNKWT *= F;
        st_.nonmethane_carbon *= F;
        return true;
    }

    // Without any weight the share of unknowns has no value: its line is left out.
    void totals(bool normalised) {
        // The 2P scale prints a fraction as percent, 0.125 as 12.500. It stays in force for later
        // fields, so a 0P or 1P has to follow it.
        static const platform::Layout after(
            "('! Total wt. (g)           =',0P,F8.3,/,'! Wt. percent of unknowns =',2P,F8.3,'  (See below for list)',"
            "/,'! Total number of moles   =',0P,F8.4,/,'! Total number of moles C =',F8.4,/,"
            "'! No. model species used  =',I5)");
        static const platform::Layout plain(
            "('! Total wt. (g)           =',1P,E10.3,/,'! Wt. percent of unknowns =',2P,F8.3,/,"
            "'! Total number of moles   =',1P,E10.3,/,'! Total number of moles C =',E10.3,/,"
            "'! No. model species used  =',I5)");
        static const platform::Layout after_no_weight(
            "('! Total wt. (g)           =',0P,F8.3,/,'! Total number of moles   =',F8.4,/,"
            "'! Total number of moles C =',F8.4,/,'! No. model species used  =',I5)");
        static const platform::Layout plain_no_weight(
            "('! Total wt. (g)           =',1P,E10.3,/,'! Total number of moles   =',E10.3,/,"
            "'! Total number of moles C =',E10.3,/,'! No. model species used  =',I5)");
        if (p_.TOTWT == 0) {
            put(normalised ? after_no_weight : plain_no_weight, p_.TOTWT, p_.TOTMOL, p_.TOTC, p_.NDMS);
            return;
        }
        put(normalised ? after : plain, p_.TOTWT, p_.UNKWT / p_.TOTWT, p_.TOTMOL, p_.TOTC, p_.NDMS);
    }

    // Carbon numbers and molecular weights per mole, and the check of the sums against the totals.
    void check() {
        // Each species goes into the sums before it is divided, since the sums are compared with
        // totals. A species with 0 moles keeps its totals undivided.
        float SB = 0, SM = 0;
        for (int i = 1; i <= p_.NDMS; ++i) {
            SB += p_.DMSCN(i);
            SM += p_.DMSMW(i);
            if (p_.DMSMOL(i) != 0) {
                p_.DMSCN(i) /= p_.DMSMOL(i);
                p_.DMSMW(i) /= p_.DMSMOL(i);
            }
        }
        const float assigned = p_.TOTWT - p_.UNKWT;
        // Both relative errors need a nonzero divisor; a profile lacking carbon or assigned mass
        // gets neither a warning nor the OK line.
        if (p_.TOTC == 0 || assigned == 0) return;
        const float ERRC = (p_.TOTC - SB) / p_.TOTC;
        const float ERRM = (assigned - SM) / assigned;
        static const platform::Layout carbons(
            "('!',/,'! WARNING!  Normalization error = ',2P,F8.2,'% for total no. Carbons.',/,'!')");
        static const platform::Layout mass(
            "('!',/,'! WARNING!  Normalization error = ',2P,F8.2,'% for total assigned mass.',/,'!')");
        static const platform::Layout ok("('! Normalization checked OK.',/,'!')");
        // The limit is relative, 0.001 percent, which leaves room for float rounding in the sums.
        if (std::fabs(ERRC) > 1.0E-5F) both(carbons, ERRC);
        if (std::fabs(ERRM) > 1.0E-5F) both(mass, ERRM);
        if (std::fabs(ERRC) <= 1.0E-5F && std::fabs(ERRM) <= 1.0E-5F) put(ok);
    }

    void unknown_list(float U0) {
        if (st_.nunk == 0 || out_ == nullptr) return;
        static const platform::Layout head("('! ------------',/,'! Unknowns',/,'! ID       %')");
        static const platform::Layout entry("('!',I6,2P,F6.1)");
        static const platform::Layout tail("('! ------------',/,'!')");
        put(head);
        // Decreasing weight, the earlier entry first among equal ones.
        platform::Array1<bool, MAXUNK> shown{};
        for (int n = 1; n <= st_.nunk; ++n) {
            int best = 0;
            for (int i = 1; i <= st_.nunk; ++i)
                if (!shown(i) && (best == 0 || st_.unk_weight(i) > st_.unk_weight(best))) best = i;
            // Marked before the weight test, so that a skipped entry is not picked again in the
            // next round.
            shown(best) = true;
            if (st_.unk_weight(best) <= 0) continue;
            // Share of the unknown weight, not of the whole: weights 3 and 1 with U0 = 4 print
            // 75.0 and 25.0.
            put(entry, st_.unk_number(best), U0 != 0 ? st_.unk_weight(best) / U0 : 0.0F);
        }
        put(tail);
    }

    LumpProgram& prog_;
    const SaroadTables& sar_;
    ProfileState& st_;
    platform::RecordSink* out_;
    EmissionProfile& p_;
};

}  // namespace

// NRMODE is read and may be changed. On return DMSCN and DMSMW are per mole for species with
// moles, the form the lumping multiplies by amounts.
void LMPEMI(LumpProgram& prog, const SaroadTables& sar, ProfileState& st, int16_t IOUT, EmissionProfile& profile,
            int16_t& NRMODE) {
    ProfileReader(prog, sar, st, IOUT, profile).read(NRMODE);
}

}  // namespace lumping
