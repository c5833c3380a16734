#pragma once
// The line reader: the input's first text is the main input, the texts after it
// the files INC1.INT to INC4.INT (and inc5.int, found through the case rule),
// which the main input can take in with "@" lines; "@#" commands and "@="
// prefixes come through as written. Read once as a file-only input and once as
// typed at the keyboard.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/console.h"
#include "textinput/fields.h"
#include "textinput/linereader.h"

namespace fuzz {

namespace line_reader_entry {

// More lines than any input of this size can hold means the reader went round in a circle.
constexpr int kMaxLines = 200000;

inline void read_all(textinput::InputLine& in, platform::Console& con) {
    textinput::FieldTable fields;
    for (int n = 0;; ++n) {
        if (n > kMaxLines) fault("the line reader does not come to an end");
        textinput::INBUF(in, con, "INPUT: ", 7);
        if (in.INSTAT == 2) return;
        if (in.INSTAT != 0) fault("INBUF delivered neither a line nor the end");
        if (in.LINLEN < 0 || in.LINLEN > textinput::line_length) fault("LINLEN outside LINE");
        const std::string_view line = in.LINE.view().substr(0, static_cast<std::size_t>(in.LINLEN));
        // A prefix definition ("@@=key value" reaches the caller as "@=key value").
        if (line.size() > 1 && line[0] == '@') textinput::ADDPRE(in, con, fields, line, in.LINLEN);
    }
}

}  // namespace line_reader_entry

inline void fuzz_line_reader(Context& ctx, std::string_view data) {
    ctx.dir.clear();
    const auto parts = split_parts(data, 6);
    static constexpr const char* kNames[] = {"MAIN.INT", "INC1.INT", "INC2.INT", "INC3.INT", "INC4.INT", "inc5.int"};
    for (std::size_t i = 0; i < parts.size(); ++i) ctx.dir.write(kNames[i], parts[i]);
    const InDirectory here(ctx.dir);
    const int16_t nest = data.empty() ? 3 : static_cast<int16_t>(static_cast<unsigned char>(data[0]) % 7) - 1;

    {
        std::istringstream keyboard;
        std::ostringstream out, err;
        platform::Console con(out, keyboard, err);
        auto in = std::make_unique<textinput::InputLine>();
        textinput::INITIN(*in, nest);
        in->ECHO = data.size() % 2 == 1;
        in->LINE = "MAIN.INT";
        ends_normally([&] {
            textinput::FILEIN(*in, con);
            if (in->INSTAT == 0) line_reader_entry::read_all(*in, con);
        });
        textinput::INITIN(*in, 0);
    }
    {
        std::istringstream keyboard{std::string(parts[0])};
        std::ostringstream out, err;
        platform::Console con(out, keyboard, err);
        auto in = std::make_unique<textinput::InputLine>();
        textinput::INITIN(*in, nest);
        ends_normally([&] { line_reader_entry::read_all(*in, con); });
        textinput::INITIN(*in, 0);
    }
}

}  // namespace fuzz
