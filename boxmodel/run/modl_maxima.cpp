#include "boxmodel/run/modl.h"
#include "boxmodel/run/modl_input.h"
#include "platform/format_writer.h"

namespace boxmodel {

namespace {

// Index within the active class of the species called `name`, or 0.
int active_index(const BoxState& s, const platform::FixedString<16>& name) {
    for (int i = s.model.IFACT; i <= s.model.ILACT; ++i)
        if (s.names.SPNAM(i) == name) return i - s.model.IOFACT;
    return 0;
}

void track(BoxState& s, int index) {
    ModelBlock& m = s.model;
    ++m.NMAXSP;
    m.IMAX(m.NMAXSP) = index;
    m.CMAXV(m.NMAXSP) = 0.0f;
    m.TMAXV(m.NMAXSP) = 0.0f;
}

// "MAX <species>" on the command line: a quiet run for that maximum.
void command_line_maximum(BoxState& s) {
    static const platform::Layout kInvalid("('INVALID MAX OPTION.  ',A,' IS NOT AN ACTIVE SPECIES')");
    RunControlBlock& r = s.run;
    const int index = active_index(s, s.names.CMDW4);
    if (index == 0) {
        // On the console the layout's first letter would be taken as carriage
        // control: the same text goes there as a line of its own.
        console_texts(s, {"INVALID MAX OPTION.  ", s.names.CMDW4.trimmed(), " IS NOT AN ACTIVE SPECIES"});
        platform::write(*s.io.listing, kInvalid, s.names.CMDW4.trimmed());
        ++r.NERR;
        return;
    }
    track(s, index);
    listing_texts(s, {"--- THIS CALC IS TO FIND MAX", " OF ", s.names.CMDW4.trimmed(), " ONLY ---"});
    if (r.NCALC == 0) {
        r.LSTORE = false;
        r.LMAXONLY = true;
    } else {
        r.LWRCNT = false;
        r.NCALC = 0;
    }
    r.LECHO = false;
    r.NPMODL = true;
    r.NOPRNT = true;
    r.WRITR = false;
    r.WRITDY = false;
}

// The species named by MAXCAL=, as far as they are active and room is left.
void configured_maxima(BoxState& s) {
    const int room = MAXMAXSP - s.model.NMAXSP;
    if (s.files.MAXCALF.blank() || room <= 0) return;
    const std::string_view text = s.files.MAXCALF.view();
    textinput::PARSE0(s.io.fields, static_cast<int16_t>(room), text, 80);
    for (int k = 1; k <= s.io.fields.count; ++k) {
        const std::string_view name = textinput::field_text(s.io.fields, k, text);
        if (name.empty()) break;
        const int index = active_index(s, platform::FixedString<16>(name));
        if (index == 0) continue;
        track(s, index);
        listing_texts(s, {"--- WILL REPORT MAX OF ", name});
    }
}

}  // namespace

void maxima_list(BoxState& s) {
    s.model.NMAXSP = 0;
    s.run.LMAXONLY = false;
    const auto& word = s.names.CMDW3;
    if (word.view().starts_with("MAX ")) {
        command_line_maximum(s);
    } else if (!word.blank()) {
        console_texts(s, {"UNCRCOGNIZED OPTION = ", word.view()});
        listing_texts(s, {"UNCRCOGNIZED OPTION = ", word.view()});
        ++s.run.NERR;
    } else {
        s.run.NCALC = 0;
    }
    configured_maxima(s);
}

}  // namespace boxmodel
