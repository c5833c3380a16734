#pragma once
// A box-model state for the fitting routines: a small model (species NO2, O3
// and X; coefficients AMP and KDEC), a captured console and listing, a fixed
// clock, and a fresh directory (the current one) with TMP= and LOG=
// directories inside.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/fitting/opt.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "platform/string_records.h"
#include "textinput/linereader.h"
#include "textinput/records.h"
#include "tests/support/scratch_files.h"

namespace fit_test {

class FitTest : public ::testing::Test {
protected:
    test_support::ScratchDir scratch{"fitting"};  // first: the files are closed before it goes
    std::istringstream keyboard;
    std::ostringstream out, err;
    platform::Console con{out, keyboard, err};
    platform::StringSink listing;
    platform::FixedClock clock{platform::DateTime{1994, 3, 5, 14, 7, 0, 0}};
    std::unique_ptr<boxmodel::BoxState> state = std::make_unique<boxmodel::BoxState>();
    boxmodel::BoxState& s = *state;

    void SetUp() override {
        std::filesystem::create_directory("scratch");
        std::filesystem::create_directory("log");
        s.io.console = &con;
        s.io.clock = &clock;
        s.io.listing = &listing;
        textinput::INITIN(s.io.input, 3);
        s.files.INTNAM = "TEST";
        s.files.TMPDIR = "scratch/";
        s.files.LOGDIR = "log/";
        s.fitlog.OPTLOGF = "TEST.LOG";
        write_text("TEST.LOG", "");
        s.model.NSPEC = 3;
        s.names.SPNAM(1) = "NO2";
        s.names.SPNAM(2) = "O3";
        s.names.SPNAM(3) = "X";
        s.model.NCO = 2;
        s.names.CONAM(1) = "AMP";
        s.names.CONAM(2) = "KDEC";
        s.run.LOPT = true;
    }
    void TearDown() override {
        s.io.opt_in.close(platform::Disposition::keep);
        s.io.opt_out.close(platform::Disposition::keep);
        textinput::INITIN(s.io.input, 0);
    }

    static void write_text(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    static std::string read_text(const std::string& name) { return test_support::read_file(name); }
    static std::vector<std::string> lines_of(const std::string& text) { return test_support::text_lines(text); }
    std::vector<std::string> console_lines() {
        con.finish();
        return lines_of(out.str());
    }
    std::vector<std::string> listing_lines() const { return listing.lines(); }

    // The fit definition as the model input's next lines.
    void input(const std::string& text) {
        write_text("TEST.INT", text);
        s.io.input.LINE = "TEST.INT";
        textinput::FILEIN(s.io.input, con);
        ASSERT_EQ(s.io.input.INSTAT, 0);
    }
    // The message of the stop that `body` ends with, or "" when it returns.
    template <class Body>
    static std::string stop_message(Body&& body) {
        try {
            body();
        } catch (const platform::ProgramStop& stop) {
            return stop.message;
        }
        return "";
    }
    // OPTINI on a definition; the message of a stop, or "" when it returned.
    std::string optini(const std::string& text) {
        input(text);
        return stop_message([&] { boxmodel::OPTINI(s); });
    }
};

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace fit_test
