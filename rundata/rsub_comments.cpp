// The comment directives of a run (flag "."): species present, species
// added, model input before the start and timed changes; then the end time.
#include <string>

#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/names.h"
#include "rundata/rsub_writer.h"
#include "textinput/convert.h"

namespace rundata {

namespace {

const platform::Layout kTend("('.TEND',I6,'.')");
// 10X skips the ten characters of " Dilution=" that is_dilution has matched, so the number is read
// from column 11 on.
const platform::Layout kDilution("(10X,E11.3)");
const platform::Layout kDil("('.DIL',1P,E10.3)");

// Text of a directive: columns 3 on of its scratch line, as an 80-column field.
struct Directive {
    FixedString<80> text;
    std::string_view cols(int i, int j) const { return text.sub(i, j); }
    // The side digit in column `col`; -1 when it does not read.
    int side_at(int col) const {
        const char c = text(col);
        return c >= '0' && c <= '9' ? c - '0' : -1;
    }
};

// The next directive of the comment scratch file; false at its end.
bool next_directive(platform::TextFile& cmt, Directive& d) {
    std::string_view rec;
    while (cmt.next_record(rec)) {
        if (rec.empty() || rec[0] != '.') continue;
        d.text = rec.size() > 2 ? rec.substr(2) : std::string_view();
        return true;
    }
    return false;
}

// The argument of a Model_Input directive that applies to `side`, else empty with false.
bool model_input(const Directive& d, int side, bool plain_only, std::string_view& arg) {
    // The plain form applies to either side. In the other form the 13 characters of "Model_Input
    // (" put the side digit in column 14 and the argument starts at 17. arg views d.text, so it
    // holds until the next directive is read.
    if (d.cols(1, 12) == "Model_Input:") {
        arg = d.cols(13, 72);
        return true;
    }
    if (plain_only || d.cols(1, 13) != "Model_Input (" || d.cols(15, 16) != "):") return false;
    if (d.side_at(14) != side) return false;
    arg = d.cols(17, 76);
    return true;
}

bool is_dilution(std::string_view arg) { return arg.substr(0, 10) == " Dilution="; }

std::string trimmed(std::string_view s) { return std::string(platform::trim_right(s)); }

}  // namespace

// The passes sort the directives into output order, and each needs its own rewind. bad_input names
// the directive at hand and throws, which makes one_side delete the file.
void Writer::directives() {
    RsubState& s = st();
    platform::TextFile& cmt = ctx.cmt;
    Directive d;
    auto bad_input = [&] { error("Bad Model_input: " + trimmed(d.cols(13, 80))); };

    // Pass 1: species present and species added.
    cmt.rewind();
    while (next_directive(cmt, d)) {
        const bool present = d.cols(1, 9) == "Present (";
        const bool species = d.cols(1, 9) == "Species (";
        if ((!present && !species) || d.cols(11, 12) != "):") continue;
        const int side = d.side_at(10);
        if (side < 0 || (side != 0 && side != s.side)) continue;
        if (present) {
            // Names stand nine columns apart, from column 15 to 69, so a line holds up to seven. A
            // name without an entry in c0name marks the file undefined but does not end it.
            for (int col = 15; col + 7 <= 80 && d.text(col) != ' '; col += 9) {
                const FixedString<8> name(d.cols(col, col + 7));
                bool known = false;
                for (int i = 1; i <= s.nc0 && !known; ++i) known = s.c0name(i) == name;
                if (!known) undefined(": " + std::string(name.trimmed()) + "=?", std::string(name.trimmed()) + " ?");
            }
            continue;
        }
        const std::string_view arg = d.cols(15, 80);
        textinput::PARSE0(ctx.fields, 2, arg, 66);
        FixedString<8> name;
        int16_t len = 0;
        textinput::PARSE1(ctx.fields, 1, name, len, 8, arg);
        float value = 0.0f;
        bool err = false;
        textinput::PARSER(ctx.fields, 2, value, err, arg);
        bool known = false;
        for (int i = 1; i <= s.nc0 && !known; ++i) known = s.c0name(i) == name;
        // A species that already has an initial value keeps it: the new line is reported and
        // ignored, as is one that would go past MAXC0.
        if (name.blank() || err || known || s.nc0 == MAXC0) {
            report("Warning: \"" + trimmed(d.text.view()) + "\" ignored.");
            continue;
        }
        s.c0name(++s.nc0) = name;
        s.c0val(s.nc0) = value;
        if (!s.lump_open) {
            line(".LUMP");
            line("NOLUMP");
            s.lump_open = true;
        }
        value_line(name, value);
    }
    // initial_concentrations() may have opened this block and left it open, so that species added
    // in pass 1 join it.
    close_lump();

    // Pass 2: dilution and the model input before the start.
    cmt.rewind();
    std::string_view arg;
    while (next_directive(cmt, d)) {
        if (!model_input(d, s.side, false, arg)) continue;
        if (is_dilution(arg)) {
            float dil = 0.0f;
            if (platform::read_string(arg, kDilution, dil) != platform::ReadStatus::ok) bad_input();
            platform::write(out, kDil, dil);
            continue;
        }
        textinput::PARSE0(ctx.fields, 2, arg, static_cast<int>(arg.size()));
        int32_t t = 0;
        bool err = false;
        textinput::PARSI4(ctx.fields, 1, t, err, arg);
        if (err) bad_input();
        if (t >= rs().TZERO) continue;
        // start(2) counts from 1, hence the minus one. The text from the second field on is kept
        // as it stands: " 900 NO 0.1" gives time 900 and "NO 0.1".
        const std::string rest = ctx.fields.count >= 2 ? trimmed(arg.substr(ctx.fields.start(2) - 1)) : "";
        if (rest.empty()) bad_input();
        line(rest);
    }

    // Pass 3: timed changes, in time order, up to the end of the run.
    cmt.rewind();
    last_time = rs().TZERO;
    while (next_directive(cmt, d)) {
        if (!model_input(d, s.side, true, arg) || is_dilution(arg)) continue;
        textinput::PARSE0(ctx.fields, 2, arg, static_cast<int>(arg.size()));
        int32_t t = 0;
        bool err = false;
        textinput::PARSI4(ctx.fields, 1, t, err, arg);
        if (err) bad_input();
        if (t < rs().TZERO) continue;
        if (t < last_time) bad_input();
        // Times are known to be in order by now, so the first one at or past TEND ends the pass.
        if (t >= rs().TEND) break;
        // With TZERO 900 and changes at 900, 1000, 1000 and 1200, the first is written straight
        // away. The next ends a segment with .SETDEF, .TEND and .INT, the second at 1000 joins it,
        // and 1200 ends another with .INTAPND.
        if (t != last_time) {
            close_lump();
            if (last_time == rs().TZERO) line(".SETDEF");
            platform::write(out, kTend, minutes(t));
            line(last_time == rs().TZERO ? ".INT" : ".INTAPND");
            line(".CONT");
            last_time = t;
        }
        const std::string rest = ctx.fields.count >= 2 ? trimmed(arg.substr(ctx.fields.start(2) - 1)) : "";
        if (rest.empty()) bad_input();
        const std::string_view head = std::string_view(rest).substr(0, 2);
        // The test looks at two letters, so NO2 and names that merely begin with CO also go
        // outside the .LUMP block.
        if (head == "NO" || head == "CO" || head == "HV" || rest[0] == '.')
            close_lump();
        else
            open_lump();
        line(rest);
    }
}

void Writer::finish_times() {
    close_lump();
    platform::write(out, kTend, minutes(rs().TEND));
    // Without timed changes last_time is still the TZERO that directives() stored, and the run is
    // one plain .INT segment.
    line(last_time == rs().TZERO ? ".INT" : ".INTAPND");
}

}  // namespace rundata
