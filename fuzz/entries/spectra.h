#pragma once
// Spectral distributions (".SDR" files and the in-line form) and zenith-angle
// photolysis fits (".FZS" files). The input is the file; it is read in both
// ways the programs read it.
#include <string_view>

#include "boxmodel/chemistry/sdread.h"
#include "boxmodel/chemistry/zenith_fits.h"
#include "fuzz/entries/box_context.h"
#include "fuzz/fuzz_support.h"
#include "textinput/fields.h"

namespace fuzz {

inline void fuzz_sdr(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("LAMP.SDR", data);
    ctx.dir.write("INLINE.INT", data);
    {
        BoxRun run(ctx);
        run.s().names.SDFILE = "LAMP";
        run.s().run.LNEWSD = true;
        ends_normally([&] { boxmodel::SDREAD(run.s(), run.output, run.s().io.input); });
        if (run.s().run.NSWL < 0) fault("negative point count");
    }
    {
        BoxRun run(ctx);
        if (!run.input_from(ctx, "INLINE.INT")) return;
        run.s().names.SDFILE = "";
        run.s().run.LNEWSD = true;
        ends_normally([&] { boxmodel::SDREAD(run.s(), run.output, run.s().io.input); });
        if (run.s().run.NSWL < 0) fault("negative point count");
    }
}

// The fits are read for a model with two photolysis types and two coefficients
// (a fit for a coefficient's name makes it a photolysis type), then their rates
// computed over a range of zenith cosines.
inline void fuzz_fzs(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("FITS.FZS", data);
    BoxRun run(ctx);
    auto& s = run.s();
    s.model.NPHOTK = 2;
    s.model.IPHK(1) = 101;
    s.model.IPHK(2) = 102;
    s.names.PHKNAM(1) = "NO2";
    s.names.PHKNAM(2) = "HCHO";
    s.model.NCO = 2;
    s.names.CONAM(1) = "DILUTE";
    s.names.CONAM(2) = "JEXTRA";
    textinput::FieldTable fields;
    textinput::PARSE0(fields, -1, "=", 1);
    if (!ends_normally([&] { boxmodel::SETPZ(s, ctx.dir.path("FITS.FZS"), run.output, fields); })) return;
    for (const float c : {-0.5f, 0.0f, 1.0e-6f, 0.05f, 0.5f, 1.0f, 1.5f}) {
        s.run.COSZ = c;
        ends_normally([&] { boxmodel::PZCALC(s, run.output); });
    }
}

}  // namespace fuzz
