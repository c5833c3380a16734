#pragma once
// The model file <model>.MOD: the records the box model's loader reads, in
// their order and layouts.
#include "platform/records.h"
#include "tools/mechanism_definition.h"

namespace zelp {

inline constexpr const char* MODEL_FILE_FORMAT = "MV:4/89 ";

void write_model_file(platform::RecordSink& out, const Mechanism& m, int code_length);

}  // namespace zelp
