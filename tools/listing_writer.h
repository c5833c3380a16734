#pragma once
// ZELP's listing <model>.PRO: what was generated from the definition (species
// with their places in C, coefficients, generated constants, photolysis types,
// reactions with their rate-constant types), or the errors that stopped it.
#include "platform/records.h"
#include "tools/definition_reader.h"

namespace zelp {

void write_listing(platform::RecordSink& out, const Mechanism& m, const DefinitionErrors& errors, int code_length);

}  // namespace zelp
