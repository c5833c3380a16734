/*
 * Applies one value line to the model state. value_line splits the line into fields, puts the
 * number of field 2 into s.run.VALUE and lets resolve_value_word turn field 1 into a ValueTarget,
 * whose kind picks the handler. The handlers take that number from s.run.VALUE and read further
 * fields through Line when a value needs more than one. Changes to rate constants and rate
 * parameters first put the old value on the restore list, which restore_rates unwinds at the next
 * block; species, coefficients and run values are written directly.
 */
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "boxmodel/chemistry/newrk.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/values.h"
#include "boxmodel/run/values_word.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace boxmodel {

namespace {

constexpr int kLineWidth = 80;  // columns of a calculation line that are read

// What the handlers share for one line. The text is a view and not a copy, so LINE must stay as it
// is until the handler has read its last field.
struct Line {
    BoxState& s;
    CalculationBlock& blk;
    std::string_view text;  // LINE(1:80)

    platform::RecordSink& listing() { return *s.io.listing; }
    void message(std::string_view m) { listing().put_record(m); }
    // A real from field k; false when missing or not a number.
    bool field(int k, float& x) {
        bool err = false;
        textinput::PARSER(s.io.fields, static_cast<int16_t>(k), x, err, text);
        return !err;
    }
};

// Adds one entry to the restore list without a capacity check, so callers compare NSAVE with
// MAXNKP first. The sign of the index tells restore_rates what the entry is: positive for RK and
// its KTYPE, negative for a PAR element.
void save(BoxState& s, float value, int index, int type) {
    const int e = ++s.model.NSAVE;
    s.restore.SAVEV(e) = value;
    s.restore.SAVEI(e) = index;
    s.restore.SAVET(e) = type;
}

// The rate of a photolysis reaction is kept in COEF, at the place IPHK gives, and not in RK. No
// restore entry is made, because COEF goes back to its defaults at the start of a block.
bool photolysis_rate(Line& l, const ValueTarget& t) {
    static const platform::Layout kOld("('  OLD PHOTK = ',1P,E10.3)");
    BoxState& s = l.s;
    const int k = s.model.IPHK(t.param);
    s.run.LPHKSET = true;
    if (s.run.LECHO) platform::write(l.listing(), kOld, s.model.COEF(k));
    s.model.COEF(k) = s.run.VALUE;
    return true;
}

// Two forms: with only field 2 the reaction gets a constant rate; an Arrhenius reaction with a
// number in field 3 takes new parameters from fields 3 to 5 instead, and its rate is then computed
// from them.
bool rate_constant(Line& l, const ValueTarget& t) {
    static const platform::Layout kOldK("('  OLD K = ',1P,E10.3)");
    static const platform::Layout kOldArr("('  OLD A,EA,B = ',1P,E10.3,0P,2F8.3)");
    BoxState& s = l.s;
    ModelBlock& m = s.model;
    RateParameterBlock& r = s.rates;
    const int i = t.index;
    const int j = t.param;
    const int kt = r.KTYPE(i);
    if (s.run.LECHO) platform::write(l.listing(), kOldK, m.RK(i));
    if (m.NSAVE >= MAXNKP) {
        l.message("**INCREASE MAXNKP**");
        ++s.run.NERR;
        return false;
    }
    save(s, m.RK(i), i, kt);
    float a = 0.0f;
    if (kt == KT_ARRHENIUS && l.field(3, a)) {
        // NSAVE already counts the entry made above, which is reused for the first parameter, so
        // only two more places are needed.
        if (m.NSAVE + 2 > MAXNKP) {
            l.message("** INCREASE MAXNKP **");
            ++s.run.NERR;
            return false;
        }
        if (s.run.LECHO) platform::write(l.listing(), kOldArr, r.PAR(j), r.PAR(j + 1), r.PAR(j + 2));
        // The entry just made holds the rate constant; the parameters replace it.
        const int e = m.NSAVE;
        s.restore.SAVEV(e) = r.PAR(j);
        s.restore.SAVEI(e) = -j;
        // The type is a filler: restore_rates reads SAVET only for entries with a positive index.
        s.restore.SAVET(e) = 0;
        save(s, r.PAR(j + 1), -(j + 1), 0);
        save(s, r.PAR(j + 2), -(j + 2), 0);
        for (int k = 0; k < 3; ++k) {
            float x = 0.0f;
            // A missing or unreadable parameter counts as 0, so a line that ends after field 3
            // sets the second and third parameters to 0.
            if (!l.field(3 + k, x)) x = 0.0f;
            r.PAR(j + k) = x;
        }
        // RK itself needs no entry here: restoring a PAR element makes restore_rates return true,
        // and the refresh at the block start then calls NEWRK for the rates.
        NEWRK(s, static_cast<int16_t>(i));
        return true;
    }
    m.RK(i) = s.run.VALUE;
    // The former type went into the restore entry along with the former value, so both come back
    // together.
    r.KTYPE(i) = KT_CONSTANT;
    return true;
}

// Changes a single PAR element and recomputes its reaction. With t.param 11 the old value is
// listed under index -11.
bool rate_parameter(Line& l, const ValueTarget& t) {
    static const platform::Layout kNew("(' NEW K = ',1P,E10.3)");
    BoxState& s = l.s;
    const int p = t.param;
    if (s.model.NSAVE >= MAXNKP) {
        l.message("** INCREASE MAXNKP **");
        ++s.run.NERR;
        return false;
    }
    save(s, s.rates.PAR(p), -p, 0);
    s.rates.PAR(p) = s.run.VALUE;
    NEWRK(s, static_cast<int16_t>(t.index));
    if (s.run.LECHO) platform::write(l.listing(), kNew, s.model.RK(t.index));
    return true;
}

// Replaces row k of the time-varying table. Field 2 holds point 1, so point j is in field j + 1:
// four points take fields 2 to 5. COEF is left alone; table_changed makes
// refresh_temperature_at_end call NEWRK.
bool table_coefficient(Line& l, int k) {
    static const platform::Layout kOld("(' OLD VTCO VALUES = ',4(1P,G10.3))");
    BoxState& s = l.s;
    ModelBlock& m = s.model;
    if (s.run.LECHO) {
        platform::Array1<float, MAXVTPTS> old;
        for (int j = 1; j <= m.NVTPTS; ++j) old(j) = m.VTCO(k, j);
        platform::write(l.listing(), kOld, platform::Span1<const float>(old.data(), m.NVTPTS));
    }
    m.VTCO(k, 1) = s.run.VALUE;
    for (int j = 2; j <= m.NVTPTS; ++j) {
        float x = 0.0f;
        if (!l.field(j + 1, x)) {
            l.message(" ** ERROR DECODING  T-VARYING PARAMETER");
            return false;
        }
        m.VTCO(k, j) = x;
    }
    l.blk.table_changed = true;
    return true;
}

bool coefficient(Line& l, int i) {
    static const platform::Layout kOld("(' OLD COEF = ',1P,G10.3)");
    BoxState& s = l.s;
    ModelBlock& m = s.model;
    // A temperature must stay positive: the rate expressions divide by it.
    if (i == m.ITEMP && s.run.VALUE <= 0.0f) return false;
    // The error is counted but the line goes on, so the value is still stored and no bad-line
    // error is added.
    if (i == m.IINT1 || i == m.IDILV) {
        platform::FreeFormat ff(l.listing(), false);
        ff << " ** COEF(" << s.names.CONAM(i) << ") IS SUPOSSED TO BE SET INTERNALLY ONLY.";
        ff.end();
        ++s.run.NERR;
    }
    // A coefficient listed in IVTCO takes a whole row of values from the line instead of one.
    for (int k = 1; k <= m.NVTCO; ++k)
        if (m.IVTCO(k) == i) return table_coefficient(l, k);
    if (s.run.LECHO) platform::write(l.listing(), kOld, m.COEF(i));
    m.COEF(i) = s.run.VALUE;
    return true;
}

bool run_value(Line& l, RunValue which) {
    static const platform::Layout kOldTemp("(' OLD TEMP =',F7.1)");
    BoxState& s = l.s;
    ModelBlock& m = s.model;
    RunControlBlock& run = s.run;
    const float v = run.VALUE;
    switch (which) {
    case RunValue::TEM:
        if (m.ITEMP != 0 && v <= 0.0f) return false;
        if (run.LECHO) platform::write(l.listing(), kOldTemp, run.TEMP);
        if (m.ITEMP != 0) {
            // run.TEMP keeps the old temperature on purpose: the refresh at the block end compares
            // the two and recomputes the rates when they differ.
            m.COEF(m.ITEMP) = v;
        } else {
            l.message(" **CAN'T VARY TEMPERATURE WITH THIS MODEL**");
            ++run.NERR;
        }
        return true;
    case RunValue::T0:
        // The reload happens at the first .T0 of a block only; fresh_piece keeps a second one from
        // repeating it.
        if (m.NVC > 0 && !l.blk.fresh_piece) {
            load_first_piece(s);
            l.blk.fresh_piece = true;
        }
        run.T0 = v;
        return true;
    // Uses T0 as it stands now, so .T0 has to come earlier: with T0 at 360, ".TEND+ 60" gives 420,
    // and a later .T0 does not move it.
    case RunValue::TEND_PLUS: run.TEND = run.T0 + v; return true;
    case RunValue::TEND: run.TEND = v; return true;
    case RunValue::DPR: run.DPRN = v; return true;
    case RunValue::DIL:
        if (m.IDIL == 0) {
            l.message("** DILUTION INPUT ILLEGAL **");
            return false;
        }
        m.COEF(m.IDIL) = v;
        return true;
    case RunValue::LAT:
        if (run.VARYHV)
            run.LAT = v;
        else
            l.message(" ** .LAT INPUT IGNORED **");
        return true;
    case RunValue::DEC:
        if (run.VARYHV)
            run.DEC = v;
        else
            l.message(" ** .DEC INPUT IGNORED **");
        return true;
    case RunValue::O3S: l.message(" ** .O3STRAT INPUT IGNORED **"); return true;
    case RunValue::TSTART: run.TSTART = v; return true;
    case RunValue::UVFAC: run.UVFAC = v; return true;
    case RunValue::unknown: break;
    }
    l.message(" ** UNRECOGNIZED \".\" COMMAND **");
    return false;
}

}  // namespace

bool value_line(BoxState& s, CalculationBlock& blk) {
    Line l{s, blk, s.io.input.LINE.view().substr(0, kLineWidth)};
    // Five fields cover the three Arrhenius parameters; a longer table needs the word plus one
    // field per point, so 7 points ask for 8 fields.
    const int nmax = std::max(5, s.model.NVTPTS + 1);
    textinput::PARSE0(s.io.fields, static_cast<int16_t>(nmax), l.text, kLineWidth);
    platform::FixedString<16> word;
    int16_t length = 0;
    textinput::PARSE1(s.io.fields, 1, word, length, 16, l.text);
    if (!l.field(2, s.run.VALUE)) return false;

    const ValueTarget t = resolve_value_word(s, word);
    switch (t.kind) {
    case ValueKind::bad: return false;
    case ValueKind::not_found:
        l.message(" ** COEFFICIENT OR SPECIES NAME NOT FOUND.");
        return false;
    case ValueKind::photolysis_reference:
        s.run.PHREF = s.run.VALUE;
        s.run.PHREFI = t.param;
        return true;
    case ValueKind::photolysis_rate: return photolysis_rate(l, t);
    case ValueKind::rate_constant: return rate_constant(l, t);
    case ValueKind::rate_parameter: return rate_parameter(l, t);
    case ValueKind::run_value: return run_value(l, t.run);
    case ValueKind::species: s.model.C(t.index) = s.run.VALUE; return true;
    case ValueKind::species_add: s.model.C(t.index) += s.run.VALUE; return true;
    case ValueKind::coefficient: return coefficient(l, t.index);
    }
    return false;
}

}  // namespace boxmodel
