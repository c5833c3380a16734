#pragma once
// The program name, the input name and the directories and names taken from
// the configuration keys and the run options; all blank-padded.
#include "platform/fixed_string.h"

namespace boxmodel {

struct FileNameBlock {
    platform::FixedString<16> PRGNAM;  // program name given by the build's main; names the model file
    platform::FixedString<16> INTNAM;  // base name of the model input file, at most 8 characters
    platform::FixedString<40> MODDIR;  // directory prefix of MOD= (blank: current directory)
    platform::FixedString<40> SDRDIR;  // directory prefix of SDR=
    platform::FixedString<40> CALDIR;  // directory prefix of CAL=
    platform::FixedString<40> LOGDIR;  // directory prefix of LOG=
    platform::FixedString<40> TMPDIR;  // directory prefix of TMP=
    platform::FixedString<80> MAXCALF;  // value of MAXCAL=: active species whose maxima are tracked
    platform::FixedString<40> LOGEXTF;  // calculation index file named by the option LOGEXT=
};

}  // namespace boxmodel
