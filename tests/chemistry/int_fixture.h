#pragma once
// A box-model state for the integration tests: console, clock and listing on
// strings, recording output-time hooks, and two models filled by hand: the
// TINY mechanism (its model file's values) and a probe mechanism whose
// formation rates are set through coefficients, so integrals are known.
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TINY.h"
#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/lsode.h"
#include "platform/string_records.h"

namespace int_test {

using boxmodel::BoxState;
using platform::Span1;

// What an output-time call saw.
struct OutputCall {
    float T = 0;
    float TPRN = 0;
    float TVC = 0;
    float VCA1 = 0;
    float buildup = 0;  // the first build-up species, when the model has one
    std::vector<float> C;
    std::vector<float> RINTOUT;
    std::vector<float> RK;
};

struct RecordingHooks final : boxmodel::IntegrationHooks {
    std::vector<OutputCall> prints;  // PRNTC
    std::vector<OutputCall> fits;    // OPTSV1
    int optsav_calls = 0;
    // Fitting run: the data times OPTSV1 moves TPRN to, then beyond TEND.
    std::vector<float> data_times;
    std::size_t next_data = 0;

    static OutputCall seen(const BoxState& s) {
        OutputCall c;
        c.T = s.run.T;
        c.TPRN = s.model.TPRN;
        c.TVC = s.model.TVC;
        c.VCA1 = s.solver.VCA(1);
        if (s.model.NBUILD > 0) c.buildup = s.model.C(s.model.IOFBU + 1);
        for (int i = 1; i <= s.model.NSPEC; ++i) c.C.push_back(s.model.C(i));
        for (int r = 1; r <= s.model.NRXN; ++r) {
            c.RINTOUT.push_back(s.irates.RINTOUT(r));
            c.RK.push_back(s.model.RK(r));
        }
        return c;
    }
    void PRNTC(BoxState& s) override { prints.push_back(seen(s)); }
    void OPTSAV(BoxState&) override { ++optsav_calls; }
    void OPTSV1(BoxState& s) override {
        fits.push_back(seen(s));
        s.model.TPRN = next_data < data_times.size() ? data_times[next_data++] : 1.0e30f;
    }
};

// The probe mechanism. Species: C(1) the build-up species, C(2), C(3) active.
// Coefficients: 1 dilution, 2 steady-state denominator, 3 and 4 intercept and
// slope of a formation rate in time, 5 a varying coefficient added to it,
// 6 temperature, 7 volume, 8 dilution from the volume, 9 set by CONSTR.
// Reaction 1 (rate COEF(3) + COEF(4)*T + COEF(5)) forms the build-up species;
// reaction 2 (RK(1) * Y(1)) turns the first active species into the second
// and forms the build-up species too.
namespace probe {
inline void CONSTR(Span1<float>, Span1<float>, Span1<float>, Span1<float> COEF, Span1<float>, Span1<float>,
                   Span1<float>, float&, float&) {
    COEF(9) = 2.0f * COEF(5);
}
inline void DIFUN(Span1<float>, Span1<float> RK, Span1<float> RATE, Span1<float> COEF, Span1<float> OUT,
                  Span1<float> Y, Span1<float>, float& T, float&) {
    RATE(1) = COEF(3) + COEF(4) * T + COEF(5);
    RATE(2) = RK(1) * Y(1);
    OUT(1) = -COEF(1) * Y(1) - RATE(2);
    OUT(2) = -COEF(1) * Y(2) + RATE(2);
}
inline void BLDUP(Span1<float>, Span1<float>, Span1<float> RATE, Span1<float>, Span1<float> OUT, Span1<float>,
                  Span1<float>, float&, float&) {
    OUT(1) = RATE(1) + RATE(2);
}
inline void SXTRA(Span1<float>, Span1<float>, Span1<float>, Span1<float>, Span1<float>, Span1<float>, Span1<float>,
                  float&, float&) {}
inline const boxmodel::MechanismRoutines ROUTINES{CONSTR, DIFUN, BLDUP, SXTRA};

// Without build-up species: the same routines on C(1), C(2) active.
inline void BLDUP_NONE(Span1<float>, Span1<float>, Span1<float>, Span1<float>, Span1<float>, Span1<float>,
                       Span1<float>, float&, float&) {}
inline const boxmodel::MechanismRoutines ROUTINES_NO_BUILDUP{CONSTR, DIFUN, BLDUP_NONE, SXTRA};
}  // namespace probe

struct Box {
    std::unique_ptr<BoxState> state = std::make_unique<BoxState>();
    BoxState& s = *state;
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console console{out, in, err};
    platform::FixedClock clock{platform::DateTime{1994, 6, 30, 12, 0, 0, 0}};
    platform::StringSink listing;
    RecordingHooks hooks;

    Box() {
        s.io.console = &console;
        s.io.clock = &clock;
        s.io.listing = &listing;
        s.io.hooks = &hooks;
        s.names.TITLE = "RUNID   CHAMBER";
        s.run.SHOWT = false;
        s.run.TEMP = 300.0f;
        s.run.T300 = 300.0f;
        s.run.EPS = 1.0e-4f;
        s.run.CMIN = 1.0e-4f;
        s.run.MAXSTP = 5000;
        s.run.TLASTD = -1.0e30f;
    }

    std::vector<std::string> listing_lines() const { return listing.lines(); }

    // Probe model; with_buildup false puts the two active species at C(1), C(2).
    void load_probe(bool with_buildup = true) {
        auto& m = s.model;
        const int nbu = with_buildup ? 1 : 0;
        m.NSPEC = 2 + nbu;
        m.NCONST = 0;
        m.NBUILD = nbu;
        m.NSS = 0;
        m.IOFCON = 0, m.IFCON = 1, m.ILCON = 0;
        m.IOFBU = 0, m.IFBU = 1, m.ILBU = nbu;
        m.IOFACT = nbu, m.IFACT = nbu + 1, m.ILACT = nbu + 2;
        m.IOFSS = nbu + 2, m.IFSS = nbu + 3, m.ILSS = nbu + 2;
        m.NACT = 2;
        s.solver.NEQ = 2;
        m.NRXN = 2;
        m.NCO = 9;
        m.ITEMP = 6;
        m.IVOL = 7;
        m.IDILV = 8;
        m.COEF(2) = 1.0e-20f;
        m.COEF(6) = 300.0f;
        m.COEF(7) = 100.0f;
        s.io.mech = with_buildup ? &probe::ROUTINES : &probe::ROUTINES_NO_BUILDUP;
    }

    // Index of the probe's first and second active species.
    int y1() const { return s.model.IFACT; }
    int y2() const { return s.model.IFACT + 1; }

    // TINY as its model file gives it: classes, coefficient defaults, the
    // temperature table, rate constants at 300 K and the rate parameters.
    void load_tiny() {
        auto& m = s.model;
        auto& r = s.rates;
        m.NSPEC = mech_TINY::NSPEC;
        m.NCONST = 2, m.NBUILD = 1, m.N2C = 1, m.NSS = 2;
        m.IOFCON = 0, m.IFCON = 1, m.ILCON = 2;
        m.IOFBU = 2, m.IFBU = 3, m.ILBU = 3;
        m.IOFACT = 4, m.IFACT = 5, m.ILACT = 8;
        m.IOFSS = 8, m.IFSS = 9, m.ILSS = 10;
        m.NACT = 4;
        s.solver.NEQ = 4;
        m.NRXN = 12;
        m.NCO = 12;
        m.NPHOTK = 2;
        m.IPHK(1) = 11;
        m.IPHK(2) = 12;
        m.ICOEF1 = 921;
        m.IDIL = 1;
        m.ITEMP = 3;
        m.ISPM = 1;
        m.C(1) = 2.5e8f;
        m.C(2) = 2.1e5f;
        const float coef[] = {1.0e-3f, 1.0e-20f, 300.0f, 1.0f, 0.8f, 0.0f, 2.0e-4f, 0.1f, 0.0f, 1.0e4f, 0.0f, 0.0f};
        for (int i = 1; i <= 12; ++i) m.COEF(i) = coef[i - 1];
        m.COEF(921) = 2.0f;
        m.COEF(922) = 0.5f;
        m.NVTCO = 2, m.NVTPTS = 2;
        m.VTT(1) = 280.0f, m.VTT(2) = 320.0f;
        m.IVTCO(1) = 5, m.IVTCO(2) = 7;
        m.VTCO(1, 1) = 0.7f, m.VTCO(1, 2) = 0.9f;
        m.VTCO(2, 1) = 1.0e-4f, m.VTCO(2, 2) = 3.0e-4f;
        const float rk[] = {0.0f,      2.2e-5f, 20.0615f, 1.0e-4f, 0.0f,    2.29366e-4f,
                            20.0615f, 0.5f,    2.0e-4f,  10.0307f, 1.0e-6f, 500.0f};
        for (int i = 1; i <= 12; ++i) m.RK(i) = rk[i - 1];
        const int ktype[] = {7, 3, 4, 3, 7, 5, 0, 1, 8, 6, 3, 3};
        for (int i = 1; i <= 12; ++i) r.KTYPE(i) = ktype[i - 1];
        const float par[] = {2.6e3f, 2.9f, 0.0f, 1.0e-12f, 0.0f, -2.0f, 5.0e-2f, 0.0f, 0.0f, 0.6f, 1.0f, 280.0f, 320.0f};
        for (int i = 1; i <= 13; ++i) r.PAR(i) = par[i - 1];
        r.IPAR(1) = 1, r.IPAR(3) = 1, r.IPAR(5) = 2, r.IPAR(6) = 4, r.IPAR(7) = 3, r.IPAR(8) = 3, r.IPAR(9) = 7;
        r.IPAR(10) = 1;
        r.LTEMP(1) = 12, r.LTEMP(2) = 2, r.LTEMP(3) = 2, r.LTEMP(4) = 3;
        s.io.mech = &mech_TINY::ROUTINES;
    }

    // The time-varying coefficients: the first piece in force, the others in
    // the record file (end time, then intercept and slope per coefficient).
    struct Piece {
        float end;
        std::vector<float> a, b;
    };
    std::filesystem::path vco_path;
    void load_pieces(const std::vector<Piece>& pieces) {
        vco_path = std::filesystem::temp_directory_path() /
                   ("int_vco_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".TMP");
        std::filesystem::remove(vco_path);
        auto& f = s.io.vco;
        f.open(vco_path.string(), platform::FileStatus::unknown);
        for (const Piece& p : pieces) {
            std::vector<float> pairs;
            for (std::size_t i = 0; i < p.a.size(); ++i) {
                pairs.push_back(p.a[i]);
                pairs.push_back(p.b[i]);
            }
            f.write(p.end, Span1<const float>(pairs.data(), static_cast<int>(pairs.size())));
        }
        f.rewind();
        s.model.NVC = static_cast<int>(pieces.front().a.size());
        float pairs[2 * 74];
        f.read(s.model.TVC, Span1<float>(pairs, 2 * s.model.NVC));
        for (int i = 1; i <= s.model.NVC; ++i) {
            s.solver.VCA(i) = pairs[2 * i - 2];
            s.solver.VCB(i) = pairs[2 * i - 1];
        }
    }

    ~Box() {
        if (s.io.vco.is_open()) s.io.vco.close(platform::Disposition::remove);
    }
};

}  // namespace int_test
