#pragma once
// A box-model state for the fitting routines: a small model (species NO2, O3
// and X; coefficients AMP and KDEC), a captured console and listing, a fixed
// clock, and a fresh directory (the current one) with TMP= and LOG=
// directories inside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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

namespace fit_test {

class FitTest : public ::testing::Test {
protected:
    std::filesystem::path dir, old;
    std::istringstream keyboard;
    std::ostringstream out, err;
    platform::Console con{out, keyboard, err};
    platform::StringSink listing;
    platform::FixedClock clock{platform::DateTime{1994, 3, 5, 14, 7, 0, 0}};
    std::unique_ptr<boxmodel::BoxState> state = std::make_unique<boxmodel::BoxState>();
    boxmodel::BoxState& s = *state;

    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "fitting-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        old = std::filesystem::current_path();
        std::filesystem::current_path(dir);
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
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
    }

    static void write_text(const std::string& name, const std::string& text) {
        std::ofstream f(name, std::ios::binary | std::ios::trunc);
        f << text;
    }
    static std::string read_text(const std::string& name) {
        std::ifstream f(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> v;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) {
            if (!l.empty() && l.back() == '\r') l.pop_back();
            v.push_back(l);
        }
        return v;
    }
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
    // OPTINI on a definition; the message of a stop, or "" when it returned.
    std::string optini(const std::string& text) {
        input(text);
        try {
            boxmodel::OPTINI(s);
        } catch (const platform::ProgramStop& stop) {
            return stop.message;
        }
        return "";
    }
};

inline bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace fit_test
