#pragma once
// Runs a program with these words in the current directory, with no keyboard;
// its console and error output land in "console.txt" and "errors.txt". The
// exit status.
#include <string>
#include <vector>

#include "platform/process.h"

namespace test_support {

inline int run_program(const std::string& path, const std::vector<std::string>& words) {
    std::vector<std::string> args{path};
    args.insert(args.end(), words.begin(), words.end());
    platform::ChildStreams streams;
    streams.input = "/dev/null";
    streams.output = "console.txt";
    streams.error = "errors.txt";
    return platform::run_child(args, streams);
}

}  // namespace test_support
