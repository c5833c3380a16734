#pragma once
// Shared set-up of the photolysis tests: a fresh box state filled by hand, a
// listing that collects its lines, a console on string streams and a
// temporary directory for the scratch and input files.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/photolysis_io.h"
#include "platform/console.h"
#include "platform/string_records.h"
#include "textinput/linereader.h"
#include "tests/support/scratch_files.h"

namespace lighttest {

class LightTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch.emplace("light_test");
        dir = scratch->path().string();
        state = std::make_unique<boxmodel::BoxState>();
        input = std::make_unique<textinput::InputLine>();
        textinput::INITIN(*input, 3);
    }
    void TearDown() override { scratch.reset(); }
    // A fresh start inside one test, for tables of cases.
    void reset() {
        TearDown();
        SetUp();
        listing.clear();
        console_out.str("");
    }

    boxmodel::BoxState& s() { return *state; }
    boxmodel::PhotolysisOutput& out() { return output; }
    std::string path(const std::string& leaf) const { return dir + "/" + leaf; }
    std::string prefix() const { return dir + "/"; }

    void write_file(const std::string& leaf, const std::string& text) const { test_support::write_file(path(leaf), text); }
    // All further input of the line reader from this text.
    void input_from(const std::string& text) {
        write_file("input.INT", text);
        input->LINE = path("input.INT");
        textinput::FILEIN(*input, console);
        ASSERT_EQ(input->INSTAT, 0);
    }
    std::vector<std::string> listing_lines() const { return listing.lines(); }
    std::string listing_text() const {
        std::string t;
        for (const auto& l : listing.lines()) t += l + "\n";
        return t;
    }

    // A model with n photolysis types whose rates live at COEF(100 + j).
    void photolysis_types(int n) {
        s().model.NPHOTK = n;
        for (int j = 1; j <= n; ++j) {
            s().model.IPHK(j) = 100 + j;
            s().names.PHKNAM(j) = "PHOT" + std::to_string(j);
        }
    }

    std::optional<test_support::TempDir> scratch;
    std::string dir;
    std::unique_ptr<boxmodel::BoxState> state;
    std::unique_ptr<textinput::InputLine> input;
    platform::StringSink listing;
    std::ostringstream console_out, console_err;
    std::istringstream console_in;
    platform::Console console{console_out, console_in, console_err};
    boxmodel::PhotolysisOutput output{listing, console};
};

}  // namespace lighttest
