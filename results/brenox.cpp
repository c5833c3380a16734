/*
 * Turns the command tail and three keys of MODELING.PRM into export options held in the shared
 * state, then runs copy_calc over an ascending range of calculation numbers. The order matters:
 * the CAL= directory must be set before the counter file is looked up under it, and the subset
 * must be chosen before the first copy. A named output file stays open in the state from one copy
 * to the next and is closed here after the loop. Bad arguments or an unusable subset give status
 * 2, while a skipped calculation adds a console line and the run goes on.
 */
#include "results/brenox.h"

#include <cstdint>
#include <utility>

#include "platform/config.h"
#include "platform/format_writer.h"
#include "platform/names.h"
#include "results/console_lines.h"
#include "textinput/fields.h"

namespace results {

namespace {

constexpr std::size_t kNameWidth = 40;

constexpr const char* kUsage[] = {
    "Creates a .CSV file from calculation result (.CDT) files.",
    "",
    "Use:  \"BRENOX n1 [n2] [csvfile][/A]\" for calculation n1 or n1 through n2",
    "Zero or negative no. means last, 2nd to last, etc.",
    "If no output file name given, uses CALCnnnn.CSV",
    "To save a subset of species, use \"CSVSAVE=\" in MODELING.PRM",
    "",
};

// The subset of CSVSAVE=; false after the message that ends the program.
bool choose_subset(ExportState& s, platform::RecordSink& console, std::string_view value) {
    std::string file;
    switch (read_subset(value, s.subset, file)) {
        case SubsetResult::all:
        case SubsetResult::listed:
            return true;
        case SubsetResult::missing_file:
            show(console, "CSVSAVE file = " + file + " does not exist.");
            break;
        case SubsetResult::empty_file:
            show(console, "No species listed in CSVSAVE file " + file);
            break;
        case SubsetResult::empty_value:
            show(console, "No species listed in CSVSAVE= option in MODELING.PRM");
            break;
    }
    return false;
}

}  // namespace

int BRENOX(ExportState& s, platform::RecordSink& console, std::string_view command_tail) {
    textinput::FieldTable fields;
    const std::string tail(command_tail);
    textinput::PARSE0(fields, 3, tail, static_cast<int>(tail.size()));
    std::int32_t n1 = 0, n2 = 0;
    bool err = false;
    textinput::PARSI4(fields, 1, n1, err, tail);
    if (err) {
        show_lines(console, kUsage);
        return 2;
    }
    std::string_view csvfile;
    if (textinput::field_text(fields, 2, tail).empty()) {
        n2 = n1;
    } else {
        // A second word that does not parse as a number is taken as the output name: "12 OUT"
        // copies 12 alone into OUT.CSV, "12 15 OUT" copies 12 through 15.
        textinput::PARSI4(fields, 2, n2, err, tail);
        if (err) {
            n2 = n1;
            csvfile = textinput::field_text(fields, 2, tail);
        } else {
            csvfile = textinput::field_text(fields, 3, tail);
        }
    }
    csvfile = csvfile.substr(0, kNameWidth);
    // "OUT/A" gives the name OUT with append set. "/A" by itself leaves the name empty, and an
    // empty name means one file per calculation.
    s.append = csvfile.ends_with("/A");
    if (s.append) csvfile.remove_suffix(2);
    s.csvname = csvfile;

    platform::ConfigKey keys[] = {{"CAL=", 60}, {"CDTCSV=", 60}, {"CSVSAVE=", 72}};
    platform::read_config("MODELING.PRM", keys);
    s.caldir = keys[0].found ? keys[0].value : ".\\";
    s.csvdir = keys[1].found ? keys[1].value : ".\\";

    if (n1 <= 0 || n2 <= 0) {
        std::int32_t last = 0;
        if (read_last_calc(s.caldir, last) == CounterStatus::missing) {
            show(console, "File = " + platform::prefixed_name(s.caldir, "CALC.PRM") + " does not exist.");
            return 2;
        }
        // With a counter of 120, 0 becomes 120 and -2 becomes 118, while a positive number comes
        // back unchanged.
        n1 = counted_back(n1, last);
        n2 = counted_back(n2, last);
    }
    // A number past 9999 would name a file of another calculation's digits.
    if (n1 <= 0 || n2 <= 0 || n1 > MAXCALCNO || n2 > MAXCALCNO) {
        show(console, "Bad calc. number(s)");
        return 2;
    }
    // Swapped after counting back, because the order can change there: "0 -2" with a counter of
    // 120 runs from 118 to 120.
    if (n1 > n2) std::swap(n1, n2);
    if (!choose_subset(s, console, keys[2].value)) return 2;

    static const platform::Layout kNotCopied("(' Calc',I5,' NOT copied.')");
    static const platform::Layout kTotal("(' Calculations copied =',I4)");
    for (std::int32_t n = n1; n <= n2; ++n)
        if (!copy_calc(s, console, n)) platform::write(console, kNotCopied, n);
    if (!s.csvname.empty()) {
        // The named file is opened by the first calculation that gets as far as output, so it is
        // still closed when the whole range was skipped.
        if (s.named.is_open()) s.named.close();
        platform::write(console, kTotal, static_cast<std::int32_t>(s.copied));
    }
    return 0;
}

}  // namespace results
