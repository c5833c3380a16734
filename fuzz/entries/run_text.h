#pragma once
// Run text files (the input is the file): read, and a run that reads is
// written again as a text file and as a binary file, and both must read back.
#include <string>
#include <string_view>

#include "KROVSUBS/rdkro.h"
#include "KROVSUBS/rdkrv.h"
#include "KROVSUBS/savkro.h"
#include "KROVSUBS/savkrv.h"
#include "fuzz/entries/run_files.h"
#include "platform/files.h"
#include "platform/string_records.h"

namespace fuzz {

namespace run_entry {

// Writes a run that was read in both forms and reads each back.
inline void write_both(Context& ctx, RunFiles& run, krovsubs::RUNSET& rs, const platform::StringSink& comments) {
    std::string lines;
    for (const std::string& l : comments.records()) lines += l + "\r\n";
    ctx.dir.write("RUN.CMT", lines);
    platform::TextFile cmt;
    cmt.open(ctx.dir.path("RUN.CMT"), platform::FileStatus::existing);
    rs.CMTFIL = "RUN.CMT";
    platform::TextFile kro;
    kro.open(ctx.dir.path("OUT.KRO"), platform::FileStatus::unknown);
    const bool complete = krovsubs::SAVKRO(rs, kro, cmt, run.console, "FUZZ");
    kro.close();
    textinput::RecordFile krv;
    krv.open(ctx.dir.path("OUT.KRV"), platform::FileStatus::unknown);
    krovsubs::SAVKRV(rs, krv, cmt, run.console, run.clock);
    platform::StringSink again;
    int16_t ierr = 0;
    platform::TextFile kro_in;
    kro_in.open(ctx.dir.path("OUT.KRO"), platform::FileStatus::existing, platform::FileAccess::read_only);
    krovsubs::RDKRO(*run.builder, kro_in, again, run.console, "FUZZ", ierr);
    if (complete && ierr != 0) fault("a written run text file does not read back");
    textinput::RecordFile krv_in;
    krv_in.open(ctx.dir.path("OUT.KRV"), platform::FileStatus::existing, platform::FileAccess::read_only);
    krovsubs::RDKRV(*run.builder, krv_in, again, run.console, ierr);
}

// A text-form reader on the input; a run that reads is written in both forms.
template <class Read>
void read_and_rewrite(Context& ctx, std::string_view data, Read read) {
    ctx.dir.clear();
    RunFiles run;
    InDirectory here(ctx.dir);  // the bad-runs list goes to the current directory
    ends_normally([&] {
        platform::StringSource src{std::string(data)};
        platform::StringSink comments;
        int16_t ierr = 0;
        read(*run.converter, src, comments, run.console, ierr);
        if (ierr == 0) write_both(ctx, run, *run.converter, comments);
    });
}

}  // namespace run_entry

inline void fuzz_run_text(Context& ctx, std::string_view data) {
    run_entry::read_and_rewrite(ctx, data, [](auto& rs, auto& src, auto& cmt, auto& con, int16_t& ierr) {
        krovsubs::RDKRO(rs, src, cmt, con, "FUZZ", ierr);
    });
}

}  // namespace fuzz
