#pragma once
// Where the photolysis routines write: the run listing (file number 4) and the
// console (file number 6, also the keyboard of the line reader). Tests give a
// string sink and a console on string streams.
#include "platform/console.h"
#include "platform/records.h"

namespace boxmodel {

struct PhotolysisOutput {
    platform::RecordSink& listing;
    platform::Console& console;
};

}  // namespace boxmodel
