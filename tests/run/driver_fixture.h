#pragma once
// Shared set-up of the run-driver and model-loader tests: a fresh box state in
// a fresh current directory, a listing and a console that collect their lines,
// a fixed clock, and helpers for input files and stops.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "boxmodel/chemistry/box_state.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/stop.h"
#include "platform/string_records.h"
#include "textinput/linereader.h"

namespace drivertest {

// How a piece of code ended: normally (stopped false) or with a stop.
struct Ending {
    bool stopped = false;
    int status = 0;
    std::string message;
};

inline Ending ending_of(const std::function<void()>& body) {
    try {
        body();
    } catch (const platform::ProgramStop& e) {
        return {true, e.status, e.message};
    }
    return {};
}

inline std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Lines of a text file without their CR LF ends.
inline std::vector<std::string> file_lines(const std::string& path) {
    std::vector<std::string> lines;
    std::istringstream in(slurp(path));
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

class DriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/driver_test_XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir = tmpl;
        old_dir = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        state = std::make_unique<boxmodel::BoxState>();
        console = std::make_unique<platform::Console>(console_out, console_in, console_err);
        auto& st = s();
        st.io.listing = &listing;
        st.io.console = console.get();
        st.io.clock = &clock;
        st.files.PRGNAM = "TINY";
        st.files.INTNAM = "RUN5";
        st.files.MODDIR = BOX_BIN "/";
        textinput::INITIN(st.io.input, 3);
    }
    void TearDown() override {
        textinput::INITIN(s().io.input, 0);
        state.reset();
        std::filesystem::current_path(old_dir);
        std::filesystem::remove_all(dir);
    }

    boxmodel::BoxState& s() { return *state; }
    static void write_file(const std::string& name, const std::string& text) {
        std::ofstream f(name, std::ios::binary);
        f << text;
    }
    // All further input of the line reader from this text (file-only mode).
    void input_from(const std::string& text) {
        write_file("input.INT", text);
        s().io.input.LINE = "input.INT";
        textinput::FILEIN(s().io.input, *console);
        ASSERT_EQ(s().io.input.INSTAT, 0);
    }
    std::vector<std::string> listing_lines() const { return listing.lines(); }
    std::string listing_text() const {
        std::string t;
        for (const auto& l : listing.lines()) t += l + "\n";
        return t;
    }
    // The model file of TINY as the generator wrote it.
    static std::string tiny_model() { return slurp(BOX_BIN "/TINY.MOD"); }

    std::string dir;
    std::filesystem::path old_dir;
    std::unique_ptr<boxmodel::BoxState> state;
    platform::StringSink listing;
    std::ostringstream console_out, console_err;
    std::istringstream console_in;
    std::unique_ptr<platform::Console> console;
    platform::FixedClock clock{{1994, 6, 30, 10, 15, 0, 0}};
};

}  // namespace drivertest
