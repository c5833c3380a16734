// Reading the ".VARYCO" text: header lines open a coefficient, data lines add
// its (time, value) points.
#include <cstdint>
#include <string>
#include <vector>

#include "boxmodel/run/rdvco.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"
#include "platform/names.h"
#include "textinput/helpers_text.h"

namespace boxmodel::vco_detail {

namespace {

using Line = platform::FixedString<80>;

// Tabs count as blank too, so a line holding nothing but tabs is skipped and not taken for a data
// line.
bool blank_line(const Line& line) {
    for (char c : line.view())
        if (c != ' ' && c != '\t') return false;
    return true;
}

// Serves two cases: a header whose first column is neither 'L' nor 'C', and a data line that comes
// before any header.
[[noreturn]] void bad_coefficient_name_stop(BoxState& s, const Line& line) {
    static const platform::Layout kBadName("(\" VAR. COEF NAME SPECIFICATION ERROR.  INPUT = '\",A16,\"'\")");
    platform::write(*s.io.listing, kBadName, line);
    platform::stop("BAD VAR COEF NAME INPUT");
}

void write_bad_line(BoxState& s, const VaryingInput& w, const Line& line) {
    static const platform::Layout kBad("(\" VAR. COEF INPUT = '\",A8,\"'.  BAD LINE =\",/,' ',A80)");
    platform::write(*s.io.listing, kBad, w.name(w.ncoef), line);
}

void echo_coefficient(BoxState& s, const VaryingInput& w, int v) {
    static const platform::Layout kEcho(
        "(' ',A4,A8,4X,5(0P,F10.2,1P,G12.3),:,/,(' ',17X,5(0P,F10.2,1P,G12.3)))");
    // Times and values alternate in one flat list because the layout repeats a time and value
    // pair, five pairs to a line, with the continuation lines indented under the first.
    std::vector<float> pairs;
    for (int p = w.first(v); p <= w.last(v); ++p) {
        pairs.push_back(w.TP(p));
        pairs.push_back(w.VP(p));
    }
    const std::string_view type = w.kind(v) == Kind::linear ? "LIN " : "CON ";
    platform::write(*s.io.listing, kEcho, type, w.name(v),
                    platform::values(pairs.data(), static_cast<int>(pairs.size())));
}

// Closes the open coefficient: one with fewer than two points is dropped.
void close_coefficient(BoxState& s, VaryingInput& w) {
    static const platform::Layout kTooFew(
        "(/,' NO DATA INPUT OR ONLY ONE',' POINT FOR VARIABLE COEF = ',A8,'.  INPUT IGNORED.')");
    const int v = w.ncoef;
    if (w.npts - w.first(v) + 1 < 2) {
        platform::write(*s.io.listing, kTooFew, w.name(v));
        ++s.run.NERR;
        // Gives the dropped point's slot back: with first = 11 and npts = 11, npts returns to 10
        // and the next coefficient starts at 11 again. The points of the kept coefficients so stay
        // adjacent.
        w.npts = w.first(v) - 1;
        // The number passes to the next coefficient: it must not inherit these roles.
        if (s.run.IVCTEMP == v) s.run.IVCTEMP = 0;
        if (s.run.IVCDIL == v) s.run.IVCDIL = 0;
        --w.ncoef;
        s.model.NVC = w.ncoef;
        return;
    }
    // The last point is known only now, when the next header or the end of the text closes the
    // coefficient. The echo needs it, so it is set first.
    w.last(v) = w.npts;
    if (s.run.LECHO) echo_coefficient(s, w, v);
}

// A header has the type letter in column 1, '#' in column 2 and the name in columns 3 to 10. The
// coefficient becomes the open one, and the data lines that follow add to it.
void open_coefficient(BoxState& s, VaryingInput& w, const Line& line) {
    static const platform::Layout kNotFound("(\" COEF OR CONSTANT SPECIES NAME = '\",A8,\"' NOT FOUND\")");
    // The open coefficient counts towards the limit here, before closing decides whether it is
    // kept.
    if (w.ncoef == MAXVCO) {
        platform::FreeFormat ff(*s.io.listing, false);
        ff << "TOO MANY VAR. COEF'S.  MAX =" << static_cast<int16_t>(MAXVCO);
        ff.end();
        platform::stop("TOO MANY VAR. COEF'S");
    }
    // Must come before v is computed: closing may drop the open coefficient and lower ncoef, and
    // the new one then takes over its number.
    if (w.ncoef > 0) close_coefficient(s, w);
    const int v = w.ncoef + 1;
    w.first(v) = w.npts + 1;
    if (line(1) == 'L')
        w.kind(v) = Kind::linear;
    else if (line(1) == 'C')
        w.kind(v) = Kind::step;
    else
        bad_coefficient_name_stop(s, line);
    const platform::FixedString<8> name(line.sub(3, 10));
    w.name(v) = name;
    int target = 0;
    // Coefficient names are searched before constant species, so a name found in both means the
    // coefficient. Temperature and volume are also noted by their number v in IVCTEMP and IVCDIL.
    for (int i = 1; i <= s.model.NCO && target == 0; ++i) {
        if (s.names.CONAM(i) == name) {
            target = i;
            if (i == s.model.ITEMP)
                s.run.IVCTEMP = v;
            else if (i == s.model.IVOL)
                s.run.IVCDIL = v;
        }
    }
    if (target == 0) {
        const platform::FixedString<16> species(name.view());
        for (int i = s.model.IOFCON + 1; i <= s.model.IOFCON + s.model.NCONST && target == 0; ++i) {
            if (s.names.SPNAM(i) == species) {
                // Species targets are numbered after the NCO coefficients: with NCO = 30, species
                // 45 becomes target 75. The name is entered in CONAM only while the target fits
                // that table.
                target = s.model.NCO + i;
                if (target <= MAXCO) s.names.CONAM(target) = name;
            }
        }
    }
    if (target == 0) {
        platform::write(*s.io.listing, kNotFound, name);
        platform::stop("VAR COEF NAME NOT FOUND");
    }
    s.model.IVC(v) = target;
    w.ncoef = v;
    s.model.NVC = v;
}

void add_point(BoxState& s, VaryingInput& w, const Line& line) {
    static const platform::Layout kTooMany("(\" TOO MANY TIMES FOR VAR COEF = '\",A8,\"'.  MAX =\",I4)");
    // G input reads as F input: the layout engine takes Gw.d only with d above 0.
    static const platform::Layout kTwo("(2F16.0)");
    if (w.ncoef == 0) bad_coefficient_name_stop(s, line);
    const int v = w.ncoef;
    // The limit is shared by the points of all coefficients, although the message names only the
    // open one.
    if (w.npts == MAXVCPTS) {
        platform::write(*s.io.listing, kTooMany, w.name(v), static_cast<int16_t>(MAXVCPTS));
        platform::stop("TOO MANY VAR COEF TIMES");
    }
    // The two fields are aligned to 16-column slots in a copy, so that the error messages still
    // show the line as it was read.
    Line slots = line;
    int16_t n = 2;
    textinput::ALIN16(n, slots);
    float time = 0, value = 0;
    const char* fault = nullptr;
    if (platform::read_string(slots.sub(1, 32), kTwo, time, value) != platform::ReadStatus::ok)
        fault = "INPUT ERROR READING VCOEF DATA";
    else if (w.npts >= w.first(v) && time <= w.TP(w.npts))
        fault = "VCOEF TIMES OUT OF ORDER";
    if (fault) {
        listing_line(s, fault);
        write_bad_line(s, w, line);
        platform::stop("BAD VAR COEF INPUT");
    }
    // A temperature at or below 0 K would break every rate constant: the line
    // is refused as a bad line and the point left out.
    if (s.model.ITEMP != 0 && s.model.IVC(v) == s.model.ITEMP && value <= 0.0f) {
        listing_line(s, "VCOEF TEMPERATURE NOT ABOVE ZERO");
        write_bad_line(s, w, line);
        platform::FreeFormat con(*s.io.console, true);
        con << "INPUT ERROR.  BAD LINE = \"" << line.trimmed() << "\"";
        con.end();
        // Unlike the faults above, this one lets reading go on, so each refused temperature is
        // counted. If fewer than two points remain, closing drops the coefficient and counts one
        // more error.
        ++s.run.NERR;
        return;
    }
    ++w.npts;
    w.TP(w.npts) = time;
    w.VP(w.npts) = value;
}

// The text file as RDCKC left it (open after the copy), or as found in the TMP directory.
platform::TextFile& rewound_text(BoxState& s) {
    // A file that is already open stands wherever its last use left it, so it is rewound; one
    // opened here starts at its beginning.
    platform::TextFile& f = s.io.vco_text;
    if (f.is_open())
        f.rewind();
    else
        f.open(platform::prefixed_name(s.files.TMPDIR.view(), "VCO.TMP"), platform::FileStatus::existing,
               platform::FileAccess::read_only);
    return f;
}

}  // namespace

int read_varyco_text(BoxState& s, VaryingInput& w) {
    static const platform::Layout kHead(
        "(/,' TIME-VARYING COEFFICIENTS INPUT:',/,' TYPE NAME',8X,5(5X,'TIME',4X,'VALUE',4X))");
    // The counts and roles are cleared before reading, so nothing of an earlier set of varying
    // coefficients survives, even when this text turns out to be empty.
    s.model.NVC = 0;
    s.run.LRDVCO = false;
    s.run.IVCTEMP = 0;
    s.run.IVCDIL = 0;
    w.npts = 0;
    w.ncoef = 0;
    platform::TextFile& f = rewound_text(s);
    if (s.run.LECHO) platform::write(*s.io.listing, kHead);
    std::string_view record;
    while (f.next_record(record)) {
        const Line line(record);
        if (blank_line(line)) continue;
        if (line(2) == '#')
            open_coefficient(s, w, line);
        else
            add_point(s, w, line);
    }
    // A header always leaves ncoef at 1 or more and a data line without one stops the program, so
    // 0 here means that the text held only blank lines or none.
    if (w.ncoef == 0) {
        listing_line(s, " .VCO SPECIFIED, BUT NO VAR COEF  DATA");
        ++s.run.NERR;
        return 0;
    }
    // No header follows the last coefficient, so it is closed here. It may be dropped for too few
    // points, so the result can still be 0, which RDVCO takes as nothing left to vary.
    close_coefficient(s, w);
    return w.ncoef;
}

}  // namespace boxmodel::vco_detail
