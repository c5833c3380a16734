/*
 * Turns a list of run names, typed names or one name from the command line into calls of RSUB,
 * loading the matching binary run data first. RKROV picks the input mode, opens the listing, then
 * loops: next_line supplies an 80-column line, process_line splits it, and read_run fills the run
 * data set and the comment scratch file. One Builder holds the state, and RsubContext lends parts
 * of it to RSUB by reference. RSUB1 has to come before the first line, because it sets the ERROK
 * choice that RSUB later obeys.
 */
#include "rundata/rkrov.h"

#include <memory>
#include <string>

#include "KROVSUBS/rdkrv.h"
#include "platform/files.h"
#include "platform/stop.h"
#include "rundata/rsub.h"
#include "textinput/fields.h"

namespace rundata {

namespace {

using krovsubs::FixedString;

enum class Mode { list, keyboard, single };

// While previous holds a name, rs and cmt hold that run, so a following line that names it with
// another side letter needs no second read.
struct Builder {
    krovsubs::RUNSET rs{krovsubs::kBuilder};
    RsubState st;
    RunLine run;
    textinput::FieldTable fields;
    platform::TextFile list, listing, cmt;
    Mode mode = Mode::keyboard;
    FixedString<40> word1, word2;
    FixedString<60> word3;
    std::string krvdir;
    std::string previous;  // the run read last (no side letter); empty: none
    int runs_read = 0;
    bool appended = false;
};

// The binary-run-file directory: the last non-blank KRV= value, at its trimmed length.
std::string krv_directory() {
    // Later KRV= lines override earlier ones, and blank values are passed over. read_run puts the
    // result straight in front of the file name, so a value has to end with its own separator.
    std::string dir;
    platform::TextFile prm;
    if (!prm.try_open("MODELING.PRM", platform::FileStatus::existing, platform::FileAccess::read_only)) return dir;
    std::string_view line;
    while (prm.next_record(line)) {
        if (line.substr(0, 4) != "KRV=") continue;
        const FixedString<40> value(line.substr(4));
        if (!value.blank()) dir = std::string(value.trimmed());
    }
    return dir;
}

// A name such as X.OUT/A loses its last two characters; X.OUT is then appended to when it exists
// and created when it does not. Without /A an old listing is deleted first. word2 keeps the final
// name for the closing message.
void open_listing(Builder& b) {
    std::string name(b.word2.trimmed());
    if (name.empty()) name = "RKROV.OUT";
    b.word2 = name;
    if (name.size() >= 2 && name.substr(name.size() - 2) == "/A") {
        name.resize(name.size() - 2);
        b.word2 = name;
        if (platform::file_exists(name)) {
            b.listing.open(name, platform::FileStatus::existing, platform::FileAccess::append);
            b.appended = true;
            return;
        }
    }
    platform::remove_file(name);
    b.listing.open(name, platform::FileStatus::unknown);
}

// The next run line; false at the end of the list or of the keyboard input.
bool next_line(Builder& b, platform::Console& con, std::string& line, bool& done_single) {
    // Keyboard input ends at an empty line or a leading blank, while a list goes on to its last
    // record, since there process_line turns a blank line into an empty listing record.
    switch (b.mode) {
        case Mode::list: {
            std::string_view rec;
            if (!b.list.next_record(rec)) return false;
            line.assign(FixedString<80>(rec).view());
            return true;
        }
        case Mode::keyboard:
            con.put_record(" RunID = ");
            if (!con.read_line(line) || line.empty() || line[0] == ' ') return false;
            line = FixedString<80>(line).str();
            return true;
        case Mode::single:
            if (done_single) return false;
            done_single = true;
            line = FixedString<80>(b.word1.view()).str();
            return true;
    }
    return false;
}

// An empty run for a "*" line: no data file.
void empty_run(krovsubs::RUNSET& rs) {
    const int32_t tzero = rs.TZERO;
    krovsubs::clear_run(rs);
    rs.TZERO = tzero;
    rs.PSTPDT = 1;
    rs.SIDES = 1;
    rs.PR = 1.0f;
    rs.SDFAC = 1.0f;
}

enum class Read { ok, skipped, abort };

// Reads the run's binary run file.
Read read_run(Builder& b, platform::Console& con, const std::string& shortname) {
    const std::string path = b.krvdir + shortname + ".KRV";
    con.put_record(" READING " + std::string(b.run.name.trimmed()));
    textinput::RecordFile f;
    if (!f.try_open(path, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        // A file that exists but does not open stops the whole program. One that is not there
        // skips a single run of a list or keyboard session, but aborts single mode.
        if (platform::file_exists(path)) {
            con.put_record(" File = " + path + " is not a binary run file: " + f.error_text());
            platform::stop("KROVPRO ABORTED", 2);
        }
        if (b.mode == Mode::single) {
            con.put_record(" File = " + std::string(b.word1.trimmed()) + " does not exist.");
            return Read::abort;
        }
        con.put_record(" File = " + path + " does not exist.");
        b.listing.put_record(std::string(b.run.name.sub(1, 8)) + ", No file.");
        return Read::skipped;
    }
    b.rs.IRUNID = 0;
    // The scratch file of the run before is removed before a new one of the same name is opened;
    // directives() later rewinds and reads it.
    if (b.cmt.is_open()) b.cmt.close(platform::Disposition::remove);
    b.cmt.open("RKROVCMT.TMP", platform::FileStatus::scratch);
    b.rs.CMTFIL = "RKROVCMT.TMP";
    b.rs.LNOCMT = false;
    int16_t ierr = 0;
    krovsubs::RDKRV(b.rs, f, b.cmt, con, ierr);
    if (ierr != 0) return Read::skipped;
    ++b.runs_read;
    b.previous = shortname;
    return Read::ok;
}

// One run line; false when the program is to abort.
bool process_line(Builder& b, platform::Console& con, const std::string& line, RsubContext& ctx) {
    if (line[0] == '!') return true;
    if (line[0] == ' ') {
        b.listing.put_record("");
        return true;
    }
    textinput::PARSE0(b.fields, 2, line, 80);
    int16_t len = 0;
    textinput::PARSE1(b.fields, 1, b.run.name, len, 64, line);
    textinput::PARSE2(b.fields, 2, b.run.rest, len, 80, line);
    if (b.run.name.sub(1, 5) == "RunID") return true;
    int16_t n = static_cast<int16_t>(b.run.name.len_trim());
    const char last = n > 0 ? b.run.name(n) : ' ';
    // The last letter picks the side, and n then shrinks by one to drop it: XY123B gives side 2,
    // length 5 and XY123 as the name of the binary file.
    b.run.side = last == 'A' || last == 'R' ? 1 : (last == 'B' ? 2 : 0);
    if (b.run.side != 0) --n;
    b.run.length = n;
    const std::string shortname(b.run.name.view().substr(0, static_cast<std::size_t>(n)));
    if (b.run.name(1) == '*') {
        empty_run(b.rs);
        b.previous.clear();
    } else if (shortname != b.previous) {
        // A run not read leaves no run to reuse.
        b.previous.clear();
        // A skipped run returns true, so the loop goes on with the next line and RSUB is not
        // called; false is kept for an abort.
        const Read r = read_run(b, con, shortname);
        if (r != Read::ok) return r != Read::abort;
    }
    int16_t ierr = 0;
    RSUB(ctx, ierr);
    con.put_record(std::string(ierr == 0 ? " Processed OK:  " : " NOT processed: ") +
                   std::string(b.run.name.trimmed()) + " " + std::string(b.run.rest.trimmed()));
    return true;
}

}  // namespace

int RKROV(platform::Console& console, platform::Clock& clock, std::string_view command_tail) {
    auto b = std::make_unique<Builder>();
    b->rs.LCMT1R = true;
    const std::string tail(command_tail);
    textinput::PARSE0(b->fields, 3, tail, static_cast<int>(tail.size()));
    int16_t len = 0;
    textinput::PARSE1(b->fields, 1, b->word1, len, 40, tail);
    textinput::PARSE1(b->fields, 2, b->word2, len, 40, tail);
    textinput::PARSE2(b->fields, 3, b->word3, len, 60, tail);
    // A first word that opens as a file is a list, even if a run has the same name; otherwise the
    // word itself is the run name.
    if (b->word1.blank() || b->word1 == "CON")
        b->mode = Mode::keyboard;
    else if (b->list.try_open(std::string(b->word1.trimmed()), platform::FileStatus::existing,
                              platform::FileAccess::read_only))
        b->mode = Mode::list;
    else
        b->mode = Mode::single;
    b->krvdir = krv_directory();
    open_listing(*b);
    RsubContext ctx{b->rs, b->cmt, b->listing, console, clock, b->run, b->st, b->fields};
    int16_t ierr = 0;
    RSUB1(ctx, b->word3.view(), ierr);
    std::string line;
    bool done_single = false;
    while (next_line(*b, console, line, done_single)) {
        if (process_line(*b, console, line, ctx)) continue;
        b->listing.close();
        console.put_record(" Aborted.");
        return 2;
    }
    if (b->list.is_open()) b->list.close();
    if (b->runs_read > 0) {
        RSUB2(ctx, ierr);
        console.put_record(b->appended ? " Appended to file = " + std::string(b->word2.trimmed())
                                       : " File = " + std::string(b->word2.trimmed()) + " created.");
    }
    b->listing.close();
    return 0;
}

}  // namespace rundata
