#pragma once
// What the chamber-run fuzz entries share: a console on string streams, a
// fixed clock, and run data sets of both programs that live for the process.
#include <memory>
#include <sstream>

#include "KROVSUBS/runset.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/console.h"

namespace fuzz {

struct RunFiles {
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console console{out, in, err};
    platform::FixedClock clock{{1994, 12, 1, 10, 30, 0, 0}};
    std::unique_ptr<krovsubs::RUNSET> converter = std::make_unique<krovsubs::RUNSET>(krovsubs::kConverter);
    std::unique_ptr<krovsubs::RUNSET> builder = std::make_unique<krovsubs::RUNSET>(krovsubs::kBuilder);
};

}  // namespace fuzz
