/*
 * Fills the model, names, defaults and rate-parameter blocks from a model file that is read
 * strictly in sequence. The sizes come first because the later reads take their lengths from them,
 * and they are tested against the array capacities before any array is filled. References between
 * the tables can be checked only when all tables are in, and this is done before the reactions are
 * printed and NEWRK runs. A record that does not fit its layout, or an index outside its table,
 * ends the program.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "boxmodel/chemistry/newrk.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "boxmodel/chemistry/zenith_fits.h"
#include "boxmodel/run/modl.h"
#include "boxmodel/run/modl_input.h"
#include "boxmodel/run/modl_limits.h"
#include "boxmodel/run/modl_model_file.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "textinput/pfalin.h"

namespace boxmodel {

namespace {

using platform::Span1;

// Eight characters including the trailing blank, to match the A8 field it is compared with.
constexpr std::string_view kModelFileFormat = "MV:4/89 ";
constexpr int kMaxTextLength = 80;  // characters of one line of a reaction's text

// Six values to a record, so 14 values take three records of 6, 6 and 2.
const platform::Layout& reals_layout() {
    static const platform::Layout k("(1P,6E13.6)");
    return k;
}
const platform::Layout& ints_layout() {
    static const platform::Layout k("(16I5)");
    return k;
}

// A view of count elements for reading straight into an array. Nothing here checks count, so the
// sizes must have passed their tests before.
template <class T>
Span1<T> part(T* first, int count) {
    return Span1<T>(first, count);
}

[[noreturn]] void bad_reference(const platform::TextFile& f) {
    platform::file_failure("read", f.name(), "index outside the model's tables");
}

bool in_range(int i, int lo, int hi) { return i >= lo && i <= hi; }

// Records 2 to 4, the class ranges and the capacity tests.
void read_sizes(BoxState& s, platform::TextFile& f) {
    static const platform::Layout kTitle("(A80,/,12I6)");
    static const platform::Layout kTemps("(2F10.3,3I6)");
    static const platform::Layout kIndices("(11I6)");
    ModelBlock& m = s.model;
    expect_record(platform::read(f, kTitle, s.names.MODTITLE, m.NSPEC, m.NACT, m.NCONST, m.NBUILD, m.N2C, m.NRXN,
                                 m.NCO, m.ICOEF1, m.highest_coef, m.NPHOTK, m.NPARM, m.NLTEMP),
                  f);
    float default_temperature = 0;
    expect_record(platform::read(f, kTemps, default_temperature, s.run.T300, m.CODELEN, m.NVTPTS, m.NVTCO), f);
    // A temperature of zero means that none was given, and the file's default is taken. The result
    // also becomes the default of the coefficient ITEMP in read_coefficients.
    if (s.run.TEMP == 0.0f) s.run.TEMP = default_temperature;
    // Tested ahead of the other limits and with an exit of its own, so within_report_limits can
    // later refuse NPHOTK only for being negative.
    if (m.NPHOTK > MAXPHK) {
        platform::FreeFormat line(*s.io.console, true);
        line << "MODL:MAXPHK EXCEEDED. NPHOTK=" << static_cast<int16_t>(m.NPHOTK);
        line.end();
        f.close(platform::Disposition::keep);
        platform::stop("", 0);
    }
    expect_record(platform::read(f, kIndices, m.reserved(1), m.reserved(2), m.IDIL, m.ITEMP, m.IVOL, m.reserved(3),
                                 m.IINT1, m.reserved(4), m.IDILV, m.INDVA, m.ISPM),
                  f);
    // Species are numbered class by class, each IOF value being the offset just before its class.
    // With NCONST = 3, NBUILD = 2, N2C = 1, NACT = 10 and NSPEC = 18, the constants are 1 to 3,
    // build-up 4 and 5, unclassed 6, active 7 to 16 and steady-state 17 and 18.
    m.IOFCON = 0;
    m.IFCON = 1;
    m.ILCON = m.NCONST;
    m.IOFBU = m.NCONST;
    m.IFBU = m.NCONST + 1;
    m.ILBU = m.NCONST + m.NBUILD;
    m.IOFACT = m.NCONST + m.NBUILD + m.N2C;
    m.IFACT = m.IOFACT + 1;
    m.ILACT = m.IOFACT + m.NACT;
    m.IOFSS = m.ILACT;
    m.IFSS = m.ILACT + 1;
    m.ILSS = m.NSPEC;
    m.NSS = m.NSPEC - m.ILACT;
    s.solver.NEQ = m.NACT;
    // Equals ILACT, so holding it to NSPEC also keeps NSS from becoming negative.
    const int classed = m.NCONST + m.NBUILD + m.N2C + m.NACT;
    const bool extra_ok = in_range(m.NPARM, 0, MAXPAR) && in_range(m.NLTEMP, 0, MAXLTEMP) &&
                          in_range(m.NVTCO, 0, MAXVTCO) && in_range(m.NVTPTS, 0, MAXVTPTS) &&
                          in_range(m.NCONST, 0, MAXNS) && in_range(m.N2C, 0, MAXNS) && in_range(classed, 0, m.NSPEC);
    if (!within_report_limits(m) || !extra_ok)
        limit_report(s, {{" RATE PARAMETERS:", m.NPARM, MAXPAR},
                         {" TEMPERATURE TABLE ENTRIES:", m.NLTEMP, MAXLTEMP},
                         {" TEMPERATURE VARYING COEFFICIENTS:", m.NVTCO, MAXVTCO},
                         {" COEFFICIENT TABLE TEMPERATURES:", m.NVTPTS, MAXVTPTS},
                         {" CONSTANT SPECIES:", m.NCONST, MAXNS},
                         {" UNCLASSED SPECIES:", m.N2C, MAXNS},
                         {" SPECIES IN CLASSES:", classed, m.NSPEC}});
    // The generated constants are read into COEF(ICOEF1) on.
    if (m.ICOEF1 <= m.highest_coef && m.ICOEF1 < 1) bad_reference(f);
    // A negative value stands for no choice made. The default is five steady-state species, or all
    // of them if there are fewer: NSS = 3 gives 3.
    if (s.run.NSAVSS < 0) s.run.NSAVSS = std::min(5, m.NSS);
}

// Records 5 and 6: species names and the constants' values.
void read_species(BoxState& s, platform::TextFile& f) {
    static const platform::Layout kConstants("(A16,1P,E14.6,2X,A16,E14.6)");
    static const platform::Layout kNames("(5A16)");
    ModelBlock& m = s.model;
    NamesBlock& n = s.names;
    DefaultsBlock& d = s.defaults;
    // Two constants share a record; with NCONST = 5 the records start at 1, 3 and 5, and the last
    // holds one.
    for (int k = 1; k <= m.NCONST; k += 2) {
        if (k < m.NCONST)
            expect_record(platform::read(f, kConstants, n.SPNAM(k), d.C0DEF(k), n.SPNAM(k + 1), d.C0DEF(k + 1)), f);
        else
            expect_record(platform::read(f, kConstants, n.SPNAM(k), d.C0DEF(k)), f);
    }
    expect_record(platform::read(f, kNames, part(n.SPNAM.data() + m.NCONST, m.NSPEC - m.NCONST)), f);
    // The file gives values for constants only, so all other species start from a default of zero.
    for (int i = m.NCONST + 1; i <= m.NSPEC; ++i) d.C0DEF(i) = 0.0f;
    if (m.ISPM > 0) {
        // Tested before the index is used on the next line.
        if (m.ISPM > m.NSPEC) bad_reference(f);
        m.C(m.ISPM) = d.C0DEF(m.ISPM);
    }
}

// Records 7 to 9: named coefficients, generated constants, the temperature table.
void read_coefficients(BoxState& s, platform::TextFile& f) {
    static const platform::Layout kCoefs("(3(A8,1P,E14.6,4X))");
    ModelBlock& m = s.model;
    NamesBlock& n = s.names;
    DefaultsBlock& d = s.defaults;
    // Three coefficients share a record, so the last one may be shorter: with NCO = 7 the records
    // start at 1, 4 and 7, and the third holds one coefficient.
    for (int k = 1; k <= m.NCO; k += 3) {
        platform::ReadStatus st;
        if (k + 2 <= m.NCO)
            st = platform::read(f, kCoefs, n.CONAM(k), d.COEFDEF(k), n.CONAM(k + 1), d.COEFDEF(k + 1), n.CONAM(k + 2),
                                d.COEFDEF(k + 2));
        else if (k + 1 <= m.NCO)
            st = platform::read(f, kCoefs, n.CONAM(k), d.COEFDEF(k), n.CONAM(k + 1), d.COEFDEF(k + 1));
        else
            st = platform::read(f, kCoefs, n.CONAM(k), d.COEFDEF(k));
        expect_record(st, f);
    }
    // An ICOEF1 above highest_coef means no generated constants and no record. With ICOEF1 = 21
    // and highest_coef = 30, ten values are read, starting at data() + 20.
    if (m.ICOEF1 <= m.highest_coef)
        expect_record(platform::read(f, reals_layout(), part(m.COEF.data() + m.ICOEF1 - 1, m.highest_coef - m.ICOEF1 + 1)),
                      f);
    if (m.NVTCO > 0) {
        expect_record(platform::read(f, reals_layout(), part(m.VTT.data(), m.NVTPTS)), f);
        expect_record(platform::read(f, ints_layout(), part(m.IVTCO.data(), m.NVTCO)), f);
        for (int j = 1; j <= m.NVTCO; ++j) {
            if (!in_range(m.IVTCO(j), 1, m.NCO)) bad_reference(f);
            // The file gives one row per coefficient, in the order of the VTT temperatures. It is
            // read into contiguous storage and then spread over the second index of VTCO.
            platform::Array1<float, MAXVTPTS> row;
            expect_record(platform::read(f, reals_layout(), part(row.data(), m.NVTPTS)), f);
            for (int k = 1; k <= m.NVTPTS; ++k) m.VTCO(j, k) = row(k);
        }
    }
    if (m.ITEMP > 0) {
        if (m.ITEMP > m.NCO) bad_reference(f);
        // The run temperature replaces the value just read from the file for this coefficient.
        d.COEFDEF(m.ITEMP) = s.run.TEMP;
    }
}

// Record 10 read by the loader itself while the light follows the time of
// day: band averages for the solar model, and the three light coefficients.
void read_photolysis_for_sun(BoxState& s, platform::TextFile& f) {
    static const platform::Layout kType("(I5,2X,A8)");
    static const platform::Layout kCount("(I5)");
    ModelBlock& m = s.model;
    platform::Array1<float, 2 * MAXNWL> pairs;
    platform::Array1<float, MAXNWL> wl, q;
    for (int j = 1; j <= m.NPHOTK; ++j) {
        int n = 0;
        expect_record(platform::read(f, kType, m.IPHK(j), s.names.PHKNAM(j)), f);
        expect_record(platform::read(f, kCount, n), f);
        // The test must precede the read, because pairs has room for 2 * MAXNWL numbers and no
        // more.
        if (!in_range(n, 0, MAXNWL)) limit_report(s, {{" ABSORPTION POINTS OF A PHOTOLYSIS TYPE:", n, MAXNWL}});
        expect_record(platform::read(f, reals_layout(), part(pairs.data(), 2 * n)), f);
        // Wavelength and value alternate in the file: with n = 3, six numbers are read and the
        // third point is pairs(5) and pairs(6).
        for (int i = 1; i <= n; ++i) {
            wl(i) = pairs(2 * i - 1);
            q(i) = pairs(2 * i);
        }
        s.defaults.PHKDEF(j) = 0.0f;
        if (s.run.LSUN) {
            // The results fill PHKPAR(1, j) to PHKPAR(NPHBND, j), which lie next to each other in
            // memory.
            textinput::PFALIN(part(&s.rates.PHKPAR(1, j), NPHBND), static_cast<int16_t>(n), std::as_const(wl).from(1),
                              std::as_const(q).from(1), NPHBND, solar_band_bounds().from(1));
        } else {
            s.rates.PHKPAR(1, j) = 0.0f;
        }
        m.PZMETH(j) = 0;
    }
    // The light coefficients take the three indices above the named ones: NCO = 20 becomes 23, and
    // ILIGHT is then 21.
    m.NCO += 3;
    // The light coefficients must stay below the generated constants.
    const int below_constants = m.ICOEF1 <= m.highest_coef ? m.ICOEF1 - 1 : MAXCO;
    // NCO has grown since read_sizes tested it, so the limits are tested again before the new
    // names are stored. If the generated constants start at ICOEF1 = 23, only 22 indices lie below
    // them and an NCO of 23 is refused.
    if (!within_report_limits(m) || m.NCO > below_constants)
        limit_report(s, {{" COEFFICIENTS BELOW THE CONSTANTS:", m.NCO, below_constants}});
    m.ILIGHT = m.NCO - 2;
    s.names.CONAM(m.NCO - 2) = "#LIGHT1 ";
    s.names.CONAM(m.NCO - 1) = "#LIGHT2 ";
    s.names.CONAM(m.NCO) = "#LIGHTSP";
    s.defaults.COEFDEF(m.NCO - 2) = 1.0f;
    s.defaults.COEFDEF(m.NCO - 1) = 1.0f;
    s.defaults.COEFDEF(m.NCO) = 0.0f;
}

void read_photolysis(BoxState& s, platform::TextFile& f) {
    if (s.model.NPHOTK <= 0) return;
    // Stays zero unless read_photolysis_for_sun adds the light coefficients.
    s.model.ILIGHT = 0;
    if (s.run.VARYHV) {
        read_photolysis_for_sun(s, f);
    } else {
        PhotolysisOutput out{*s.io.listing, *s.io.console};
        // Takes the same record of the file that read_photolysis_for_sun would, so exactly one of
        // the two may run; otherwise the reads that follow would start at the wrong record.
        RDPHK(s, f, out);
        s.run.NSWL = 0;
    }
}

// Records 11 to 14: rate parameters, per reaction its parameter index and type, the temperature tables.
void read_rate_parameters(BoxState& s, platform::TextFile& f) {
    ModelBlock& m = s.model;
    RateParameterBlock& r = s.rates;
    // IPAR and KTYPE run in parallel, one entry per reaction. What an IPAR value points into
    // depends on the KTYPE beside it, as check_references shows.
    expect_record(platform::read(f, reals_layout(), part(r.PAR.data(), m.NPARM)), f);
    expect_record(platform::read(f, ints_layout(), part(r.IPAR.data(), m.NRXN)), f);
    expect_record(platform::read(f, ints_layout(), part(r.KTYPE.data(), m.NRXN)), f);
    if (m.NLTEMP > 0) expect_record(platform::read(f, ints_layout(), part(r.LTEMP.data(), m.NLTEMP)), f);
}

// Every reaction's references lie inside the tables they name.
void check_references(const BoxState& s, const platform::TextFile& f) {
    const ModelBlock& m = s.model;
    const RateParameterBlock& r = s.rates;
    for (int i = 1; i <= m.NRXN; ++i) {
        const int ip = r.IPAR(i);
        bool ok = true;
        switch (r.KTYPE(i)) {
            case KT_SAME:
            case KT_RATEOF: ok = in_range(ip, 1, m.NRXN); break;
            // The index is the first of three consecutive parameters, so with NPARM = 10 the last
            // allowed start is 8.
            case KT_ARRHENIUS: ok = in_range(ip, 1, m.NPARM - 2); break;
            // Eight consecutive parameters are needed here, so with NPARM = 10 the start may be 1
            // to 3.
            case KT_FALLOFF: ok = in_range(ip, 1, m.NPARM - 7); break;
            // LTEMP(ip) is a start in PAR and LTEMP(ip + 1) a count, followed by that many
            // reaction indices. With NLTEMP = 6 and ip = 2, the count may be at most 3, filling
            // entries 4 to 6. The tests stand in this order so that LTEMP is read only once ip is
            // known to be in range.
            case KT_TABLE:
                ok = in_range(ip, 1, m.NLTEMP - 1) && in_range(r.LTEMP(ip + 1), 0, m.NLTEMP - ip - 1) &&
                     in_range(r.LTEMP(ip), 1, m.NPARM - r.LTEMP(ip + 1) + 1);
                for (int k = 1; ok && k <= r.LTEMP(ip + 1); ++k) ok = in_range(r.LTEMP(ip + 1 + k), 1, m.NRXN);
                break;
            case KT_PHOTO: ok = in_range(ip, 1, m.NPHOTK); break;
            // NCO already includes any light coefficients, because read_photolysis runs before
            // this check.
            case KT_COEF: ok = in_range(ip, 1, m.NCO); break;
            // Other reaction types pass without a test of their IPAR value.
            default: break;
        }
        if (!ok) bad_reference(f);
    }
    // IPHK is held to MAXCOEF, the report's limit for COEF indices, and not to the smaller set of
    // named coefficients.
    for (int j = 1; j <= m.NPHOTK; ++j)
        if (!in_range(m.IPHK(j), 1, MAXCOEF)) bad_reference(f);
}

// Record 15: per reaction its label, rate constant and text, printed unless NPMODL.
void read_reactions(BoxState& s, platform::TextFile& f) {
    static const platform::Layout kFirst("(A4,E14.6,I5,2X,L1,/,A)");
    static const platform::Layout kMore("(2X,I5,2X,L1,/,A)");
    const bool print = !s.run.NPMODL;
    // The tables must be printed first, because each reaction is printed as soon as it is read;
    // only one line of its text is held at a time.
    if (print) print_model_tables(s);
    std::string text;
    for (int i = 1; i <= s.model.NRXN; ++i) {
        int n = 0;
        bool last = true;
        expect_record(platform::read(f, kFirst, s.names.RXLBL(i), s.model.RK(i), n, last, text), f);
        for (bool first = true;; first = false) {
            if (!in_range(n, 0, kMaxTextLength))
                limit_report(s, {{" CHARACTERS IN A LINE OF REACTION TEXT:", n, kMaxTextLength}});
            // The text gets exactly the stated length: a record of 27 characters with n = 30 gains
            // three blanks. The length test above also keeps a negative n from turning into a huge
            // size.
            text.resize(static_cast<std::size_t>(n), ' ');
            if (print) {
                if (first)
                    print_reaction(s, i, text);
                else
                    print_reaction_text(s, text);
            }
            // The flag read with each text line tells whether it is the reaction's last; if not,
            // another length, flag and text follow.
            if (last) break;
            expect_record(platform::read(f, kMore, n, last, text), f);
        }
    }
}

}  // namespace

// Any status other than ok stops the program here, so callers go on without testing their reads.
void expect_record(platform::ReadStatus status, const platform::TextFile& file) {
    if (status != platform::ReadStatus::ok)
        platform::file_failure("read", file.name(), "model file record does not match its layout");
}

// The bounds rise in steps of 0.005 to 0.350, then of 0.01 to 0.50, and end with one wide band to
// 1.0. Band 12, for example, spans 0.350 to 0.36.
const platform::Array1<float, NPHBND + 1>& solar_band_bounds() {
    static const platform::Array1<float, NPHBND + 1> bounds{
        {0.295f, 0.300f, 0.305f, 0.310f, 0.315f, 0.320f, 0.325f, 0.330f, 0.335f, 0.340f, 0.345f, 0.350f,
         0.36f,  0.37f,  0.38f,  0.39f,  0.40f,  0.41f,  0.42f,  0.43f,  0.44f,  0.45f,  0.46f,  0.47f,
         0.48f,  0.49f,  0.50f,  1.0f}};
    return bounds;
}

void load_model_file(BoxState& s, const SectionSetup& setup) {
    static const platform::Layout kFormat("(A8)");
    static const platform::Layout kWrongFormat(
        "(\" WRONG MODEL FILE FORMAT.  FORMAT = '\",A8,\"', SHOULD BE '\",A8,\"'.\")");
    static const platform::Layout kCodeLength("(/,' CODE LENGTH =',I5,' STATEMENTS.')");
    static const platform::Layout kTemperature("(/,' DEFAULT TEMPERATURE =',F7.1,' DEG K.')");
    platform::TextFile& f = s.io.scratch9;
    // The parts are joined without a separator, so MODDIR must bring its own.
    const std::string name = std::string(s.files.MODDIR.trimmed()) + std::string(s.files.PRGNAM.trimmed()) + ".MOD";
    if (!f.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only))
        platform::stop("MODL: ERROR IN OPENING MODEL FILE.");
    platform::FixedString<8> format;
    expect_record(platform::read(f, kFormat, format), f);
    // Checked before anything else is read, since the layouts of all later records depend on the
    // format.
    if (format != kModelFileFormat) {
        platform::write(*s.io.listing, kWrongFormat, format, kModelFileFormat);
        platform::stop("WRONG MODEL FILE FORMAT");
    }
    read_sizes(s, f);
    read_species(s, f);
    read_coefficients(s, f);
    read_photolysis(s, f);
    read_rate_parameters(s, f);
    check_references(s, f);
    read_reactions(s, f);
    NEWRK(s, 0);
    // The defaults read from the file for temperature-varying coefficients are replaced by the
    // values COEF holds after NEWRK, so this must follow that call.
    for (int j = 1; j <= s.model.NVTCO; ++j) s.defaults.COEFDEF(s.model.IVTCO(j)) = s.model.COEF(s.model.IVTCO(j));
    if (s.run.LECHO) {
        platform::write(*s.io.listing, kCodeLength, s.model.CODELEN);
        if (s.model.ITEMP != 0) platform::write(*s.io.listing, kTemperature, s.run.TEMP);
    }
    f.close(platform::Disposition::keep);
    // Comes last, when the photolysis types have been read and the model file is closed.
    if (!setup.pzfile.blank()) {
        PhotolysisOutput out{*s.io.listing, *s.io.console};
        SETPZ(s, setup.pzfile.view(), out, s.io.fields);
    }
}

}  // namespace boxmodel
