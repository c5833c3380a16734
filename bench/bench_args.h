#pragma once
// Options of the benchmark programs beyond Google Benchmark's own.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace bench {

// `--csv=<file>` (taken out of argv), else <name>.csv next to the program.
inline std::string csv_path(int& argc, char** argv, const char* name) {
    std::string path;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--csv=", 6) == 0)
            path = argv[i] + 6;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    if (!path.empty()) return path;
    char exe[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string dir = n > 0 ? std::string(exe, static_cast<std::size_t>(n)) : std::string(".");
    const std::size_t slash = dir.rfind('/');
    dir = slash == std::string::npos ? std::string(".") : dir.substr(0, slash);
    return dir + "/" + name + ".csv";
}

}  // namespace bench
