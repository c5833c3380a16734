#pragma once
// Plays the run driver and the integration for the fitting step: each pass
// reads the run blocks the fit hands over, takes the parameter values from
// their value lines and "integrates" X = AMP * exp(-KDEC * t) to the data
// times through OPTSAV and OPTSV1.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fit_fixture.h"
#include "textinput/fields.h"

namespace fit_test {

struct Pass {
    int indopt;      // the pass's INDOPT
    float amp, kdec; // the values it integrated with
};

class FitHarness : public FitTest {
protected:
    std::vector<Pass> passes;
    // Called before each pass ends (after its integrations); may change the output or write OPT.CMD.
    std::function<void(int pass)> after_pass;
    // Replaces the model value at an output time when set.
    std::function<float(const Pass&, float t, float model)> model_value;
    float t0 = 0.0f;

    static std::string data(float amp, float kdec, float offset, int points) {
        std::string times, values;
        for (int i = 0; i < points; ++i) {
            const float t = 10.0f * i;
            times += std::to_string(t) + " ";
            char v[32];
            std::snprintf(v, sizeof v, "%.9g ", amp * std::exp(-kdec * t) + offset);
            values += v;
        }
        return std::to_string(points) + " 0 1\n" + times + "\n" + values + "\n";
    }

    void integrate(const Pass& pass) {
        s.run.T0 = t0;
        boxmodel::OPTSAV(s);
        s.run.LABORT = false;
        s.model.TPRN = s.run.T0;
        for (int guard = 0; guard < 10000; ++guard) {
            const float t = s.model.TPRN;
            float x = pass.amp * std::exp(-pass.kdec * t);
            if (model_value) x = model_value(pass, t, x);
            s.model.C(3) = x;
            boxmodel::OPTSV1(s);
            if (s.model.TPRN > s.run.TEND) return;
        }
        FAIL() << "integration did not end";
    }

    // One pass: the model input up to ".END".
    void run_pass() {
        Pass pass{s.fit.INDOPT, 0.0f, 0.0f};
        textinput::InputLine& in = s.io.input;
        for (;;) {
            textinput::INBUF(in, con, "", 0);
            ASSERT_EQ(in.INSTAT, 0) << "input ended inside a pass";
            const std::string_view line = in.LINE.trimmed();
            if (line.starts_with(".END")) break;
            if (line.starts_with(".SETDEF")) continue;
            if (line.starts_with(".INT")) {
                integrate(pass);
                passes.push_back(pass);
                continue;
            }
            textinput::PARSE0(s.io.fields, 2, in.LINE.view(), in.LINLEN);
            const std::string_view word = textinput::field_text(s.io.fields, 1, in.LINE.view());
            float v = 0.0f;
            bool e = false;
            textinput::PARSER(s.io.fields, 2, v, e, in.LINE.view());
            ASSERT_FALSE(e) << line;
            if (word == "AMP") pass.amp = v;
            if (word == "KDEC") pass.kdec = v;
        }
        if (after_pass) after_pass(static_cast<int>(passes.size()));
    }

    // The driver's loop: INTOPT after each pass until the fit ends; the stop
    // message when the program stops.
    std::string fit(int max_passes = 2000) {
        try {
            for (int i = 0; i < max_passes; ++i) {
                boxmodel::INTOPT(s);
                if (s.fit.INDOPT == boxmodel::OPT_FINISHED) return "";
                run_pass();
                if (HasFatalFailure()) return "failure";
            }
        } catch (const platform::ProgramStop& stop) {
            return stop.message;
        }
        return "too many passes";
    }

    std::vector<std::string> log_lines() const { return lines_of(read_text("TEST.LOG")); }
};

}  // namespace fit_test
