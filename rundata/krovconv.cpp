/*
 * Converts one run file between the KRV, KRO and IMG forms as a six-letter code asks. KROVCONV
 * checks the code, takes the directories from MODELING.PRM, opens a comment file, reads the run
 * into a RUNSET and writes it out again in the other form. The Converter object holds what these
 * steps share, so the directories and the comment file must be ready before read_run and
 * write_run. A return of 0 means the run was written and 2 that it was not.
 */
#include "rundata/krovconv.h"

#include <cctype>
#include <memory>
#include <string>

#include "KROVSUBS/rdimg.h"
#include "KROVSUBS/rdkro.h"
#include "KROVSUBS/rdkrv.h"
#include "KROVSUBS/savkro.h"
#include "KROVSUBS/savkrv.h"
#include "platform/files.h"
#include "textinput/fields.h"

namespace rundata {

namespace {

using krovsubs::FixedString;

// The RUNSET and the open comment file pass from the reader to the writer through this one object,
// which KROVCONV keeps on the heap.
struct Converter {
    krovsubs::RUNSET rs{krovsubs::kConverter};
    textinput::FieldTable fields;
    FixedString<6> code;
    FixedString<64> run;
    // Input directories of KRV, KRO, IMG; output directories of the same.
    std::string in_dir[3], out_dir[3];
    platform::TextFile cmt;
};

// The first three values index in_dir, out_dir and kExtension, so their order must match those
// arrays. kNew and kUnknown lie past the end and must not be used as an index.
enum Form { kKrv, kKro, kImg, kNew, kUnknown };

// Matches capitals alone; the caller has to convert the code first.
Form form_of(std::string_view s) {
    if (s == "KRV") return kKrv;
    if (s == "KRO") return kKro;
    if (s == "IMG") return kImg;
    if (s == "NEW") return kNew;
    return kUnknown;
}

const char* const kExtension[] = {".KRV", ".KRO", ".IMG"};

void usage(platform::Console& con) {
    std::string first = " KROVCONV iiiooo run_name";
    // Both lines fill 39 columns before the explanation, so the two explanations stand under each
    // other.
    first.resize(39, ' ');
    std::string second(39, ' ');
    con.put_record(first + "iii=KRV/KRO/IMG FOR INPUT");
    con.put_record(second + "ooo=KRV/KRO/IMG FOR OUTPUT");
    con.put_record(" ");
    con.put_record(" Input from KRV=,KRO=,IMG=,");
    con.put_record(" Output to KRVOUT=,KROOUT=,IMGOUT=  in MODELING.PRM");
}

// The directory keys; a KRVIN= (KROIN=, IMGIN=) line makes later KRV= lines count no more.
void read_keys(Converter& cv) {
    platform::TextFile prm;
    // Without the file all directories stay empty, and the runs are looked for and written in the
    // current directory.
    if (!prm.try_open("MODELING.PRM", platform::FileStatus::existing, platform::FileAccess::read_only)) return;
    bool fixed[3] = {false, false, false};
    const char* const names[] = {"KRV", "KRO", "IMG"};
    std::string_view rec;
    while (prm.next_record(rec)) {
        const std::string line(FixedString<80>(rec).view());
        for (int f = 0; f < 3; ++f) {
            const std::string key(names[f]);
            // A value is at most 40 characters long and loses its surrounding padding.
            auto value = [&](std::size_t from) { return std::string(FixedString<40>(line.substr(from)).trimmed()); };
            if (line.compare(0, 4, key + "=") == 0) {
                if (!fixed[f]) cv.in_dir[f] = value(4);
                break;
            }
            if (line.compare(0, 6, key + "IN=") == 0) {
                cv.in_dir[f] = value(6);
                fixed[f] = true;
                break;
            }
            if (line.compare(0, 7, key + "OUT=") == 0) {
                cv.out_dir[f] = value(7);
                break;
            }
        }
    }
}

std::string path_of(const std::string& dir, const FixedString<64>& run, Form f) {
    return dir + std::string(run.trimmed()) + kExtension[f];
}

// Reads the run; false when it was not read (the reason printed).
bool read_run(Converter& cv, platform::Console& con, Form in, const std::string& path) {
    int16_t ierr = 0;
    if (in == kKrv) {
        textinput::RecordFile f;
        if (!f.try_open(path, platform::FileStatus::existing, platform::FileAccess::read_only)) {
            // The open can fail on a file that is there but has another structure, so existence is
            // checked to pick the right message.
            if (platform::file_exists(path)) {
                con.put_record(" File = " + path + " is not a binary run file.");
                return false;
            }
            con.put_record(" File = " + path + " does not exist.");
            return false;
        }
        krovsubs::RDKRV(cv.rs, f, cv.cmt, con, ierr);
        return ierr == 0;
    }
    platform::TextFile f;
    if (!f.try_open(path, platform::FileStatus::existing, platform::FileAccess::read_only)) {
        con.put_record(" File = " + path + " does not exist.");
        return false;
    }
    // Refused after the open, so a missing file is reported as missing first.
    if (in == kNew) {
        con.put_record(" NEW format not supported.");
        return false;
    }
    // IMG is what remains for the else branch, since KRV and NEW have returned already.
    if (in == kKro)
        krovsubs::RDKRO(cv.rs, f, cv.cmt, con, cv.run.view(), ierr);
    else
        krovsubs::RDIMG(cv.rs, f, cv.cmt, con, ierr);
    return ierr == 0;
}

// Writes the run into a scratch name beside the target and renames it over
// the target only when complete, so that an old file (also the input of a
// conversion into the same form) is never left half written.
bool write_run(Converter& cv, platform::Console& con, platform::Clock& clock, Form out, const std::string& path) {
    // For CASE1.KRO the scratch name is CASE1.KRO$. Lying in the target's directory, it can be
    // renamed without a copy between drives.
    const std::string temp = path + "$";
    bool complete = true;
    if (out == kKrv) {
        textinput::RecordFile f;
        // A leftover from an earlier run has to go first, because the scratch file is opened as a
        // new file.
        platform::remove_file(temp);
        f.open(temp, platform::FileStatus::new_file);
        krovsubs::SAVKRV(cv.rs, f, cv.cmt, con, clock);
    } else {
        // This branch stands for KRO, as KROVCONV turns the other output forms away before the
        // call.
        platform::TextFile f;
        platform::remove_file(temp);
        f.open(temp, platform::FileStatus::new_file);
        complete = krovsubs::SAVKRO(cv.rs, f, cv.cmt, con, cv.run.view());
        f.close();
    }
    platform::rename_file(temp, path);
    return complete;
}

}  // namespace

int KROVCONV(platform::Console& console, platform::Clock& clock, std::string_view command_tail) {
    auto cv = std::make_unique<Converter>();
    const std::string tail(command_tail);
    textinput::PARSE0(cv->fields, 2, tail, static_cast<int>(tail.size()));
    int16_t len = 0;
    textinput::PARSE1(cv->fields, 1, cv->code, len, 6, tail);
    // The length comes from the field itself, because cv->code holds no more than 6 characters and
    // would hide that a longer code was typed.
    const int code_length = static_cast<int>(textinput::field_text(cv->fields, 1, tail).size());
    textinput::PARSE1(cv->fields, 2, cv->run, len, 64, tail);
    if (code_length != 6 || cv->run.blank()) {
        usage(console);
        return 2;
    }
    read_keys(*cv);
    std::string code(cv->code.view());
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // "krvkro" reads KRV and writes KRO.
    const Form in = form_of(code.substr(0, 3));
    const Form out = form_of(code.substr(3, 3));
    // The output form is tested first, so if both halves are unknown the message names the output
    // half.
    if (out == kUnknown) {
        console.put_record(" Unrecognized KROVPRO data set type = " + code.substr(3, 3));
        return 2;
    }
    if (in == kUnknown) {
        console.put_record(" Unrecognized KROVPRO data set type = " + code.substr(0, 3));
        return 2;
    }
    cv->rs.LCMT1R = true;
    cv->rs.CMTFIL = std::string(cv->run.trimmed()) + ".CMT";
    cv->rs.LNOCMT = false;
    // An existing comment file of the run is kept by writing to TMP.CMT instead, and it is that
    // scratch file which gets emptied.
    if (platform::file_exists(cv->rs.CMTFIL.trimmed())) cv->rs.CMTFIL = "TMP.CMT";
    // Emptied on opening: a run without comments never gets an earlier run's.
    const std::string cmtfil(cv->rs.CMTFIL.trimmed());
    platform::remove_file(cmtfil);
    cv->cmt.open(cmtfil, platform::FileStatus::unknown);
    // NEW has no directory or extension of its own and borrows those of KRO; passing kNew on would
    // index past the arrays.
    const std::string in_path = path_of(cv->in_dir[in == kNew ? kKro : in], cv->run, in == kNew ? kKro : in);
    if (!read_run(*cv, console, in, in_path)) return 2;
    console.put_record(" File = " + in_path + " read.");
    cv->rs.LCHNGD = false;
    // An unsupported output form is refused only after the input has been read, so KRVIMG still
    // reports a successful read. The return also keeps kNew from indexing out_dir, which has three
    // elements.
    if (out == kImg || out == kNew) {
        console.put_record(std::string(" ") + (out == kImg ? "IMG" : "NEW") + " format not supported.");
        return 2;
    }
    // If the form and the directory are the same for input and output, this is the path of the
    // input file itself.
    const std::string out_path = path_of(cv->out_dir[out], cv->run, out);
    const bool complete = write_run(*cv, console, clock, out, out_path);
    if (!complete) return 2;
    console.put_record(" File = " + out_path + " written.");
    return 0;
}

}  // namespace rundata
