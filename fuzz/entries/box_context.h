#pragma once
// A fresh box-model state for one fuzz input: console on string streams (an
// empty keyboard), a listing that collects its lines, a fixed clock, and the
// scratch directory as TMP=, CAL=, SDR= and LOG= directory.
#include <memory>
#include <sstream>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "fuzz/fuzz_support.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/string_records.h"
#include "textinput/linereader.h"

namespace fuzz {

struct BoxRun {
    explicit BoxRun(const Context& ctx) {
        auto& st = *state;
        st.io.console = &console;
        st.io.clock = &clock;
        st.io.listing = &listing;
        st.files.TMPDIR = ctx.dir.prefix();
        st.files.CALDIR = ctx.dir.prefix();
        st.files.SDRDIR = ctx.dir.prefix();
        st.files.LOGDIR = ctx.dir.prefix();
        st.files.PRGNAM = "TINY";
        st.files.INTNAM = "FUZZ";
        textinput::INITIN(st.io.input, 3);
    }
    ~BoxRun() { textinput::INITIN(state->io.input, 0); }
    BoxRun(const BoxRun&) = delete;
    BoxRun& operator=(const BoxRun&) = delete;

    boxmodel::BoxState& s() { return *state; }
    // All further input of the line reader from the file `leaf` of the scratch directory.
    bool input_from(const Context& ctx, std::string_view leaf) {
        s().io.input.LINE = ctx.dir.path(leaf);
        textinput::FILEIN(s().io.input, console);
        return s().io.input.INSTAT == 0;
    }

    std::istringstream keyboard;
    std::ostringstream out, err;
    platform::Console console{out, keyboard, err};
    platform::StringSink listing;
    platform::FixedClock clock{platform::DateTime{1994, 6, 30, 14, 5, 0, 0}};
    std::unique_ptr<boxmodel::BoxState> state = std::make_unique<boxmodel::BoxState>();
    boxmodel::PhotolysisOutput output{listing, console};
};

}  // namespace fuzz
