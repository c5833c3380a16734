/*
 * Builds the messages for early ends and throws them as ProgramStop, so destructors run on the way
 * up to whoever catches it.
 */
#include "platform/stop.h"

#include <string>

#include "platform/array1.h"

namespace platform {

void stop(std::string_view message, int status) { throw ProgramStop(status, std::string(message)); }

void file_failure(std::string_view operation, std::string_view name, std::string_view reason) {
    // Gives, for example, File error: open "A.DAT": reason; without a reason the text ends at the
    // closing quote.
    std::string m = "File error: ";
    m += operation;
    m += " \"";
    m += name;
    m += "\"";
    if (!reason.empty()) {
        m += ": ";
        m += reason;
    }
    throw ProgramStop(4, m);
}

void index_fault(long index, long size) {
    throw ProgramStop(4, "Index " + std::to_string(index) + " outside table of " + std::to_string(size));
}

}  // namespace platform
