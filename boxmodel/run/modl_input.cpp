/*
 * Wraps line input so that its end is remembered in the run state, and writes short text lines to
 * the listing or the console.
 */
#include "boxmodel/run/modl_input.h"

#include "platform/free_format.h"
#include "platform/stop.h"

namespace boxmodel {

bool read_input_line(BoxState& s, std::string_view prompt) {
    textinput::InputLine& in = s.io.input;
    if (s.run.LEOF || in.IU < 0) {
        // INSTAT is set here as well, so that code looking at it sees the same end of input as a
        // real read would give.
        in.INSTAT = 2;
        return false;
    }
    textinput::INBUF(in, *s.io.console, prompt, static_cast<int16_t>(prompt.size()));
    if (in.INSTAT != 2) return true;
    if (in.FONLY) s.run.LEOF = true;
    return false;
}

void input_ended(BoxState&) { platform::stop("", 2); }

namespace {
void texts(platform::RecordSink& sink, bool console, std::initializer_list<std::string_view> parts) {
    platform::FreeFormat line(sink, console);
    for (std::string_view p : parts) line << p;
    line.end();
}
}  // namespace

void listing_texts(BoxState& s, std::initializer_list<std::string_view> parts) { texts(*s.io.listing, false, parts); }

void console_texts(BoxState& s, std::initializer_list<std::string_view> parts) { texts(*s.io.console, true, parts); }

}  // namespace boxmodel
