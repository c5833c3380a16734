#pragma once
// What the two buffered file classes share around opening and closing.
#include <iostream>
#include <string_view>

#include "platform/files.h"
#include "platform/stop.h"

namespace platform {

// A close from a destructor or a move assignment cannot end the program: a
// failure to write the pending output is reported on standard error instead.
template <class File>
void close_reporting_failure(File& file) noexcept {
    if (!file.is_open()) return;
    try {
        file.close();
    } catch (const ProgramStop& e) {
        std::cerr << e.message << '\n';
    }
}

// The failure of open(): named by the path the name rules gave, else by the name as given.
[[noreturn]] inline void open_failure(const FileHandle& file, std::string_view name) {
    file_failure("open", file.path().empty() ? name : file.path(), file.error_text());
}

}  // namespace platform
