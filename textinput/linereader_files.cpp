/*
 * Sets where the reader takes its input from: INITIN goes back to the keyboard, FILEIN goes over
 * to a file on number 1. Both close what was open before, and IU carries the result to the reading
 * calls.
 */
#include <algorithm>

#include "platform/format_writer.h"
#include "textinput/linereader.h"
#include "textinput/linereader_internal.h"

namespace textinput {

namespace linereader_detail {

void write_closed(platform::Console& con, int unit) {
    static const platform::Layout closed("(' ',11X,'UNIT =',I2,' CLOSED.',/,' ')");
    platform::write(con, closed, static_cast<int16_t>(unit));
}

void close_input_files(InputLine& in, platform::Console& con, int upto, bool messages) {
    // An upto of 0 closes nothing, and the cap keeps the index inside the file table.
    for (int unit = 1; unit <= std::min(upto, max_input_files); ++unit) {
        if (messages && in.ECHO) write_closed(con, unit);
        in.reader.files(unit).close(platform::Disposition::keep);
    }
}

}  // namespace linereader_detail

using namespace linereader_detail;

void INITIN(InputLine& in, int16_t NEST) {
    in.MAXNST = static_cast<int16_t>(std::clamp<int>(NEST, 0, max_input_files));
    in.ECHO = false;
    in.FONLY = false;
    in.reader.npre = 0;
    in.reader.input_over = false;
    // Closes by number and not up to IU, which may be 5 or -1 here.
    for (int unit = 1; unit <= max_input_files; ++unit) in.reader.files(unit).close(platform::Disposition::keep);
    in.IU = keyboard_unit;
}

void FILEIN(InputLine& in, platform::Console& con) {
    in.INSTAT = 0;
    // Must come before IU is set to 1, since IU tells how many files are open.
    if (files_open(in)) close_input_files(in, con, in.IU, true);
    in.IU = 1;
    in.FONLY = true;
    in.reader.input_over = false;
    in.reader.line_number(1) = 0;
    if (!in.reader.files(1).try_open(in.LINE.trimmed(), platform::FileStatus::existing,
                                     platform::FileAccess::read_only)) {
        // No file is open: the input is over until the caller starts another.
        in.INSTAT = 1;
        // INBUF and read_value_record both test IU, so -1 stops them before any read.
        in.IU = -1;
        return;
    }
    if (in.ECHO) {
        static const platform::Layout given("(' ---------- INPUT FROM FILE GIVEN AT CALL TO FILEIN',' ----------')");
        platform::write(con, given);
    }
}

}  // namespace textinput
