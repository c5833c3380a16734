#pragma once
// A line reader with a keyboard of given lines, a captured console and a
// temporary directory for include files.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/console.h"
#include "records_temp_dir.h"
#include "textinput/fields.h"
#include "textinput/linereader.h"

namespace textinput_test {

class LineReaderTest : public ::testing::Test {
protected:
    TempDir dir;
    std::istringstream keyboard;
    std::ostringstream out, err;
    platform::Console con{out, keyboard, err};
    textinput::InputLine in;
    textinput::FieldTable fields;

    void SetUp() override { textinput::INITIN(in, 3); }

    void type(const std::string& lines) { keyboard.str(lines); }
    std::string path(const std::string& name) const { return dir.file(name); }
    void file(const std::string& name, const std::string& text) const { dir.write_text(name, text); }

    // One INBUF call without prompt; the line delivered, or "<end>".
    std::string next(std::string_view prompt = {}, int16_t n = 0) {
        textinput::INBUF(in, con, prompt, n);
        if (in.INSTAT == 2) return "<end>";
        EXPECT_EQ(in.INSTAT, 0);
        EXPECT_EQ(in.LINLEN, in.LINE.len_trim());
        return std::string(in.LINE.trimmed());
    }
    // Every line up to the end of the input.
    std::vector<std::string> all() {
        std::vector<std::string> lines;
        for (std::string l = next(); l != "<end>"; l = next()) lines.push_back(l);
        return lines;
    }
    // The console's lines as shown (carriage control consumed).
    std::vector<std::string> console_lines() {
        con.finish();
        std::vector<std::string> lines;
        std::istringstream s(out.str());
        for (std::string l; std::getline(s, l);) lines.push_back(l);
        return lines;
    }
    void addpre(const std::string& str) { textinput::ADDPRE(in, con, fields, str, static_cast<int16_t>(str.size())); }
};

}  // namespace textinput_test
