/*
 * Writes a group's rate constant through one shared layout, whose output ends after the last value
 * supplied, so the same format serves one, three or four values.
 */
#include "FENDRIL/group_lines.h"

#include "platform/format_writer.h"

namespace lumping {

namespace {
const platform::Layout& rate_layout() {
    // 0P cancels the 1P scale, which would otherwise print E and B ten times too large.
    static const platform::Layout layout("('K(',2A2,') ',1P,2E12.4,0P,2F8.3)");
    return layout;
}
}  // namespace

void rate_line(platform::RecordSink& out, std::string_view short_name, std::string_view reactant, float k) {
    platform::write(out, rate_layout(), short_name, reactant, k);
}

void rate_line(platform::RecordSink& out, std::string_view short_name, std::string_view reactant, float k, float A,
               float E, float B) {
    platform::write(out, rate_layout(), short_name, reactant, k, A, E, B);
}

void fitted_rate_line(LumpProgram& prog, platform::RecordSink& out, std::string_view short_name,
                      std::string_view reactant, float k_low, float k, float k_high) {
    float A = 0, E = 0;
    // A and E start at 0 and are used only when the fit succeeds; otherwise the line still carries
    // k.
    if (!ARRFIT3(prog.fit, prog.shared.TLOW, prog.shared.TEMP, prog.shared.THIGH, k_low, k, k_high, A, E)) {
        console_texts(prog, {"No Arrhenius fit for K(", short_name, reactant, "): rate constant not positive."});
        rate_line(out, short_name, reactant, k);
        return;
    }
    platform::write(out, rate_layout(), short_name, reactant, k, A, E);
}

}  // namespace lumping
