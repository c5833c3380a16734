#pragma once
// The channel subset of the CSV export (the input is the subset file; its
// first line is also tried as the CSVSAVE= value itself).
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "results/brenox_subset.h"

namespace fuzz {

inline void fuzz_csvsave_subset(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    ctx.dir.write("LIST.TXT", data);
    ends_normally([&] {
        auto subset = std::make_unique<results::ChannelSubset>();
        std::string file;
        results::read_subset("@" + ctx.dir.path("LIST.TXT"), *subset, file);
        if (subset->count < 0 || subset->count > results::MAXSUB) fault("subset count out of range");
        std::string_view rest;
        const std::string_view value = first_line(data, rest);
        results::read_subset(value.substr(0, 72), *subset, file);
        if (subset->count < 0 || subset->count > 10) fault("more names than the key may list");
    });
}

}  // namespace fuzz
