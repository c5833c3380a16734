#pragma once
// Each parameter data-set form on its own: the input is the data set.
#include "fuzz/entries/lump_support.h"

namespace fuzz {

// General form, with the names as a two-letter list and one a line.
inline void fuzz_lump_general(Context& ctx, std::string_view data) {
    read_one_data_set(ctx, data, 1);
    read_one_data_set(ctx, data, 0);
}

inline void fuzz_lump_alkane(Context& ctx, std::string_view data) { read_one_data_set(ctx, data, 2); }

inline void fuzz_lump_olefin(Context& ctx, std::string_view data) { read_one_data_set(ctx, data, 3); }

}  // namespace fuzz
