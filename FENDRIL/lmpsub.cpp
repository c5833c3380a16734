// The emissions lumping: a profile of detailed species into explicit model
// species and lumped groups, with the carbon and mass that do not react
// (NROG) or that the model species do not represent (LOST), the group
// reports and the summary of the emitted species.
#include <string>

#include "FENDRIL/emissions.h"
#include "FENDRIL/group_lines.h"
#include "FENDRIL/ilmpsb.h"
#include "FENDRIL/rate_expression.h"
#include "platform/format_writer.h"

namespace lumping {

namespace {

// Sorts a profile into explicit species and groups, then writes amounts to one unit and reports
// and parameters to the other. The table fields are reused on the way: explicit_lines() leaves
// lost carbon and mass in EXCARB and EXMASS, and group() replaces the sums of a group by its
// results. The steps in run() therefore depend on their order, and none may be repeated on the
// same sums.
class EmissionsLumping {
public:
    EmissionsLumping(LumpProgram& prog, LumpTables& t, int16_t IOUT, int16_t IPRT)
        : prog_(prog), t_(t), out_(prog.sink(IOUT)), prt_(prog.sink(IPRT)) {}

    void run(const EmissionProfile& p) {
        start();
        // Species without moles are passed over; their carbon and mass fields may not be per mole.
        for (int i = 1; i <= p.NDMS; ++i)
            if (p.DMSMOL(i) != 0) species(p.DMSNAM(i), p.DMSMOL(i), p.DMSCN(i), p.DMSMW(i));
        explicit_lines();
        // Two sources react in no group: INERT, which is explicit entry 1, and species below the
        // lowest kOH limit, collected in group 1. The groups from 2 on add the part they cannot
        // carry.
        nrog_carbon_ = t_.GRCARB(1) + t_.EXCARB(1);
        nrog_mass_ = t_.GRMASS(1) + t_.EXMASS(1);
        for (int g = 2; g <= t_.NGRP; ++g) group(g);
        nrog_breakdown();
        lost_breakdown();
        summary();
    }

private:
    template <class... V>
    void out(const platform::Layout& layout, const V&... v) {
        if (out_ != nullptr) platform::write(*out_, layout, v...);
    }
    template <class... V>
    void prt(const platform::Layout& layout, const V&... v) {
        if (prt_ != nullptr) platform::write(*prt_, layout, v...);
    }

    void start() {
        // True only if both temperatures are set; rate constants are then written with temperature
        // dependence.
        range_ = prog_.shared.THIGH * prog_.shared.TLOW != 0;
        // Entry 1 is reserved for INERT even when none is emitted, so later loops over explicit
        // species can start at 2.
        t_.NEXPL = 1;
        t_.EXNAME(1) = "INERT";
        t_.EXAMT(1) = t_.EXCARB(1) = t_.EXMASS(1) = 0;
        model_index_(1) = 0;
        for (int g = 1; g <= t_.NGRP; ++g) {
            t_.GRAMT(g) = t_.GRKSUM(g) = t_.GRWSUM(g) = 0;
            t_.GRCARB(g) = t_.GRWC(g) = t_.GRMASS(g) = t_.GRWM(g) = 0;
            for (int p = 1; p <= t_.NPM; ++p) t_.GRPSUM(p, g) = 0;
        }
    }

    void species(Name8 name, float a, float c, float w) {
        // Done before any lookup, because it may change the name as well as the amount, carbon
        // number and mass.
        substitute(prog_, t_, name, a, &c, &w);
        // Model species are searched first, so a name in both tables stays explicit. A name in
        // neither is passed on with index 0.
        for (int m = 1; m <= t_.NMSP; ++m)
            if (t_.MSNAME(m) == name) return explicit_species(name, m, a, c, w);
        for (int s = 1; s <= t_.NPSP; ++s)
            if (t_.PSNAME(s) == name) return lumped(s, a, c, w);
        explicit_species(name, 0, a, c, w);
    }

    void explicit_species(const Name8& name, int m, float a, float c, float w) {
        for (int e = 1; e <= t_.NEXPL; ++e) {
            if (t_.EXNAME(e) == name) {
                // Carbon and mass are kept as totals, so entries with different values per mole
                // can be merged under one name.
                t_.EXAMT(e) += a;
                t_.EXCARB(e) += a * c;
                t_.EXMASS(e) += a * w;
                return;
            }
        }
        if (t_.NEXPL >= MAXEXP) fatal_stop("TOO MANY NON-LUMPED-PARM SPECIES");
        const int e = ++t_.NEXPL;
        t_.EXNAME(e) = name;
        t_.EXAMT(e) = a;
        t_.EXCARB(e) = a * c;
        t_.EXMASS(e) = a * w;
        model_index_(e) = static_cast<int16_t>(m);
        // An unknown name is warned about once: adding it to the model species lets the next
        // occurrence match. Its index stays 0, so its carbon and mass later count as lost in full.
        if (m != 0) return;
        static const platform::Layout warn("(' Warning:  Unrecognized model species = \"',A,'\" is being output.')");
        platform::write(*prog_.con, warn, name.trimmed());
        add_model_species(prog_, t_, name);
    }

    void lumped(int s, float a, float c, float w) {
        const float k = t_.KOH(s);
        const int type = t_.PSTYPE(s);
        bool any = false;
        int g = 0;
        for (int h = 1; h <= t_.NGRP; ++h) {
            if (t_.GRTYPE(h) != type) continue;
            any = true;
            // Picks the group of the species' type with the highest lower limit not above k. With
            // limits 1000, 5000 and 20000, k = 8000 goes to the one at 5000.
            if (t_.GRKLO(h) <= k && (g == 0 || t_.GRKLO(h) > t_.GRKLO(g))) g = h;
        }
        // No group of this type exists at all, unlike g = 0 below, where k is under each limit.
        // The species is reported and enters no sum.
        if (!any) {
            static const platform::Layout msg("('! Error.  Undefined group for ',A4,'.')");
            const std::string line = platform::write_string(msg, t_.PSNAME(s).view().substr(0, 4));
            if (out_ != nullptr) out_->put_record(line);
            prog_.con->put_record(" " + line);
            return;
        }
        if (g == 0) {  // K < MIN: the species does not react
            t_.GRAMT(1) += a;
            t_.GRCARB(1) += a * c;
            t_.GRMASS(1) += a * w;
            return;
        }
        // The weight is the moles themselves, the moles estimated to react (1), or moles times kOH
        // (2): 2 moles with k = 3 weigh 6 in the last case.
        float W = a;
        if (t_.GRWT(g) == 1) W = a * (1 - exp_minus(static_cast<double>(k) * t_.INTOH));
        else if (t_.GRWT(g) == 2) W = a * k;
        t_.GRAMT(g) += a;
        t_.GRCARB(g) += a * c;
        // Sums built with W become averages when divided by GRWSUM; those built with a are plain
        // totals. group() needs both to find what is lost.
        t_.GRWC(g) += W * c;
        t_.GRMASS(g) += a * w;
        t_.GRWM(g) += W * w;
        t_.GRWSUM(g) += W;
        t_.GRKSUM(g) += W * k;
        // Groups without a short name write no parameter lines, so they need no parameter sums.
        if (!t_.GRSHRT(g).blank())
            for (int p = 1; p <= t_.NPM; ++p) t_.GRPSUM(p, g) += W * t_.PARM(p, s);
    }

    void explicit_lines() {
        static const platform::Layout plain("(A8,1P,E12.4)");
        static const platform::Layout prefixed("(A,A,1P,E12.4)");
        const int lp = prog_.shared.LPREF;
        for (int e = 2; e <= t_.NEXPL; ++e) {
            if (t_.EXAMT(e) == 0) continue;
            // The name gives up as many characters as the prefix takes, so the amount keeps its
            // column: a prefix of 2 leaves 6.
            if (lp == 0) out(plain, t_.EXNAME(e), t_.EXAMT(e));
            else out(prefixed, prog_.shared.prefix(), t_.EXNAME(e).view().substr(0, 8 - lp), t_.EXAMT(e));
            const int m = model_index_(e);
            if (m != 0) {
                // What remains is carbon the model species does not represent: 2 moles with 7
                // carbons put on a species with 6 leave 14 - 12 = 2. It can be negative when the
                // model species has more carbon.
                t_.EXCARB(e) -= t_.EXAMT(e) * t_.MSNC(m);
                t_.EXMASS(e) -= t_.EXAMT(e) * t_.MSAUX(m);
            }
            lost_carbon_ += t_.EXCARB(e);
            lost_mass_ += t_.EXMASS(e);
        }
    }

    static float ratio(float a, float b) { return b != 0 ? a / b : 0.0F; }

    // The lumped amount of a reacted-amount or rate-weighted group; a divisor
    // of 0 (no kOH) leaves the weight sum with a message.
    float reacted_amount(int g, float W, float kOH) {
        // Undoes the weighting: the result is the amount which, reacting with this one kOH, gives
        // the same weight sum as the separate species.
        const float divisor = t_.GRWT(g) == 2 ? kOH : 1 - exp_minus(static_cast<double>(kOH) * t_.INTOH);
        if (divisor != 0) return W / divisor;
        console_texts(prog_, {"Group ", t_.GRNAME(g).trimmed(), ": no amount reacts; its weight sum is used."});
        return W;
    }

    void group(int g) {
        const float W = t_.GRWSUM(g);
        if (W == 0) return;
        const float average = t_.GRKSUM(g) / W;
        float kOH = average;
        const float cn = t_.GRWC(g) / W;
        float M = W, LC = 0;
        if (t_.GRWT(g) == 1 || t_.GRWT(g) == 2) {
            // A reference value replaces the average before the amount is computed, so it changes
            // the emitted amount too.
            if (t_.GRKREF(g) != 0) kOH = t_.GRKREF(g);
            M = reacted_amount(g, W, kOH);
            // Example for rate weighting: 1 mole with k = 1 and 2 carbons, 1 mole with k = 3 and 3
            // carbons. W = 4, average k = 2.5, cn = 2.75, M = 1.6; of 5 carbons 4.4 are carried
            // and 0.6 are lost, along with 0.4 moles.
            LC = t_.GRCARB(g) - M * cn;
            const float LM = t_.GRAMT(g) - M;
            // GRWM/W is the averaged molecular weight; times M it is the mass the lumped species
            // carries.
            t_.GRWM(g) = t_.GRWM(g) * M / W;
            const float CL = ratio(LC, LM);
            const float WL = ratio(t_.GRMASS(g) - t_.GRWM(g), LM);
            reacted_report(g, M, cn, LM, LC, CL, WL);
            if (t_.GRKREF(g) != 0) {
                static const platform::Layout note("('!',19X,'AVG KOH =',1P,E11.4,', BUT DEFAULT OF',E11.4,' USED',/,'!')");
                prt(note, average, t_.GRKREF(g));
            }
        } else {
            static const platform::Layout report(
                "('!',/,'!    GROUP = ',A4,',  PARAMETER AVERAGES WEIGHED BY AMOUNT PRESENT',/,"
                "'!                   (SUITABLE FOR FASTER REACTING SPECIES).',/,'!',/,"
                "'!                 MOLES       MOLES C    C/MOLE    M.W.',/,"
                "'!      TOTAL  ',1P,2E12.4,0P,F9.3,F9.2,/,'!')");
            prt(report, t_.GRNAME(g), t_.GRAMT(g), t_.GRCARB(g), ratio(t_.GRCARB(g), t_.GRAMT(g)),
                ratio(t_.GRMASS(g), t_.GRAMT(g)));
        }
        // From here on the fields hold results: GRKSUM the kOH used, GRCARB the lost carbon,
        // GRWSUM the lumped amount, GRWC the carbon number. The breakdown and the summary rely on
        // these meanings.
        t_.GRKSUM(g) = kOH;
        nrog_carbon_ += LC;
        // For a group weighted by amount present, GRWM equals GRMASS and LC is 0, so it adds
        // nothing here.
        nrog_mass_ += t_.GRMASS(g) - t_.GRWM(g);
        t_.GRCARB(g) = LC;
        t_.GRWSUM(g) = M;
        t_.GRWC(g) = cn;
        static const platform::Layout amount("(A4,4X,1P,E12.4)");
        // T9 puts the amount in column 9 whatever the length of the prefix.
        static const platform::Layout prefixed("(A,A,T9,1P,E12.4)");
        if (prog_.shared.LPREF > 0) out(prefixed, prog_.shared.prefix(), t_.GRNAME(g), M);
        else out(amount, t_.GRNAME(g), M);
        // A blank short name means the group writes no rate-constant, carbon or parameter lines.
        if (prt_ != nullptr && !t_.GRSHRT(g).blank()) parameter_lines(g, kOH, cn, W);
    }

    void reacted_report(int g, float M, float cn, float LM, float LC, float CL, float WL) {
        // Shared by both layouts, so the arguments after the fraction must keep the same order in
        // both calls.
        static const std::string block =
            "'!',/,'!                 MOLES       MOLES C    C/MOLE    M.W.',/,"
            "'!      TOTAL  ',1P,2E12.4,0P,F9.3,F9.2,/,'!     REACTING',1P,2E12.4,0P,F9.3,F9.2,/,"
            "'!      LOST   ',1P,2E12.4,0P,F9.3,F9.2,/,'!')";
        static const platform::Layout by_rate(
            "('!',/,'!    GROUP = ',A4,',  PARAMETER AVERAGES WEIGHED BY OH RADICAL RATE',/,"
            "'!                   CONSTANTS (SUITABLE FOR SLOWER REACTING SPECIES).',/,"
            "'!                   FRACTION REACTING (MOLAR) =',F7.4,/," + block);
        static const platform::Layout by_reacted(
            "('!',/,'!    GROUP = ',A4,',  PARAMETER AVERAGES WEIGHED BY ESTIMATED AMOUNT REACTED,',/,"
            "'!                   BASED ON INTEGRATED OH =',1P,E10.2,' PPM-MIN.',/,"
            "'!                   FRACTION REACTING (MOLAR) =',0P,F7.4,/," + block);
        const float A = t_.GRAMT(g);
        if (t_.GRWT(g) == 2) {
            prt(by_rate, t_.GRNAME(g), ratio(M, A), A, t_.GRCARB(g), ratio(t_.GRCARB(g), A), ratio(t_.GRMASS(g), A), M,
                M * cn, cn, ratio(t_.GRWM(g), M), LM, LC, CL, WL);
        } else {
            prt(by_reacted, t_.GRNAME(g), t_.INTOH, ratio(M, A), A, t_.GRCARB(g), ratio(t_.GRCARB(g), A),
                ratio(t_.GRMASS(g), A), M, M * cn, cn, ratio(t_.GRWM(g), M), LM, LC, CL, WL);
        }
    }

    void parameter_lines(int g, float kOH, float cn, float W) {
        const std::string_view sh = t_.GRSHRT(g).view();
        // With a reference kOH the expression comes from the group's own A, E and B. Otherwise
        // parameters 1 and 2 hold the two further rate constants, and their averages are fitted
        // together with kOH.
        if (range_ && t_.GRKREF(g) != 0) {
            rate_line(*prt_, sh, "OH", kOH, t_.GRA(g), t_.GRE(g), t_.GRB(g));
        } else if (range_) {
            fitted_rate_line(prog_, *prt_, sh, "OH", t_.GRPSUM(1, g) / W, kOH, t_.GRPSUM(2, g) / W);
        } else {
            rate_line(*prt_, sh, "OH", kOH);
        }
        static const platform::Layout carbon("(A2,'NC',4X,1P,E12.4)");
        prt(carbon, sh, cn);
        static const platform::Layout product("(A2,1X,A8,1P,E12.4)");
        static const platform::Layout value("(A2,A6,1P,E12.4)");
        for (int p = 1; p <= t_.NPM; ++p) {
            // A sum of 0 means that nothing in the group contributed, and no line is written.
            if (t_.GRPSUM(p, g) == 0) continue;
            const float v = t_.GRPSUM(p, g) / W;
            const std::string_view reactant = t_.PMNAME(p).view().substr(0, 2);
            if (t_.PMKIN(p)) {
                if (t_.PMNAME(p)(1) == '*') continue;
                // A kinetic parameter finds its other two rate constants in the next two entries;
                // the bound keeps the access inside the NPM parameters and falls back to a single
                // constant.
                if (range_ && p + 2 <= t_.NPM)
                    fitted_rate_line(prog_, *prt_, sh, reactant, t_.GRPSUM(p + 1, g) / W, v, t_.GRPSUM(p + 2, g) / W);
                else
                    rate_line(*prt_, sh, reactant, v);
            } else if (t_.PRODMD) {
                // In product mode a parameter without a product name is left out.
                if (t_.PMPROD(p)(1) != ' ') prt(product, reactant, t_.PMPROD(p), v);
            } else {
                prt(value, sh, t_.PMNAME(p), v);
            }
        }
    }

    // Must run after group(), when GRCARB of groups 2 and up is lost carbon; that of group 1 is
    // still its full total, as nothing in it reacts.
    void nrog_breakdown() {
        if (out_ == nullptr || nrog_carbon_ == 0) return;
        static const platform::Layout total("('! NROG',2X,1P,E12.4)");
        static const platform::Layout head(
            "('!',/,\"! BREAKDOWN OF 'NON-REACTING' C:\",/,'!',/,'! INERT',1P,E15.4,/,'! K < MIN',E13.4)");
        static const platform::Layout line("('! ',A4,4X,1P,E12.4)");
        out_->put_record("!");
        out(total, nrog_carbon_);
        out(head, t_.EXCARB(1), t_.GRCARB(1));
        for (int g = 2; g <= t_.NGRP; ++g)
            if (t_.GRCARB(g) != 0) out(line, t_.GRNAME(g), t_.GRCARB(g));
    }

    void lost_breakdown() {
        if (out_ == nullptr || lost_carbon_ == 0) return;
        static const platform::Layout total("('! LOST',2X,1P,E12.4)");
        static const platform::Layout head("('!',/,\"! BREAKDOWN OF 'LOST' C:\",/,'!')");
        static const platform::Layout line("('! ',A8,1P,E12.4)");
        out_->put_record("!");
        out(total, lost_carbon_);
        out(head);
        // INERT is left out, as its carbon is already part of NROG.
        for (int e = 2; e <= t_.NEXPL; ++e)
            if (t_.EXCARB(e) != 0) out(line, t_.EXNAME(e), t_.EXCARB(e));
    }

    void summary() {
        if (prt_ == nullptr) return;
        static const platform::Layout head("('!',/,'! SUMMARY OF EMITTED ROG SPECIES:',/,'!')");
        static const platform::Layout line("('!   ',A4,F7.2,F9.2)");
        static const platform::Layout nrog("('!   NROG   1.00',F9.2)");
        static const platform::Layout lost("('!   LOST   1.00',F9.2)");
        prt(head);
        for (int m = 1; m <= t_.NMSP; ++m)
            prt(line, t_.MSNAME(m).view().substr(0, 4), static_cast<float>(t_.MSNC(m)), t_.MSAUX(m));
        for (int g = 2; g <= t_.NGRP; ++g) {
            if (t_.GRWSUM(g) != 0) {
                // Carried mass over lumped amount gives the molecular weight. The division is done
                // in the table itself, so it can be made only once for each profile.
                t_.GRWM(g) = t_.GRWM(g) / t_.GRWSUM(g);
                prt(line, t_.GRNAME(g), t_.GRWC(g), t_.GRWM(g));
            } else {
                prt_->put_record("!   " + t_.GRNAME(g).str());
            }
        }
        // Unreacted and lost material is listed as a species of one carbon, hence the fixed 1.00
        // and mass per carbon: 28 of mass with 2 carbons prints 14.00.
        if (nrog_carbon_ != 0) prt(nrog, nrog_mass_ / nrog_carbon_);
        if (lost_carbon_ != 0) prt(lost, lost_mass_ / lost_carbon_);
    }

    LumpProgram& prog_;
    LumpTables& t_;
    platform::RecordSink* out_;
    platform::RecordSink* prt_;
    bool range_ = false;
    // Model species number of each explicit entry, or 0 for INERT and unrecognised names.
    platform::Array1<int16_t, MAXEXP> model_index_{};
    float nrog_carbon_ = 0, nrog_mass_ = 0, lost_carbon_ = 0, lost_mass_ = 0;
};

}  // namespace

void LMPSUB(LumpProgram& prog, LumpTables& t, int16_t IOUT, int16_t IPRT, const EmissionProfile& profile) {
    // A new object for each profile starts the NROG and LOST sums at 0; what stays in the tables
    // is cleared by start(), except for added model species, which remain.
    EmissionsLumping(prog, t, IOUT, IPRT).run(profile);
}

}  // namespace lumping
