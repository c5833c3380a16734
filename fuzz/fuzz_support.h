#pragma once
// What every fuzz entry shares: running a reader so that its valid endings
// (a stop with a message, a file failure) pass while real faults do not, a
// private scratch directory for readers that need files, and the splitting of
// one input into several texts.
//
// Header-only so that the regression tests (normal and sanitizer builds, g++)
// replay inputs through exactly the code the fuzzers run.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stop.h"

namespace fuzz {

// A table index outside its bounds reaches the program as a stop with status 4
// in checked builds; for a fuzzer that is a fault, not an ending.
inline bool is_index_fault(const platform::ProgramStop& e) {
    return e.status == 4 && e.message.rfind("Index ", 0) == 0 &&
           e.message.find(" outside table of ") != std::string::npos;
}

[[noreturn]] inline void fault(std::string_view what) {
    std::fprintf(stderr, "fuzz fault: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// Runs `body`; a stop is a valid outcome unless it reports an index fault.
// Anything else thrown escapes and is reported by the fuzzer as a crash.
template <class Body>
bool ends_normally(Body&& body) {
    try {
        body();
    } catch (const platform::ProgramStop& e) {
        if (is_index_fault(e)) fault(e.message);
        return false;
    }
    return true;
}

// One scratch directory per process, emptied for every input so that no run
// sees files of the one before.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "box-fuzz-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) fault("cannot create a scratch directory");
        root_ = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    void clear() const {
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(root_, ec)) std::filesystem::remove_all(e.path(), ec);
    }
    // The directory with a trailing "/", as the programs' directory prefixes are written.
    std::string prefix() const { return root_.string() + "/"; }
    std::string path(std::string_view leaf) const { return prefix() + std::string(leaf); }
    void write(std::string_view leaf, std::string_view text) const {
        std::ofstream f(path(leaf), std::ios::binary | std::ios::trunc);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }

private:
    std::filesystem::path root_;
};

// The current directory moved into `dir` for one reader call and back after it,
// for inputs that name their files relative to where the program runs.
class InDirectory {
public:
    explicit InDirectory(const ScratchDir& dir) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir.prefix());
    }
    ~InDirectory() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

private:
    std::filesystem::path old_;
};

// What an entry may use besides its input: the scratch directory and the
// model file of the TINY test mechanism (for readers that need a loaded model).
struct Context {
    ScratchDir dir;
    std::string tiny_model;  // path of TINY.MOD
};

// Texts of one input, separated by lines holding only "%%": the first text is
// the main input, the others files it may name. At most `max_parts` texts; the
// last one keeps the rest.
inline std::vector<std::string_view> split_parts(std::string_view data, std::size_t max_parts) {
    static constexpr std::string_view kMark = "\n%%\n";
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < max_parts) {
        const std::size_t at = data.find(kMark);
        if (at == std::string_view::npos) break;
        parts.push_back(data.substr(0, at + 1));
        data.remove_prefix(at + kMark.size());
    }
    parts.push_back(data);
    return parts;
}

// The first line of a text (without its line end) and the rest after it.
inline std::string_view first_line(std::string_view data, std::string_view& rest) {
    const std::size_t nl = data.find('\n');
    if (nl == std::string_view::npos) {
        rest = {};
        return data;
    }
    rest = data.substr(nl + 1);
    std::string_view line = data.substr(0, nl);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

}  // namespace fuzz
