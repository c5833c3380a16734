/*
 * Starts the child programs of a run and judges the lumping and model programs by the line they
 * leave in the status file, not by what run_child returns. That file is removed before each of
 * these starts and again after it is read, so a line always belongs to the child just run. Lumping
 * sets the model in the state, the model run may replace it with the default, and the finishing
 * step compares the calculation counter with the value taken before the last start. Steps that
 * fail set the error text, which the driver logs later.
 */
#include "drivers/sovelk_steps.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "drivers/run_names.h"
#include "drivers/sovelk_files.h"
#include "platform/files.h"
#include "platform/format_writer.h"
#include "platform/names.h"
#include "platform/process.h"
#include "platform/stop.h"

namespace drivers {

namespace {

std::string command_line(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += (line.empty() ? "" : " ") + w;
    return line;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

std::string build_name(const SovelkState& s) { return platform::prefixed_name(s.key(SovelkKey::MOD), s.model); }

// The executable of the current model, falling back to the default model
// when a named build has none. Empty with the error text set when neither exists.
std::string find_build(SovelkState& s) {
    // The fallback changes the model in the state as well as the path. run_model then sees that
    // the default is already in use and does not try it a second time.
    const std::string& dflmod = s.key(SovelkKey::DFLMOD);
    std::string path = platform::find_program(build_name(s));
    if (path.empty() && s.model != dflmod) {
        s.model = dflmod;
        path = platform::find_program(build_name(s));
    }
    if (path.empty()) {
        s.say("FILE = " + build_name(s) + ".EXE DOES NOT EXIST.");
        s.error_text = s.runid + " NO MECH FILE(S)";
    }
    return path;
}

}  // namespace

bool run_lumping(SovelkState& s) {
    // An old .INT file of this run id must not be left to pass for the output of this lumping.
    platform::remove_file(s.runid + ".INT");
    const std::string program = s.given(SovelkKey::LMPPGM) ? s.key(SovelkKey::LMPPGM) : std::string("FENDRIL");
    const std::vector<std::string> command{
        program, platform::prefixed_name(s.key(SovelkKey::INP), s.runid + ".INP"), s.runid + ".INT", "TMP"};
    remove_status_file();
    platform::run_child(s.console, command);
    const std::optional<std::string> line = status_line();
    remove_status_file();
    // No file, no line, an empty line or a blank in column 1 all count as failure; otherwise the
    // line is taken as the build name.
    if (!line || line->empty() || line->front() == ' ') {
        s.say("FENDRIL FAILED.  FENDRIL COMMAND LINE IS:");
        s.say(quoted(command_line(command)));
        s.error_text = s.runid + ":  FENDRIL FAILED";
        return false;
    }
    std::string name = *line;
    while (!name.empty() && name.back() == ' ') name.pop_back();
    // The name becomes the program to run; another name is never made of it.
    if (!plain_build_name(name)) {
        s.say("The build name " + quoted(name) + " in " + kStatusFile +
              " is refused: a build name is 1-8 letters, digits or underscores.");
        s.error_text = s.runid + " NO MECH FILE(S)";
        return false;
    }
    // The model is set only after the name has passed, so a refused one never reaches find_build.
    s.model = name;
    return true;
}

ModelOutcome run_model(SovelkState& s) {
    // The loop makes two passes at most. If lumping names M1 and the default is M0, a failed M1
    // sets the model to M0; if M0 fails too, it equals the default and the loop ends.
    for (;;) {
        const std::string program = find_build(s);
        if (program.empty()) return ModelOutcome::failed;
        // The command shown uses the plain build name, while the child below is started with the
        // path that find_program returned.
        const std::vector<std::string> shown{build_name(s), s.runid, "TMP"};
        if (s.intfile) {
            s.say("File = " + s.runid + ".INT created.");
            s.say(std::string("File = ") + kModelDocumentation + " created.");
            s.say(std::string("File = ") + kMergedParameters + " created.");
            s.say("INT command line = " + quoted(command_line(shown)));
            return ModelOutcome::shown;
        }
        platform::remove_file(s.runid + ".OUT");
        remove_status_file();
        // Read anew for each attempt, so that finish_run measures only what the last started model
        // stored.
        s.counter_before = calculation_counter(s);
        platform::run_child(s.console, {program, s.runid, "TMP"});
        const std::optional<std::string> line = status_line();
        remove_status_file();
        if (line && line->starts_with("INT OK")) return ModelOutcome::succeeded;
        s.say("INT failed using model = " + s.model);
        if (s.model == s.key(SovelkKey::DFLMOD)) {
            s.error_text = s.runid + ":  INT FAILED";
            return ModelOutcome::failed;
        }
        s.say("Trying with model = " + s.key(SovelkKey::DFLMOD));
        s.console.put_record("");
        s.model = s.key(SovelkKey::DFLMOD);
    }
}

void finish_run(SovelkState& s) {
    platform::remove_file(s.runid + ".INT");
    // A counter going from 41 to 42 logs calculation 42, and one going from none to 1 logs 1. If
    // it stays at 41, or is missing both times, nothing is logged. A counter that was readable
    // before and is not now is reported as a file failure.
    const std::optional<std::int32_t> calcno = calculation_counter(s);
    if (!calcno && s.counter_before)
        platform::file_failure("read", platform::prefixed_name(s.key(SovelkKey::CAL), "CALC.PRM"), "no calculation number");
    // An unchanged counter means the run stored nothing: an older calculation
    // is neither given channels again nor logged against this run.
    if (!calcno || calcno == s.counter_before) {
        s.say("No new calculation was stored by " + s.model + "; nothing is logged for " + s.runid + ".");
        return;
    }
    // PIMAR reads the calculation directory from the same merged parameters.
    platform::run_child(s.console, {"PIMAR", "0", "TMP"});
    // NOLOG still gets the channels added above, but skips the index entry, the post-run program
    // and the closing message.
    if (s.nolog) return;
    log_calculation(s, *calcno);
    // The post-run step is optional twice over: without the CDTSAVE= key it is passed over
    // silently, and without the program it is left out with a message. The entry is already
    // written by then, so neither case affects it.
    if (s.given(SovelkKey::CDTSAVE)) {
        if (platform::find_program("DASPOT").empty())
            s.say("DASPOT is not installed; the post-run step is left out.");
        else
            platform::run_child(s.console, {"DASPOT", "0,,DELETE,TMP"});
    }
    static const platform::Layout kLogged("(' Run ',A,', no.',I5,' logged in ',A,'.EXT.')");
    platform::write(s.console, kLogged, s.runid, *calcno, s.log_name());
}

}  // namespace drivers
