#pragma once
// Binary run files (the input is the file, in either record form): read by
// the converter's and the builder's reader; a run that reads is written
// again and the written file must read back.
#include <string_view>

#include "KROVSUBS/rdkrv.h"
#include "KROVSUBS/savkrv.h"
#include "fuzz/entries/run_files.h"
#include "platform/files.h"
#include "platform/string_records.h"

namespace fuzz {

inline void fuzz_run_krv(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("RUN.KRV", data);
    RunFiles run;
    for (krovsubs::RUNSET* rs : {run.converter.get(), run.builder.get()}) {
        ends_normally([&] {
            textinput::RecordFile f;
            if (!f.try_open(ctx.dir.path("RUN.KRV"), platform::FileStatus::existing, platform::FileAccess::read_only))
                return;
            platform::StringSink comments;
            int16_t ierr = 0;
            krovsubs::RDKRV(*rs, f, comments, run.console, ierr);
            if (ierr != 0) return;
            std::string lines;
            for (const std::string& l : comments.records()) lines += l + "\r\n";
            ctx.dir.write("RUN.CMT", lines);
            platform::TextFile cmt;
            cmt.open(ctx.dir.path("RUN.CMT"), platform::FileStatus::existing);
            rs->CMTFIL = "RUN.CMT";
            textinput::RecordFile out;
            out.open(ctx.dir.path("OUT.KRV"), platform::FileStatus::unknown);
            krovsubs::SAVKRV(*rs, out, cmt, run.console, run.clock);
            textinput::RecordFile back;
            back.open(ctx.dir.path("OUT.KRV"), platform::FileStatus::existing, platform::FileAccess::read_only);
            krovsubs::RDKRV(*rs, back, comments, run.console, ierr);
            if (ierr != 0) fault("a written run file does not read back");
        });
    }
}

}  // namespace fuzz
