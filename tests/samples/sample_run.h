#pragma once
// The delivered builds run as programs on the sample inputs and on small
// chemistry checks: a fresh directory with the sample spectra, the build's
// model file beside the input, and readers for the status file, the
// comma-separated results and the rate constants printed in the listing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/process.h"
#include "tests/support/scratch_files.h"

namespace samples {

inline std::string slurp(const std::string& path) { return test_support::read_file(path); }
inline std::vector<std::string> lines_of(const std::string& path) { return test_support::text_lines(slurp(path)); }

inline std::string trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

inline bool build_exists(const std::string& build) {
    return std::filesystem::exists(std::string(BOX_BIN) + "/" + build) &&
           std::filesystem::exists(std::string(BOX_BIN) + "/" + build + ".MOD");
}

// Time series of one calculation from the comma-separated result file:
// column name -> values at the output times.
struct Series {
    std::vector<double> time;
    std::map<std::string, std::vector<double>> value;

    bool has(const std::string& name) const { return value.count(name) != 0; }
    const std::vector<double>& operator[](const std::string& name) const {
        const auto it = value.find(name);
        if (it == value.end()) throw std::runtime_error("no column " + name);
        return it->second;
    }
};

inline std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> f;
    std::stringstream in(line);
    std::string w;
    while (std::getline(in, w, ',')) f.push_back(trimmed(w));
    if (!f.empty() && f.back().empty()) f.pop_back();
    return f;
}

inline Series read_series(const std::string& path) {
    Series s;
    std::vector<std::string> names;
    for (const std::string& line : lines_of(path)) {
        const auto f = csv_fields(line);
        if (f.empty()) continue;
        if (f[0] == "Time") {
            names.assign(f.begin() + 1, f.end());
            continue;
        }
        if (names.empty() || f.size() != names.size() + 1) continue;
        s.time.push_back(std::stod(f[0]));
        for (std::size_t i = 0; i < names.size(); ++i) s.value[names[i]].push_back(std::stod(f[i + 1]));
    }
    return s;
}

// A fresh working directory holding copies of the samples; removed at the end.
class SampleDir {
public:
    SampleDir() {
        for (const auto& e : std::filesystem::directory_iterator(BOX_SAMPLES))
            if (e.is_regular_file()) std::filesystem::copy_file(e.path(), temp_.path() / e.path().filename());
    }

    std::string path(const std::string& name) const { return (temp_.path() / name).string(); }
    void write(const std::string& name, const std::string& text) const { test_support::write_file(path(name), text); }

    // Runs <build> with the given command-line words in this directory, the
    // model file taken from beside the input (the sample MODELING.PRM names
    // no MOD= directory of its own here). Returns the exit status.
    int run(const std::string& build, const std::vector<std::string>& words) const {
        std::filesystem::copy_file(std::string(BOX_BIN) + "/" + build + ".MOD", temp_.path() / (build + ".MOD"),
                                   std::filesystem::copy_options::overwrite_existing);
        std::string prm;
        for (const std::string& line : lines_of(path("MODELING.PRM")))
            prm += (line.rfind("MOD=", 0) == 0 ? std::string("MOD=") : line) + "\r\n";
        write("MODELING.PRM", prm);
        const auto here = std::filesystem::current_path();
        std::filesystem::current_path(temp_.path());
        std::vector<std::string> args{std::string(BOX_BIN) + "/" + build};
        args.insert(args.end(), words.begin(), words.end());
        platform::ChildStreams streams;
        streams.output = path("console.txt");
        streams.error = path("errors.txt");
        const int status = platform::run_child(args, streams);
        std::filesystem::current_path(here);
        return status;
    }

    std::vector<std::string> status() const { return lines_of(path("STATUS.TMP")); }

    // Rate constant printed in the listing for the reaction whose text is
    // `reaction` (ppm and minute units).
    double listed_rate_constant(const std::string& listing, const std::string& reaction) const {
        for (const std::string& line : lines_of(path(listing))) {
            if (line.size() < reaction.size() ||
                line.compare(line.size() - reaction.size(), reaction.size(), reaction) != 0)
                continue;
            // " <label> )  <K> ..." : the constant follows the closing parenthesis
            std::istringstream in(line);
            std::string label, paren, k;
            if (in >> label >> paren >> k && paren == ")") return std::stod(k);
        }
        throw std::runtime_error("reaction not listed: " + reaction);
    }

private:
    test_support::TempDir temp_{"box_samples"};
};

}  // namespace samples
