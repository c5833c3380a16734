#pragma once
// SOVELK run as a program from a copy in <scratch>/bin, with stand-in
// children: each logs its name and its arguments, one "[...]" per argument,
// to calls.log (and notes a status file it found at its start), then acts
// as the real program would for the case at hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace rundriver {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::write_file;

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// "12/26/26 (21:58)" in SOVELK's files and messages becomes "MM/DD/YY (hh:mm)".
inline std::string mask_stamps(std::string text) {
    for (std::size_t i = 0; i + 16 <= text.size(); ++i) {
        const std::string shape = "99/99/99 (99:99)";
        bool match = true;
        for (std::size_t k = 0; k < shape.size() && match; ++k)
            match = shape[k] == '9' ? (text[i + k] >= '0' && text[i + k] <= '9') : text[i + k] == shape[k];
        if (match) text.replace(i, 16, "MM/DD/YY (hh:mm)");
    }
    return text;
}

inline void script(const fs::path& p, const std::string& body) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "#!/bin/sh\n" << body;
    fs::permissions(p, fs::perms::owner_all);
}

// The log line of a stand-in, then its own work.
inline std::string logged(const std::string& name, const std::string& body) {
    return "printf '%s' '" + name + "' >> calls.log\n"
           "for a in \"$@\"; do printf ' [%s]' \"$a\" >> calls.log; done\n"
           "[ -e STATUS.TMP ] && printf ' (old status)' >> calls.log\n"
           "echo >> calls.log\n" +
           body;
}

struct SovelkRun : ::testing::Test {
    test_support::ScratchDir scratch{"sovelk"};
    const fs::path& dir = scratch.path();

    void SetUp() override {
        fs::create_directories(dir / "bin");
        fs::copy_file(fs::path(BOX_BIN) / "SOVELK", dir / "bin/SOVELK");
        write_file("MODELING.PRM", "MOD=models/\r\nDFLMOD=QURN1\r\n");
        write_file("R123.INP", "run input\r\n");
        pimar();
    }

    // The lumping program: keeps what it was given to see (TMP.PRM, MODDOC.IN),
    // writes the model input and, unless `status` is empty, the status line.
    void lumper(const std::string& status, const std::string& name = "FENDRIL") {
        std::string body = "cp TMP.PRM seen.PRM; cp MODDOC.IN seen.IN; : > \"$2\"\n";
        if (!status.empty()) body += "printf '%s\\r\\n' '" + status + "' > STATUS.TMP\n";
        script(dir / "bin" / name, logged(name, body));
    }
    // A box-model build in models/: writes its listing, adds one to CALC.PRM
    // when it stores, and leaves `status` (none when empty).
    void build(const std::string& name, const std::string& status, bool stores = true,
               const fs::path& where = "models") {
        std::string body = ": > \"$1.OUT\"\n";
        if (stores)
            body += "n=$(tr -d ' \\r' < CALC.PRM 2>/dev/null); n=$(( ${n:-0} + 1 ))\n"
                    "printf ' %4d\\r\\n' \"$n\" > CALC.PRM\n";
        if (!status.empty()) body += "printf '%s\\r\\n' '" + status + "' > STATUS.TMP\n";
        script(dir / where / name, logged(name, body));
    }
    void pimar() { script(dir / "bin/PIMAR", logged("PIMAR", "")); }

    int sovelk(std::vector<std::string> words) {
        words.insert(words.begin(), (dir / "bin/SOVELK").string());
        return platform::run_child(words, {"/dev/null", "out.txt", "err.txt"});
    }
    static std::string out() { return read_file("out.txt"); }
    static std::string err() { return read_file("err.txt"); }
    static std::string calls() { return read_file("calls.log"); }
    static bool exists(const fs::path& p) { return fs::exists(p); }
};

}  // namespace rundriver
