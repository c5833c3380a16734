#pragma once
// The lumping program's spectral readers: varied spectral distributions
// (".VSD" files, read against TINY's model file) and #SDADJ blocks with the
// spectrum file they adjust.
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "FENDRIL/lump_program.h"
#include "FENDRIL/sdadj.h"
#include "FENDRIL/vsdsub.h"
#include "fuzz/fuzz_support.h"
#include "platform/console.h"

namespace fuzz {

// The main routine's state with an empty keyboard and the output open in the
// scratch directory, for the routines that write on file number 4 themselves.
struct OutputRun {
    explicit OutputRun(const Context& ctx) {
        prog->con = &console;
        prog->out.open(ctx.dir.path("OUT.INT"), platform::FileStatus::unknown);
        textinput::INITIN(prog->in, 3);
    }
    ~OutputRun() { textinput::INITIN(prog->in, 0); }
    OutputRun(const OutputRun&) = delete;
    OutputRun& operator=(const OutputRun&) = delete;

    std::istringstream keyboard;
    std::ostringstream out, err;
    platform::Console console{out, keyboard, err};
    std::unique_ptr<lumping::LumpProgram> prog = std::make_unique<lumping::LumpProgram>();
};

inline void fuzz_vsd(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("RUN.VSD", data);
    OutputRun run(ctx);
    std::string model = ctx.tiny_model;
    if (model.ends_with(".MOD")) model.resize(model.size() - 4);
    int16_t status = lumping::kOutputUnit;
    ends_normally([&] { lumping::VSDSUB(*run.prog, status, ctx.dir.path("RUN"), model); });
    if (status != 0 && status != lumping::kOutputUnit) fault("status neither kept nor 0");
    if (status == 0 && run.prog->out.is_open()) fault("failure left the output open");
}

// The input: the block's lines, then after a line "%%" the spectrum file.
// The block is adjusted to the file, read again and written as it stands.
inline void fuzz_sdadj(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const auto parts = split_parts(data, 2);
    ctx.dir.write("BLOCK.INP", parts[0]);
    ctx.dir.write("LAMP.SDR", parts.size() > 1 ? parts[1] : std::string_view());
    const auto block = [&](OutputRun& run, lumping::AdjustmentTable& table) {
        run.prog->in.LINE = ctx.dir.path("BLOCK.INP");
        textinput::FILEIN(run.prog->in, run.console);
        int16_t ierr = -99;
        ends_normally([&] { lumping::SDADJ1(*run.prog, table, ierr); });
        if (table.NWLA < 0 || table.NWLA > lumping::MAXWLA) fault("point count outside the table");
        return ierr == 0;
    };
    for (const std::string_view name : {std::string_view("LAMP"), std::string_view(" Use Run")}) {
        OutputRun run(ctx);
        auto table = std::make_unique<lumping::AdjustmentTable>();
        if (!block(run, *table)) return;
        int16_t ierr = -99;
        ends_normally([&] { lumping::SDADJ(*run.prog, *table, name, ctx.dir.prefix(), ierr); });
    }
}

}  // namespace fuzz
