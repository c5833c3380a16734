#pragma once
// KROVCONV iiiooo run_name: converts one chamber run from its binary (KRV),
// text (KRO) or image (IMG) file into a binary or text file. Returns the
// exit status: 0 converted, 2 not.
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"

namespace rundata {

int KROVCONV(platform::Console& console, platform::Clock& clock, std::string_view command_tail);

}  // namespace rundata
