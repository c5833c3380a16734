#pragma once
// The TINY build run as a program in a fresh directory: helpers for input
// files, the model file, the outputs, time stamps and snapshots of stored data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/run_program.h"
#include "tests/support/scratch_files.h"

namespace e2e {

inline std::string slurp(const std::string& path) { return test_support::read_file(path); }
inline std::vector<std::string> split_lines(const std::string& text) { return test_support::text_lines(text); }

// Lines of a text file without their line ends.
inline std::vector<std::string> file_lines(const std::string& path) { return split_lines(slurp(path)); }

// Date-and-time stamps ("MM/DD/YY (HH:MM)", also with the halves apart) and the
// run's minute counters become fixed texts, so listings compare across days.
inline bool digits_at(const std::string& t, std::size_t i, const char* shape) {
    for (std::size_t k = 0; shape[k]; ++k) {
        if (i + k >= t.size()) return false;
        const char c = t[i + k];
        if (shape[k] == '9' ? (c < '0' || c > '9') : c != shape[k]) return false;
    }
    return true;
}

inline std::string mask_stamps(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (digits_at(text, i, "99/99/99")) {
            out += "MM/DD/YY";
            i += 8;
        } else if (digits_at(text, i, "(99:99)")) {
            out += "(hh:mm)";
            i += 7;
        } else if (text.compare(i, 8, "TIMES = ") == 0) {
            out += "TIMES = t";
            i += 8;
            while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
        } else {
            out += text[i++];
        }
    }
    return out;
}

inline std::string fixture_path(const std::string& name) { return std::string(BOX_FIXTURES "/e2e/") + name; }
inline std::string fixture(const std::string& name) { return slurp(fixture_path(name)); }

// Little-endian bytes of the values of a binary record, and the escaped form.
struct Record {
    std::string bytes;
    Record& i16(std::int16_t v) {
        char b[2];
        std::memcpy(b, &v, 2);
        bytes.append(b, 2);
        return *this;
    }
    Record& r32(float v) {
        char b[4];
        std::memcpy(b, &v, 4);
        bytes.append(b, 4);
        return *this;
    }
    Record& text(const std::string& t, std::size_t width) {
        std::string padded = t.substr(0, width);
        padded.resize(width, ' ');
        bytes += padded;
        return *this;
    }
    std::string escaped() const {
        std::string out;
        for (char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            if (u == 0xFC || u == 0xFE) out += '\xFC';
            out += c;
        }
        return out + '\xFE';
    }
};

inline std::string record_file(const std::vector<Record>& records) {
    std::string out(1, '\xFC');
    for (const auto& r : records) out += r.escaped();
    return out;
}

// Runs a program of the build (see test_support::run_program). The exit status.
inline int run_built(const std::string& program, const std::vector<std::string>& words) {
    return test_support::run_program(std::string(BOX_BIN "/") + program, words);
}

inline int run_tiny(const std::vector<std::string>& words) { return run_built("TINY", words); }

class TinyRun : public ::testing::Test {
protected:
    int tiny(const std::vector<std::string>& words) { return run_tiny(words); }
    static void write_file(const std::string& name, const std::string& text) { test_support::write_file(name, text); }
    static std::string tiny_model() { return slurp(BOX_BIN "/TINY.MOD"); }
    static void model_here() { write_file("TINY.MOD", tiny_model()); }
    // The model file with one record's text replaced (the text must occur).
    static void model_edited(const std::string& from, const std::string& to) {
        std::string m = tiny_model();
        const auto at = m.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        m.replace(at, from.size(), to);
        write_file("TINY.MOD", m);
    }
    static std::string console() { return slurp("console.txt"); }
    static std::string errors() { return slurp("errors.txt"); }
    static bool exists(const std::string& name) { return std::filesystem::exists(name); }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // Every regular file of the directory tree with its bytes.
    static std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> files;
        for (const auto& e : std::filesystem::recursive_directory_iterator("."))
            if (e.is_regular_file()) files[e.path().lexically_normal().string()] = slurp(e.path().string());
        return files;
    }

    test_support::ScratchDir scratch{"e2e_run"};
};

}  // namespace e2e
