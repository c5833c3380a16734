// The model input of one file before the comment directives: header,
// spectrum, chamber characterisation, temperature, light, water and the
// initial concentrations of the channels.
#include <cmath>
#include <string>

#include "platform/files.h"
#include "platform/format_writer.h"
#include "rundata/rsub_writer.h"
#include "textinput/helpers_time.h"

namespace rundata {

namespace {

using krovsubs::MISSING;
using krovsubs::RUNSET;

const platform::Layout kHeader(
    "(A8,1X,A,/,'! Created by RKROVINP ',A,/,'MODEL=',/,'SAVE',/,'NOOUT',/,'.',/,'.LBL1 ',A,/,'.DPRN',I6,'.',/,"
    "'@MODDOC.IN')");
const platform::Layout kSpectrumPoint("(0P,F7.4,1P,E11.3)");
const platform::Layout kTemp("('.TEMP',F7.2)");
const platform::Layout kTempAt("(I6,'.',F7.2)");
const platform::Layout kLight("('P(1)',0P,F7.4)");
const platform::Layout kWater("('H2O',1P,E11.3)");
const platform::Layout kValue("(A8,1P,E11.3)");
const platform::Layout kInitial("('! Initial ',A8,' TestHC = ',1P,E11.3)");

bool starts(const FixedString<8>& name, std::string_view prefix) { return name.view().substr(0, prefix.size()) == prefix; }

bool is_vz(const RsubContext& ctx) { return ctx.run.name.view().substr(0, 2) == "VZ"; }

}  // namespace

// Rows of DATA count from 1, the output arrays from 0. The arrays need room for NPT entries, and
// the callers here share ptimes and pvalues, so a result lasts until the next call. A channel
// without a time set gives 0, like one whose values are missing throughout.
int present_values(const RUNSET& rs, int c, int32_t* times, float* values) {
    const int t = krovsubs::channel_time_set(rs, c);
    if (t == 0) return 0;
    int n = 0;
    for (int j = 1; j <= krovsubs::bounded(rs.NPT(t), rs.cap.MAXN); ++j) {
        if (rs.DATA(j, c) == MISSING) continue;
        times[n] = rs.TIMES(j, t);
        values[n] = rs.DATA(j, c);
        ++n;
    }
    return n;
}

void Writer::report(std::string_view text) {
    ctx.console.put_record(" " + std::string(text));
    ctx.listing.put_record(text);
}

// An undefined input does not throw: a mark goes into the file, writing goes on and keep_or_drop
// decides later. The output file must already be open.
void Writer::undefined(std::string_view what, std::string_view file_line) {
    report(std::string(st().label.trimmed()) + std::string(what));
    line(file_line);
    st().undefined = true;
}

// Guarded by lump_open, so repeated calls write one .LUMP. Code that starts a block of initial
// values writes NOLUMP as well and sets the flag itself.
void Writer::open_lump() {
    if (st().lump_open) return;
    line(".LUMP");
    st().lump_open = true;
}

void Writer::close_lump() {
    if (!st().lump_open) return;
    line(".");
    st().lump_open = false;
}

void Writer::value_line(const FixedString<8>& name, float value) {
    RsubState& s = st();
    if (!s.basecase || !(name == s.testname)) {
        platform::write(out, kValue, name, value);
        return;
    }
    // For the test compound of a base case the file gets the value less the removed level. With
    // 0.20 measured and 0.18 removed it gets 0.02, and since 0.02/0.20 is 0.1, above 0.05, the
    // mark becomes '*'.
    s.testhc = value;
    // Without a level to compare with, the test has nothing to measure.
    if (s.testhc != 0.0f && (s.testhc - s.level) / s.testhc > 0.05f) s.mark = '*';
    platform::write(out, kValue, name, s.testhc - s.level);
    platform::write(out, kInitial, name, s.testhc);
}

// Fills the tables for one side, so name_file must have set side first; channels with side 0 serve
// both. The same run may be scanned again for side B, which is why the counts and channel numbers
// start from zero.
void Writer::scan_channels() {
    RUNSET& r = rs();
    RsubState& s = st();
    s.nc0 = 0;
    s.nsd = 0;
    s.tchan = s.schan = s.mschan = 0;
    int32_t* times = s.ptimes.data();
    float* values = s.pvalues.data();
    for (int c = 1; c <= krovsubs::bounded(r.NCHAN, krovsubs::MAXC); ++c) {
        if (r.SIDES > 1 && r.SIDE(c) != 0 && r.SIDE(c) != s.side) continue;
        const FixedString<8>& name = r.NAME(c);
        // A channel without a value that is not missing counts as absent.
        const bool has_values = present_values(r, c, times, values) > 0;
        struct Special {
            const char* name;
            int* chan;
            const char* twice;
        };
        const Special specials[] = {{"Tmodel", &s.tchan, "More than 1 Tmodel channel."},
                                    {"Sdist", &s.schan, "More than 1 Sdist channel."},
                                    {"ModSdist", &s.mschan, "More than 1 ModSdist channel."}};
        bool special = false;
        for (const Special& sp : specials) {
            if (!(name == sp.name)) continue;
            special = true;
            if (*sp.chan != 0) error(sp.twice);
            if (has_values) *sp.chan = c;
        }
        if (special) continue;
        if (starts(name, "Sd-") && r.PRIORY(c) == 1 && has_values) {
            if (s.nsd == MAXSD) {
                ctx.console.put_record(" INCREASE MAXSD");
                error("Too many \"Sd-\" channels.");
            }
            s.sdchan(++s.nsd) = static_cast<int16_t>(c);
            continue;
        }
        bool have_c0 = false;
        for (int k = 1; k <= krovsubs::bounded(r.NAUXC(c), krovsubs::MAXAUX); ++k) {
            if (r.AUXCOD(k, c) != 1) continue;
            if (have_c0) error("Duplicate C0: " + std::string(name.trimmed()));
            have_c0 = true;
            if (s.nc0 == MAXC0) error("INCREASE MAXC0");
            ++s.nc0;
            // The renaming can put two NO2 entries in the table, which initial_concentrations()
            // then reports.
            s.c0name(s.nc0) = name == "NO2-UNC" ? FixedString<8>("NO2") : name;
            s.c0val(s.nc0) = r.AUXVAL(k, c);
        }
    }
    // ModSdist wins over Sdist, and a lone Sd- channel stands in when neither is there; from two
    // on, spectrum() averages them.
    if (s.mschan != 0) s.schan = s.mschan;
    if (s.schan == 0 && s.nsd == 1) s.schan = s.sdchan(1);
}

void Writer::header() {
    RUNSET& r = rs();
    FixedString<16> stamp;
    textinput::TMARK(ctx.clock, stamp);
    const int span = MCLK(r.TEND) - MCLK(r.TZERO);
    // A tenth of the run length, held between 1 and 15: 5 minutes give 1, 60 give 6 and 360 give
    // 15.
    const int16_t dprn = static_cast<int16_t>(std::max(1, std::min(span / 10, 15)));
    const std::string title = st().basecase ? "Base for: " + r.TITLE.str() : r.TITLE.str();
    platform::write(out, kHeader, st().label, title, stamp, st().label, dprn);
}

void Writer::spectrum() {
    RUNSET& r = rs();
    RsubState& s = st();
    if (s.schan != 0) {
        const int t = krovsubs::channel_time_set(r, s.schan);
        line("! Chan used: " + r.NAME(s.schan).str());
        line("#SDADJ");
        for (int j = 1; j <= krovsubs::bounded(r.NPT(t), r.cap.MAXN); ++j)
            if (r.DATA(j, s.schan) != MISSING)
                platform::write(out, kSpectrumPoint, static_cast<float>(r.TIMES(j, t)) / 10000.0f, r.DATA(j, s.schan));
        line("#END");
    } else if (s.nsd > 0) {
        // Averaging row by row needs row j to mean the same wavelength in the channels used, so
        // they must share one time set.
        const int t = krovsubs::channel_time_set(r, s.sdchan(1));
        for (int k = 1; k <= s.nsd; ++k)
            if (krovsubs::channel_time_set(r, s.sdchan(k)) != t) error("Wavelengths for \"Sd-\" channels different");
        for (int k = 1; k <= s.nsd; ++k) line("! Chan used: " + r.NAME(s.sdchan(k)).str());
        line("#SDADJ");
        for (int j = 1; j <= krovsubs::bounded(r.NPT(t), r.cap.MAXN); ++j) {
            // Missing values are left out of the count too: 1.0, missing and 2.0 average to 1.5. A
            // row without values writes nothing.
            float sum = 0.0f;
            int n = 0;
            for (int k = 1; k <= s.nsd; ++k) {
                const float v = r.DATA(j, s.sdchan(k));
                if (v == MISSING) continue;
                sum += v;
                ++n;
            }
            if (n > 0) platform::write(out, kSpectrumPoint, static_cast<float>(r.TIMES(j, t)) / 10000.0f, sum / n);
        }
        line("#END");
    } else if (is_vz(ctx)) {
        // Runs of other names may go without a spectrum and are not marked undefined for it.
        undefined(": VZ Sdist?", "? VZ Sdist");
    }
}

void Writer::chamber() {
    RUNSET& r = rs();
    if (r.CHARSET == 0) {
        undefined(": Char Set?", "? Char Set");
        return;
    }
    // The last two digits of the set number are used, without the sign: 7 gives 07 and -112 gives
    // 12. The code before them is the first three characters of the run name, except for VZ runs.
    const int nn = std::abs(r.CHARSET % 100);
    const std::string two = std::string(1, static_cast<char>('0' + nn / 10)) + static_cast<char>('0' + nn % 10);
    const std::string code = is_vz(ctx) ? "VZ" : std::string(ctx.run.name.view().substr(0, 3));
    line("@CHAR\\" + code + "-" + two + ".CHR");
}

void Writer::temperature() {
    RUNSET& r = rs();
    RsubState& s = st();
    int32_t* times = s.ptimes.data();
    float* values = s.pvalues.data();
    const int n = s.tchan == 0 ? 0 : present_values(r, s.tchan, times, values);
    if (n == 0) {
        undefined(": Tmodel?", ".TEMP ?");
        return;
    }
    if (n == 1) {
        platform::write(out, kTemp, values[0]);
        return;
    }
    line(".VARYCO");
    line("L#TEMPR");
    for (int j = 0; j < n; ++j) platform::write(out, kTempAt, minutes(times[j]), values[j]);
    // The block stays open here: light() either adds its #VARYSD line to it or closes it, so
    // light() has to run next.
    s.varyco_open = true;
}

void Writer::light() {
    RUNSET& r = rs();
    RsubState& s = st();
    auto close_varyco = [&] {
        if (s.varyco_open) line("#END");
        s.varyco_open = false;
    };
    // K1 from the run data comes first, then a .VSD file, and with neither the light input is
    // undefined. Zero counts as not given, like MISSING.
    if (r.K1 != 0.0f && r.K1 != MISSING) {
        close_varyco();
        platform::write(out, kLight, r.K1);
        return;
    }
    const std::string vsd = std::string(s.vsdpre.trimmed()) + std::string(s.base.trimmed()) + ".VSD";
    if (platform::file_exists(vsd)) {
        if (!s.varyco_open) line(".VARYCO");
        line("#VARYSD=" + s.base.str());
        line("#END");
        s.varyco_open = false;
        return;
    }
    close_varyco();
    undefined(": K1?", "P(1)  ?");
}

void Writer::water() {
    const float h2o = rs().H2O;
    // Zero and MISSING write nothing and, unlike in light(), do not mark the file undefined.
    if (h2o != 0.0f && h2o != MISSING) platform::write(out, kWater, h2o);
}

void Writer::initial_concentrations() {
    RsubState& s = st();
    for (int i = 1; i <= s.nc0; ++i) {
        const FixedString<8>& name = s.c0name(i);
        // A pair is reported once, so a name present three times gives three reports; its values
        // are still written.
        for (int j = i + 1; j <= s.nc0; ++j) {
            if (!(s.c0name(j) == name)) continue;
            report(std::string(s.label.trimmed()) + ": " + std::string(name.trimmed()) + " DEFINED TWICE ?");
            line(std::string(name.trimmed()) + " (DEFINED TWICE) ?");
            s.undefined = true;
        }
        // The block is left open at the end, so that directives() can add species to it before
        // closing it.
        if (!s.lump_open) {
            line(".LUMP");
            line("NOLUMP");
            s.lump_open = true;
        }
        value_line(name, s.c0val(i));
    }
}

}  // namespace rundata
