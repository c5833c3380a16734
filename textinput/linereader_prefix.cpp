/*
 * Keeps the prefix table in the reader's state and applies it to include names. ADDPRE checks and
 * stores definitions in entries 1 to npre; apply_prefix searches them once the "@" has been
 * removed from LINE. INITIN empties the table by setting npre to 0.
 */
#include <algorithm>
#include <cstring>

#include "textinput/fields.h"
#include "textinput/linereader.h"
#include "textinput/linereader_internal.h"

namespace textinput {

namespace linereader_detail {

void apply_prefix(InputLine& in) {
    LineReaderState& r = in.reader;
    // Entries are tried in the order defined, so key "AB" defined before "ABC" hides it.
    for (int i = 1; i <= r.npre; ++i) {
        const auto kl = static_cast<std::size_t>(r.key_length(i));
        if (in.LINE.view().substr(0, kl) != r.key(i).view().substr(0, kl)) continue;
        // Only the first 80 characters of the line take part.
        const platform::FixedString<prefix_line_length> copy(in.LINE.view());
        const auto vl = static_cast<std::size_t>(r.value_length(i));
        in.LINE.clear();
        std::memcpy(in.LINE.data(), r.value(i).data(), vl);
        // The rest of the name follows the value directly: with key "D:" and value "DATA/",
        // "D:X.INP" becomes "DATA/X.INP" and LINLEN 10.
        std::memcpy(in.LINE.data() + vl, copy.data() + kl, prefix_line_length - kl);
        in.LINLEN = static_cast<int16_t>(in.LINE.len_trim());
        return;
    }
}

}  // namespace linereader_detail

using namespace linereader_detail;

void ADDPRE(InputLine& in, platform::Console& con, FieldTable& fields, std::string_view STR, int16_t L) {
    LineReaderState& r = in.reader;
    // Set first so that each refusal below returns 1; it becomes 0 only once the definition is
    // accepted.
    in.INSTAT = 1;
    if (L <= 0) {
        write_free_texts(con, {"Bad call to ADDPRE.  L=0."});
        return;
    }
    const platform::FixedString<prefix_line_length> str(STR);
    const std::string_view arg = str.view().substr(0, static_cast<std::size_t>(std::min<int>(L, prefix_line_length)));
    if (str.sub(1, 2) != "@=" || str(3) == ' ') {
        write_free_texts(con, {"Bad call to ADDPRE.  Arg = ", "\"", arg, "\""});
        return;
    }
    // Even a redefinition is refused once the table is full.
    if (r.npre >= MAXPRE) {
        write_free_texts(con, {"TOO MANY ", "\"", "@", "\"", " SUBSTITUTIONS.  ", "INCREASE MAXPRE IN NEWINBUF"});
        write_free_texts(con, {arg, " IGNORED."});
        return;
    }
    // Dropping "@=" makes the key field 1 and the value field 2.
    const std::string_view text = str.view().substr(2);
    int16_t length = static_cast<int16_t>(text.size());
    PARSE0(fields, 2, text, length);
    platform::FixedString<prefix_key_length> key;
    platform::FixedString<prefix_value_length> value;
    int16_t key_length = 0, value_length = 0;
    PARSE1(fields, 1, key, key_length, prefix_key_length, text);
    PARSE1(fields, 2, value, value_length, prefix_value_length, text);
    if (key_length == 0) {
        // "@=,..." has no key: it would match every name.
        write_free_texts(con, {"Bad call to ADDPRE.  Arg = ", "\"", arg, "\""});
        return;
    }
    in.INSTAT = 0;
    for (int i = 1; i <= r.npre; ++i) {
        // A known key gets its new value in place and so keeps its turn in the search.
        if (r.key(i) == key) {
            r.value(i) = value;
            r.value_length(i) = value_length;
            return;
        }
    }
    // Entries count from 1, so npre is raised before it serves as index; the check above keeps it
    // within MAXPRE.
    ++r.npre;
    r.key(r.npre) = key;
    r.key_length(r.npre) = key_length;
    r.value(r.npre) = value;
    r.value_length(r.npre) = value_length;
}

}  // namespace textinput
