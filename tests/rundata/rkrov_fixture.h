#pragma once
// RKROV run as a program in a fresh directory on binary run files made for
// the test: a one-sided chamber run with every kind of model input, and
// helpers to change it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "KROVSUBS/savkrv.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "tests/rundata/run_fixture.h"

namespace rundata_test {

// Channel c: name, time set, values and side.
void set_channel(RUNSET& rs, int c, const char* name, int itset, std::vector<float> values, int side = 0);
// An auxiliary entry of code 1 (initial concentration) on channel c.
void set_c0(RUNSET& rs, int c, float value);

// VZ1234 from 10930 to 11130: a spectrum channel, a temperature channel, three
// initial concentrations (NO2-UNC among them), K1 and water.
std::unique_ptr<RUNSET> model_run();

// The comments of the golden run: species present and added, model input
// before the start, dilution and two changes at one time.
inline const char* kModelComments =
    ". Present (0):  O3       NO\r\n"
    ". Species (0):  PROPENE 1.2\r\n"
    "  an ordinary note\r\n"
    ". Model_Input: 10900 HONO 0.002\r\n"
    ". Model_Input: Dilution= 1.5E-4\r\n"
    ". Model_Input: 11030 NO2 0.05\r\n"
    ". Model_Input: 11030 PROPENE 0.1\r\n";

class RkrovRun : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"rkrov"};

    // <name>.KRV written from `rs` with these comment lines.
    static void write_krv(const std::string& path, RUNSET& rs, const std::string& comment_lines = "");
    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    static int rkrov(const std::vector<std::string>& words, const std::string& input = "/dev/null") {
        return run_program("RKROV", words, input);
    }
    static std::string console() { return slurp("console.txt"); }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
    static std::string crlf_lines(const std::vector<std::string>& lines) {
        std::string s;
        for (const auto& l : lines) s += l + "\r\n";
        return s;
    }
    // The lines of a file with its time stamps masked.
    static std::vector<std::string> masked_lines(const std::string& name) {
        return test_support::text_lines(mask_stamps(slurp(name)));
    }
};

}  // namespace rundata_test
