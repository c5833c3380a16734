#pragma once
// The fit definition of a fitting run (parameters, options, runs and their
// data points up to "*END") read by OPTINI for a small model: species NO2, O3
// and X, coefficients AMP and KDEC.
#include <string_view>

#include "boxmodel/fitting/opt.h"
#include "fuzz/entries/box_context.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

inline void fuzz_fit_definition(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("FUZZ.INT", data);
    ctx.dir.write("FUZZ.LOG", "");
    const InDirectory here(ctx.dir);
    BoxRun run(ctx);
    auto& s = run.s();
    s.fitlog.OPTLOGF = ctx.dir.path("FUZZ.LOG");
    s.model.NSPEC = 3;
    s.names.SPNAM(1) = "NO2";
    s.names.SPNAM(2) = "O3";
    s.names.SPNAM(3) = "X";
    s.model.NCO = 2;
    s.names.CONAM(1) = "AMP";
    s.names.CONAM(2) = "KDEC";
    s.run.LOPT = true;
    textinput::PARSE0(s.io.fields, -1, " \t=", 3);
    if (!run.input_from(ctx, "FUZZ.INT")) return;
    ends_normally([&] { boxmodel::OPTINI(s); });
    s.io.opt_in.close(platform::Disposition::keep);
    s.io.opt_out.close(platform::Disposition::keep);
}

}  // namespace fuzz
