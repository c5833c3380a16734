#pragma once
// A program ends early by throwing ProgramStop; the program's main catches it,
// writes the message to standard error and exits with the status.
#include <exception>
#include <string>
#include <string_view>

namespace platform {

struct ProgramStop : std::exception {
    ProgramStop(int st, std::string msg) : status(st), message(std::move(msg)) {}
    const char* what() const noexcept override { return message.c_str(); }
    int status;
    std::string message;
};

// A stop with a message: the programs' "STOP 'text'" (status 0 unless given).
[[noreturn]] void stop(std::string_view message, int status = 0);

// A failure of a file service that the caller does not handle: status 4.
[[noreturn]] void file_failure(std::string_view operation, std::string_view name, std::string_view reason = {});

}  // namespace platform
