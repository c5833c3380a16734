#pragma once
// Run image files (the input is the file): read, and a run that reads is
// written as a text file and a binary file, which must read back.
#include <string_view>

#include "KROVSUBS/rdimg.h"
#include "fuzz/entries/run_text.h"

namespace fuzz {

inline void fuzz_run_image(Context& ctx, std::string_view data) {
    run_entry::read_and_rewrite(ctx, data, [](auto& rs, auto& src, auto& cmt, auto& con, int16_t& ierr) {
        krovsubs::RDIMG(rs, src, cmt, con, ierr);
    });
}

}  // namespace fuzz
