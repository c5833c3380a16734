/*
 * Reads the control lines and the parameters to fit, and lists what was understood.
 * read_parameters feeds one line at a time to parameter_line, which either changes a control in
 * s.fit or appends a parameter to the arrays of s.fitwork. The first bad line ends the reading
 * with a message, and the caller then gives up the whole fit.
 */
#include "boxmodel/fitting/fit_files.h"
#include "boxmodel/fitting/optini_parts.h"
#include "boxmodel/run/values.h"
#include "platform/format_reader.h"
#include "platform/format_writer.h"
#include "platform/stop.h"
#include "textinput/helpers_text.h"

namespace boxmodel::fit_detail {

namespace {

enum class Line { next, error };

Line refuse(BoxState& s, std::string_view message) {
    definition_error(s, message);
    return Line::error;
}

// One "*" control or parameter line, aligned into 16-column slots.
Line parameter_line(BoxState& s, platform::FixedString<80>& line) {
    static const platform::Layout integer("(I16)");
    static const platform::Layout real("(F16.0)");
    static const platform::Layout values("(4F16.0)");
    static constexpr std::string_view decode_error = "OPT: ERROR DECODING INIT. PARMS.";
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;

    int16_t slots = 5;
    textinput::ALIN16(slots, line);
    platform::FixedString<16> name = line.sub(1, 16);
    textinput::MOVLFT(name);
    // Eight columns are compared, so the shorter control names carry a trailing blank. A line that
    // matches no control is taken as a parameter.
    const std::string_view key = name.sub(1, 8);
    const std::string_view value = line.sub(17, 32);

    if (key == "*MAXITR ") {
        int16_t n = 0;
        if (platform::read_string(value, integer, n) != platform::ReadStatus::ok) return refuse(s, decode_error);
        f.MAXITR = n;
        return Line::next;
    }
    if (key == "*FLAMDA " || key == "*MINFAC " || key == "*MINCHI ") {
        float x = 0.0f;
        if (platform::read_string(value, real, x) != platform::ReadStatus::ok) return refuse(s, decode_error);
        if (key == "*FLAMDA ") {
            // A lambda of zero (or below) would never grow on a rejected step.
            f.FLAMDA = x <= 0.0f ? 10.0f : x;
        } else if (key == "*MINFAC ") {
            // An accepted iteration has a ratio of old to new chi-square of at least 1, so a
            // smaller limit could not be met.
            f.MINFAC = x < 1.0f ? 1.0f : x;
        } else {
            f.MINCHI = x < 0.0f ? 0.0f : x;
        }
        return Line::next;
    }
    if (key == "*SHOWFIT") {
        f.LOPTPR = true;
        return Line::next;
    }

    // Tested before the count goes up, which keeps j within the arrays.
    if (f.NPAR == MAXFPAR) platform::stop("INCREASE MAXPAR");
    const int j = ++f.NPAR;
    w.NAME(j) = name;
    float p = 0.0f, dp = 0.0f, pmax = 0.0f, pmin = 0.0f;
    // The input order is value, step, maximum, minimum; the listing prints them in another order.
    if (platform::read_string(line.sub(17, 80), values, p, dp, pmax, pmin) != platform::ReadStatus::ok)
        return refuse(s, decode_error);
    // The default step is half a percent of the value: 200 gives 1.0, and -4 gives -0.02. A value
    // of 0 gives no step, and the derivative would divide by it, so the line is refused.
    if (dp == 0.0f) dp = 0.005f * p;
    if (dp == 0.0f) return refuse(s, "OPT: DPARMS, PARM, AND PMAX ALL 0");
    // Zero means no upper limit, so a maximum of exactly 0 cannot be asked for. PMIN has no such
    // default: a 0 there is a real lower limit.
    if (pmax == 0.0f) pmax = 1.0e38f;
    // Each pass hands the values over as value lines: the name must be one they take.
    if (!value_name_known(s, name.view())) return refuse(s, "Parameter = " + std::string(name.trimmed()) + " not a value of the model.");
    w.P(j) = p;
    w.DP(j) = dp;
    w.PMAX(j) = pmax;
    w.PMIN(j) = pmin;
    // Gives an abort before the first accepted trial a point to return to.
    w.PPREV(j) = p;
    return Line::next;
}

}  // namespace

bool read_parameters(BoxState& s) {
    textinput::InputLine& in = s.io.input;
    for (;;) {
        textinput::INBUF(in, console(s), "OPT: ", 5);
        if (in.INSTAT == 2) return definition_error(s, "<EOF> ON OPT INPUT STREAM");
        // Four blank columns at the start end the list, so a name must begin within the first
        // four.
        if (in.LINE.sub(1, 4) == "    ") break;
        platform::FixedString<80> line = in.LINE.sub(1, 80);
        const Line l = parameter_line(s, line);
        if (l == Line::error) return false;
    }
    // The fit relies on at least one parameter, as start_iteration moves P(1) without asking.
    if (s.fit.NPAR == 0) return definition_error(s, "OPT: NO PARAMETERS TO FIT.");
    return true;
}

void list_parameters(BoxState& s) {
    static const platform::Layout head(
        "(/,' NONLINEAR OPTIMIZATION',/,/,' MAXIMUM NUMBER',' OF ITERATIONS =',I5,/,/,' INITIAL FLAMDA =',1P,G12.4,/,/,"
        "' MINIMUM FACTOR FOR CHISQR CHANGE =',0P,F10.6,/,/,' MINIMUM CHISQR =',1P,G12.3,/,/,1X,16X,"
        "'INIT. VALUE   MINIMUM     MAXIMUM     F. FOR DERIV')");
    static const platform::Layout row("(' ',1P,A16,4G12.3)");
    const FitControlBlock& f = s.fit;
    const FitWorkBlock& w = s.fitwork;
    platform::write(listing(s), head, f.MAXITR, f.FLAMDA, f.MINFAC, f.MINCHI);
    // Printed as value, minimum, maximum, step to match the heading; DP appears here with its
    // default already filled in.
    for (int j = 1; j <= f.NPAR; ++j) platform::write(listing(s), row, w.NAME(j), w.P(j), w.PMIN(j), w.PMAX(j), w.DP(j));
}

}  // namespace boxmodel::fit_detail
