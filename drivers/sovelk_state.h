#pragma once
// The single-run driver's state: its command line, the keys of the merged
// parameter files, the build to run and the error text of a failed run.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/config.h"
#include "platform/console.h"

namespace drivers {

enum class SovelkKey { CAL, EXT, MOD, MDC, INP, DFLMOD, LMPPGM, CDTSAVE };

struct SovelkState {
    SovelkState(platform::Console& con, platform::Clock& clk) : console(con), clock(clk) {}

    platform::Console& console;
    platform::Clock& clock;

    std::string runid;
    std::string prmfil = "MODEL";
    std::string mdcfile;  // model documentation file without ".IN"; empty: none
    bool check = false;   // skip a run already in the index file
    bool nolog = false;
    bool intfile = false;  // make the model input and show the model command only

    // Widths as read; a build name is checked for its length, never cut.
    std::array<platform::ConfigKey, 8> keys{{{"CAL=", 40},
                                             {"EXT=", 40},
                                             {"MOD=", 40},
                                             {"MDC=", 40},
                                             {"INP=", 40},
                                             {"DFLMOD=", 40},
                                             {"LMPPGM=", 40},
                                             {"CDTSAVE=", 80}}};

    std::string model;       // the build to run next
    std::optional<std::int32_t> counter_before;  // CALC.PRM before the last model start
    std::string error_text;  // for SOVELK.ERR; empty: no error

    const std::string& key(SovelkKey k) const { return keys[static_cast<std::size_t>(k)].value; }
    bool given(SovelkKey k) const { return keys[static_cast<std::size_t>(k)].found; }
    // The calculation index file is named after the documentation file, else the parameter file.
    const std::string& log_name() const { return mdcfile.empty() ? prmfil : mdcfile; }

    void say(std::string_view text) { console.put_record(" " + std::string(text)); }
};

}  // namespace drivers
