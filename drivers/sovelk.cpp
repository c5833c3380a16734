/*
 * Runs one simulation from the command line to the log entry, with SovelkState carrying the
 * options, keys, model and error text from step to step. The parameter files are merged before the
 * checks, because the checks need the keys taken from them. Lumping then chooses the model, the
 * model run gives an outcome, and only a success leads to the index entry. TMP.PRM and MODDOC.IN
 * live until the children are done, and a failure is logged last from the error text the steps
 * left behind.
 */
#include "drivers/sovelk.h"

#include <algorithm>
#include <string>

#include "drivers/run_names.h"
#include "drivers/sovelk_files.h"
#include "drivers/sovelk_state.h"
#include "drivers/sovelk_steps.h"
#include "platform/files.h"
#include "platform/names.h"
#include "textinput/fields.h"

namespace drivers {

namespace {

constexpr const char* kUsage[] = {
    "Does model simulation with specified set of model parameters in prmfil.PRM",
    "file, and loggs calculation results in .EXT file.  RunID.INP file must exist.",
    "",
    "Use:  SOVELK runid [prmfil] [mdcfile|CHECK|NOLOG] [INTFILE]",
    "",
    "- Calc No's logged in prmfil.EXT unless mdcfile or \"NOLOG\" specified.",
    "- If CHECK option specified, calc not done if runid already in prmfil.EXT.",
    "- If mdcfile given, file= mdcfile.IN copied to MODDOC.IN, and calc no.",
    "  logged in mdcfile.EXT.",
    "",
};

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The command line into the state; false when the run ends here (reported).
bool read_command_line(SovelkState& s, std::string_view tail) {
    textinput::FieldTable fields;
    const std::string line(tail);
    textinput::PARSE0(fields, 4, line, static_cast<int>(std::min<std::size_t>(line.size(), textinput::MAXSPL)));
    const auto word = [&](int k) { return std::string(textinput::field_text(fields, k, line)); };
    s.runid = word(1);
    if (s.runid.empty()) {
        for (const char* l : kUsage) s.console.put_record(*l ? " " + std::string(l) : std::string());
        return false;
    }
    // The fourth word is tested by its first six letters, so "intfile" and "INTFIL" both count,
    // while anything else there ends the run.
    if (const std::string option = word(4); !option.empty()) {
        if (!starts_with_word(option, "INTFIL")) {
            s.say("Unrecognized option = " + option);
            return false;
        }
        s.intfile = true;
    }
    // This stands before any file is touched, because the id goes into names that later steps
    // delete.
    if (const std::string fault = run_id_fault(s.runid); !fault.empty()) {
        s.say("The run id " + quoted(s.runid) + " is refused: it " + fault + ".");
        return false;
    }
    if (!word(2).empty()) s.prmfil = word(2);
    // TMP.PRM is the file being written from the parameter files.
    if (same_word(s.prmfil, "TMP")) {
        s.console.error_line("\"TMP\" cannot be used for parameter file name");
        return false;
    }
    if (s.prmfil.size() > 8) {
        s.say("The parameter file name " + quoted(s.prmfil) + " is refused: it is longer than 8 characters.");
        return false;
    }
    const std::string third = word(3);
    // MODDOC.IN is rewritten from the documentation file and deleted at the end.
    if (same_word(third, "MODDOC")) {
        s.console.error_line("\"MODDOC\" cannot be used for model documentation file name");
        return false;
    }
    // CHECK must match in full, NOLOG only at the start. Any other word is a documentation file
    // name, and a missing third word leaves mdcfile empty, which means none; the index file is
    // then named after the parameter file.
    if (same_word(third, "CHECK"))
        s.check = true;
    else if (starts_with_word(third, "NOLOG"))
        s.nolog = true;
    else
        s.mdcfile = third;
    return true;
}

// What must hold before anything is run; false when the run ends here (reported).
bool ready_to_run(SovelkState& s) {
    // The index is searched only under CHECK, and before the input file is looked for, so a
    // finished run is reported as done even if its .INP file is gone.
    if (s.check && run_in_index(s)) {
        s.say("Calc for " + s.runid + " already done.");
        return false;
    }
    const std::string input = platform::prefixed_name(s.key(SovelkKey::INP), s.runid + ".INP");
    if (!platform::file_exists(input)) {
        s.say("FILE = " + input + " DOES NOT EXIST.");
        return false;
    }
    // The default is required even though lumping names a build, because find_build and the retry
    // in run_model both fall back on it.
    if (!s.given(SovelkKey::DFLMOD)) {
        s.say("NO DEFALUT MODEL (DFLMOD= OR LMPPRM1=) SPECIFIED IN PARM FILE.");
        s.say("BAD INPUT IN " + s.prmfil + ".PRM.");
        return false;
    }
    if (!plain_build_name(s.key(SovelkKey::DFLMOD))) {
        s.say("The default model " + quoted(s.key(SovelkKey::DFLMOD)) +
              " is refused: a build name is 1-8 letters, digits or underscores.");
        s.say("BAD INPUT IN " + s.prmfil + ".PRM.");
        return false;
    }
    return true;
}

}  // namespace

int SOVELK(platform::Console& console, platform::Clock& clock, std::string_view command_tail) {
    SovelkState s(console, clock);
    if (!read_command_line(s, command_tail)) return 0;
    if (!merge_parameters(s)) return 0;
    // A false result from either call leaves no MODDOC.IN of this run behind, so only TMP.PRM has
    // to be removed here.
    if (!ready_to_run(s) || !write_model_documentation(s)) {
        platform::remove_file(kMergedParameters);
        return 0;
    }
    // Starting from failed lets a lumping failure take the same path as a model failure: clean up,
    // then log.
    ModelOutcome outcome = ModelOutcome::failed;
    if (run_lumping(s)) outcome = run_model(s);
    // The files stay in place here, since the command just shown to the user needs them.
    if (outcome == ModelOutcome::shown) return 0;
    // This must come before the removals, as the programs it starts are handed TMP as their
    // parameter file.
    if (outcome == ModelOutcome::succeeded) finish_run(s);
    platform::remove_file(kModelDocumentation);
    platform::remove_file(kMergedParameters);
    if (!s.error_text.empty()) append_error_log(s);
    return 0;
}

}  // namespace drivers
