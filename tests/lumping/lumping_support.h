#pragma once
// The lumping program's tests: FENDRIL run as a program in a fresh directory,
// and its readers run in-process on a fresh state with the console captured.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "FENDRIL/fendril_engine.h"
#include "FENDRIL/lump_program.h"
#include "FENDRIL/rdlump.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/stop.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_files.h"

namespace lumping_test {

inline std::string fixture(const std::string& name) {
    return test_support::read_file(std::string(BOX_FIXTURES "/lumping/") + name);
}

// Lines of a text joined with CR LF, as the program writes them.
inline std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A fixed-column line: texts placed at 1-based columns.
inline std::string columns(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string line;
    for (const auto& [col, text] : parts) {
        if (line.size() < static_cast<std::size_t>(col - 1)) line.resize(static_cast<std::size_t>(col - 1), ' ');
        line.replace(static_cast<std::size_t>(col - 1), text.size(), text);
    }
    return line;
}

// FENDRIL run with these words in a scratch directory of its own.
class FendrilRun : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"fendril"};
    std::string program = BOX_BIN "/FENDRIL";  // or another build of the lumping program

    int fendril(const std::vector<std::string>& words) { return test_support::run_program(program, words); }
    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    static std::string read(const std::string& name) { return test_support::read_file(name); }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
    static std::string console() { return read("console.txt"); }
    static std::string status_line() {
        const auto lines = test_support::text_lines(read("STATUS.TMP"));
        return lines.empty() ? std::string("<none>") : lines.front();
    }
};

// The engine and the main routine's state in-process, console captured;
// files are read from a scratch directory.
class InProcess : public ::testing::Test {
protected:
    test_support::ScratchDir dir{"lumping"};
    std::ostringstream out, err;
    std::istringstream in;
    platform::Console con{out, in, err};
    std::unique_ptr<lumping::LumpProgram> prog = std::make_unique<lumping::LumpProgram>();
    lumping::FendrilEngine engine;
    lumping::LumpTables& t = engine.state().tables;

    InProcess() {
        prog->con = &con;
        prog->shared.TEMP = 300;
    }

    static void write(const std::string& name, const std::string& text) { test_support::write_file(name, text); }

    // The control file read as `.LUMP` reads it (mode 3); the exit status of a stop, or -1.
    int read_control(const std::string& text, int16_t mode = 3) {
        write("CTL.LPC", text);
        platform::TextFile file;
        file.open("CTL.LPC", platform::FileStatus::existing, platform::FileAccess::read_only);
        try {
            engine.RDLUMP(*prog, file, mode);
        } catch (const platform::ProgramStop& e) {
            err << e.message;
            return e.status;
        }
        return -1;
    }
    std::string console() { return out.str(); }

    int parameter(std::string_view name) const {
        for (int p = 1; p <= t.NPM; ++p)
            if (t.PMNAME(p) == name) return p;
        return 0;
    }
    int species(std::string_view name) const {
        for (int i = 1; i <= t.NPSP; ++i)
            if (t.PSNAME(i) == name) return i;
        return 0;
    }
    float value(std::string_view sp, std::string_view parm) const { return t.PARM(parameter(parm), species(sp)); }
};

}  // namespace lumping_test
