/*
 * Finds where a spectral distribution comes from and passes its lines to read_spectrum. A name in
 * SDFILE selects a file, a blank one selects the lines that follow in the model input; FileLines
 * and InputLines hide that difference. Both readers take the first line as the label themselves
 * and hand over the rest unread. Errors met before that point print a message and go through
 * spectrum_failed.
 */
#include "boxmodel/chemistry/sdread.h"

#include <string>
#include <string_view>

#include "boxmodel/chemistry/sdread_points.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "textinput/helpers_text.h"

namespace boxmodel {

namespace {

// Lines of a .SDR file, columns 1-80.
struct FileLines final : SpectrumLines {
    platform::TextFile& file;
    explicit FileLines(platform::TextFile& f) : file(f) {}
    bool next(platform::FixedString<80>& line) override {
        std::string_view r;
        if (!file.next_record(r)) return false;
        line = r;
        return true;
    }
};

// Lines that follow ".SD-" in the model input, through the line reader.
struct InputLines final : SpectrumLines {
    textinput::InputLine& in;
    platform::Console& console;
    InputLines(textinput::InputLine& i, platform::Console& c) : in(i), console(c) {}
    bool next(platform::FixedString<80>& line) override {
        // INBUF refills the shared input line, so each call overwrites the previous text and the
        // caller gets its own copy of columns 1-80.
        textinput::INBUF(in, console, "SDIST: ", 7);
        if (in.INSTAT == 2) return false;
        line = in.LINE.sub(1, 80);
        return true;
    }
};

void read_from_file(BoxState& s, PhotolysisOutput& out, textinput::InputLine& in) {
    static const platform::Layout kFile("(/,' SPECTRAL DISTRIBUTION FILE = ',A12)");
    static const platform::Layout kOpen("(/,\" CAN'T OPEN SDIST FILE.  FILENAME = '\",A12,\"'\")");
    static const platform::Layout kEmpty("(/,' THIS SDIST FILE IS EMPTY')");
    int16_t n = 0;
    // The file name is built in the input line's own buffer, which replaces the command text
    // there; the name is copied out before anything else uses the buffer.
    textinput::FILNAM(n, in.LINE, s.files.SDRDIR.view(), s.names.SDFILE.view(), ".SDR");
    const std::string name(in.LINE.sub(1, n));
    if (s.run.LECHO) platform::write(out.listing, kFile, s.names.SDFILE);
    platform::TextFile file;
    if (!file.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        platform::write(out.listing, kOpen, s.names.SDFILE);
        spectrum_failed(s);
        return;
    }
    FileLines lines(file);
    platform::FixedString<80> label;
    // The first line is the label whatever it holds, even if it looks like a comment or "#END".
    if (!lines.next(label)) {
        platform::write(out.listing, kEmpty);
        spectrum_failed(s);
        return;
    }
    read_spectrum(s, out, label, lines);
}

void read_in_line(BoxState& s, PhotolysisOutput& out, textinput::InputLine& in) {
    static const platform::Layout kNoData("(/,' NO SDIST DATA INPUT AFTER .SD- SPECIFIED')");
    InputLines lines(in, out.console);
    platform::FixedString<80> label;
    // Unlike in a file, "#END" in place of the label means that no data were given.
    if (!lines.next(label) || label.sub(1, 4) == "#END") {
        platform::write(out.listing, kNoData);
        spectrum_failed(s);
        return;
    }
    read_spectrum(s, out, label, lines);
}

}  // namespace

void SDREAD(BoxState& s, PhotolysisOutput& out, textinput::InputLine& in) {
    // Cleared first, because the readers set IERR only on failure.
    s.run.IERR = 0;
    if (s.names.SDFILE.blank())
        read_in_line(s, out, in);
    else
        read_from_file(s, out, in);
}

}  // namespace boxmodel
