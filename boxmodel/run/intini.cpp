/*
 * Prepares a run from its command line: splits the words, makes the named model input the current
 * input, opens the listing and fills the directory names from the parameter files. The order
 * matters, as the input name gives both file names, and the input is looked for before the listing
 * is opened, so a mistyped name creates no listing. Missing files end the program with a message
 * on the console.
 */
#include "boxmodel/run/intini.h"

#include <array>
#include <string>

#include "platform/config.h"
#include "platform/free_format.h"
#include "platform/stop.h"

namespace boxmodel {

namespace {

// The command tail split at "," and blanks into at most four words.
void command_words(BoxState& s) {
    textinput::InputLine& in = s.io.input;
    textinput::FieldTable& f = s.io.fields;
    in.LINE = s.driver.command_tail;
    textinput::PARSE0(f, 4, in.LINE.view(), 80);
    int16_t l = 0;
    // The input name passes through eight characters, so a longer one cannot arrive whole.
    platform::FixedString<8> word8;
    s.files.INTNAM.clear();
    textinput::PARSE1(f, 1, word8, l, 8, in.LINE.view());
    s.files.INTNAM = word8.view();
    textinput::PARSE1(f, 2, s.names.PRMARG, l, 8, in.LINE.view());
    textinput::PARSE1(f, 3, s.names.CMDW3, l, 16, in.LINE.view());
    textinput::PARSE1(f, 4, s.names.CMDW4, l, 16, in.LINE.view());
}

[[noreturn]] void missing_file(BoxState& s, std::string_view base, std::string_view tail, int status) {
    platform::FreeFormat line(*s.io.console, true);
    line << "File = " << base << tail;
    line.end();
    // The stop text is empty because the message is already on the console.
    platform::stop("", status);
}

// A key file's lines into the file-name block; later lines win.
void take_keys(BoxState& s, std::array<platform::ConfigKey, 6>& keys) {
    FileNameBlock& f = s.files;
    // The order must match the first five entries of keys in INTINI, which are paired with these
    // by position; the sixth is taken separately.
    platform::FixedString<40>* dirs[] = {&f.MODDIR, &f.SDRDIR, &f.CALDIR, &f.LOGDIR, &f.TMPDIR};
    for (int k = 0; k < 5; ++k)
        if (keys[k].found) *dirs[k] = keys[k].value;
    if (keys[5].found) f.MAXCALF = keys[5].value;
}

}  // namespace

void INTINI(BoxState& s) {
    textinput::InputLine& in = s.io.input;
    textinput::INITIN(in, 3);
    command_words(s);
    if (s.files.INTNAM.blank()) {
        platform::FreeFormat line(*s.io.console, true);
        line << "Use: " << s.files.PRGNAM.trimmed() << " intfilename [prmfilename]";
        line.end();
        platform::stop("", 1);
    }

    const std::string intnam(s.files.INTNAM.trimmed());
    in.LINE = intnam + ".INT";
    textinput::FILEIN(in, *s.io.console);
    if (in.INSTAT == 1) missing_file(s, intnam, ".INT does not exist.", 1);

    s.io.listing_file.open(intnam + ".OUT", platform::FileStatus::unknown);
    s.io.listing = &s.io.listing_file;

    // A key given in neither file leaves its name blank. For TMPDIR, delete_scratch_files later
    // puts the current directory in place of a blank.
    s.files.MODDIR.clear();
    s.files.SDRDIR.clear();
    s.files.CALDIR.clear();
    s.files.LOGDIR.clear();
    s.files.TMPDIR.clear();
    s.files.MAXCALF.clear();
    in.WORD16.clear();
    in.LINE.clear();

    std::array<platform::ConfigKey, 6> keys{{{"MOD=", 40}, {"SDR=", 40}, {"CAL=", 40}, {"LOG=", 40}, {"TMP=", 40},
                                             {"MAXCAL=", 80}}};
    platform::read_config("MODELING.PRM", keys, platform::MissingConfig::create_empty);
    take_keys(s, keys);
    if (!s.names.PRMARG.blank()) {
        const std::string prm(s.names.PRMARG.trimmed());
        // Only keys of the second file may now count as found. If it gives just CAL=, the
        // calculation directory changes and TMPDIR keeps its value from MODELING.PRM.
        for (auto& k : keys) k.found = false;
        if (!platform::read_config(prm + ".PRM", keys)) missing_file(s, prm, ".PRM does not exist.", 2);
        take_keys(s, keys);
    }

    s.solver.ILLIN = 0;
    s.solver.NTREP = 0;
}

}  // namespace boxmodel
