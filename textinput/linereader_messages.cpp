/*
 * Passes the texts in order to one free-format writer and ends the line after the last.
 */
#include "platform/free_format.h"
#include "textinput/linereader_internal.h"

namespace textinput::linereader_detail {

void write_free_texts(platform::Console& con, std::initializer_list<std::string_view> texts) {
    platform::FreeFormat ff(con, true);
    for (const auto t : texts) ff << t;
    ff.end();
}

}  // namespace textinput::linereader_detail
