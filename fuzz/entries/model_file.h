#pragma once
// The model file <MOD dir>TINY.MOD: the input is the file, loaded into a fresh
// state with the model print on, once with the light model off and once with
// SUN (the band averages of the absorption tables), then the maxima list.
#include <string_view>

#include "boxmodel/run/modl.h"
#include "fuzz/entries/box_context.h"
#include "fuzz/fuzz_support.h"

namespace fuzz {

inline void fuzz_model_file(Context& ctx, std::string_view data) {
    for (const bool sun : {false, true}) {
        ctx.dir.clear();
        ctx.dir.write("TINY.MOD", data);
        ctx.dir.write("FUZZ.INT", ".\n");
        const InDirectory here(ctx.dir);
        BoxRun run(ctx);
        auto& s = run.s();
        s.files.MODDIR = ctx.dir.prefix();
        textinput::PARSE0(s.io.fields, -1, " \t=", 3);
        boxmodel::set_option_defaults(s);
        s.run.NPMODL = true;
        s.run.LSUN = sun;
        boxmodel::SectionSetup setup;
        if (!ends_normally([&] { boxmodel::load_model_file(s, setup); })) continue;
        if (!run.input_from(ctx, "FUZZ.INT")) continue;
        ends_normally([&] { boxmodel::maxima_list(s); });
    }
}

}  // namespace fuzz
