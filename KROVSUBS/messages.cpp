/*
 * Prints a run-file read error on the console and then stops the program, so control never returns
 * to the caller.
 */
#include "KROVSUBS/messages.h"

#include "platform/stop.h"

namespace krovsubs {

void read_error_stop(platform::Console& con, std::string_view message) {
    say(con, message);
    platform::stop("KROVPRO ABORTED", 2);
}

void read_error_stop(platform::Console& con, std::string_view message, int item) {
    say(con, message, item);
    platform::stop("KROVPRO ABORTED", 2);
}

}  // namespace krovsubs
