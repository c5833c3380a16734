#pragma once
// The build's capacity limits as the model loader tests them.
#include <initializer_list>
#include <string_view>

#include "boxmodel/chemistry/box_state.h"

namespace boxmodel {

// A capacity beyond the limit report's own lines, named in the listing.
struct ExtraLimit {
    std::string_view name;  // e.g. " RATE PARAMETERS:"
    int value;
    int limit;
};

// The capacities of the limit report (species, active, build-up, reactions,
// coefficients, highest COEF index, photolysis types) are kept.
bool within_report_limits(const ModelBlock& m);

// The limit report into the listing (with the extra capacities exceeded),
// the console message, and exit status 2.
[[noreturn]] void limit_report(BoxState& s, std::initializer_list<ExtraLimit> extra);

}  // namespace boxmodel
