// The parameter file: <third word>.PRM when it opens, else MODELING.PRM
// (created empty when missing; the third word then names the control file).
#include <string>

#include "FENDRIL/lump_main_steps.h"
#include "platform/files.h"

namespace lumping::main_steps {

namespace {

constexpr std::size_t kLineWidth = 80;
constexpr std::size_t kValueWidth = 40;
constexpr std::size_t kMechWidth = 60;

bool starts(std::string_view line, std::string_view key) { return line.starts_with(key); }

// The caller must have matched the key already: substr() throws when the line is shorter than the
// key.
std::string value_after(std::string_view line, std::string_view key, std::size_t width) {
    return cut(trim_right(line.substr(key.size())), width);
}

// Takes the records one at a time. An open intin_ is the only sign of being inside an INTIN block,
// so finish() must follow the last record to close a block that runs to the end of the file.
class ParameterLines {
public:
    ParameterLines(LumpProgram& prog, LumpEngine& engine) : prog_(prog), lpc_key_(std::string(engine.LPCTYP()) + "=") {}

    void line(std::string_view raw) {
        const std::string_view line = trim_right(raw.substr(0, std::min(raw.size(), kLineWidth)));
        if (intin_.is_open()) {
            // A leading blank marks a line of the block, and that blank is not stored. A line of
            // blanks only is skipped without ending the block; an empty record ends it.
            if (!raw.empty() && raw.front() == ' ') {
                if (line.size() >= 2) intin_.put_record(line.substr(1));
                return;
            }
            // The line that ends the block is not lost: it goes on to be read as a key line.
            intin_.close(platform::Disposition::keep);
        }
        // A bare four-character key such as "MPR=" is ignored and leaves the earlier value, while
        // a bare "DFLMOD=" has seven characters and sets an empty one.
        if (line.size() <= 4) return;
        key_line(line);
    }

    void finish() {
        if (intin_.is_open()) intin_.close(platform::Disposition::keep);
    }

private:
    // The fixed keys include their closing "=" or ":", so "MOD=" cannot match a MODPRE= line
    // whatever the order of the tests.
    void key_line(std::string_view line) {
        MainValues& m = prog_.main;
        if (starts(line, "DFLMOD=")) {
            m.default_model = value_after(line, "DFLMOD=", kValueWidth);
        } else if (starts(line, lpc_key_)) {
            // A control file named on the command line wins over the key: with third word ABC and
            // MODELING.PRM in use, LPC=XYZ changes nothing.
            const bool from_command_line = !m.control_file.empty() && m.control_file == m.third_word;
            if (!from_command_line) m.control_file = value_after(line, lpc_key_, kValueWidth);
        } else if (starts(line, "MPR=")) {
            m.model_prefix = value_after(line, "MPR=", kValueWidth);
        } else if (starts(line, "MODPRE=")) {
            m.model_prefix = value_after(line, "MODPRE=", kValueWidth);
        } else if (starts(line, "VARYSD=")) {
            m.varysd_prefix = value_after(line, "VARYSD=", kValueWidth);
        } else if (starts(line, "MOD=")) {
            m.model_directory = value_after(line, "MOD=", kValueWidth);
        } else if (starts(line, "PHFMOD=")) {
            m.photolysis_model = value_after(line, "PHFMOD=", kValueWidth);
        } else if (starts(line, "MECH=")) {
            prog_.shared.MECHDR = value_after(line, "MECH=", kMechWidth);
        } else if (starts(line, "SDR=")) {
            m.spectrum_directory = value_after(line, "SDR=", kValueWidth);
        } else if (starts(line, "PRMCONV=")) {
            prog_.shared.PRMCNV = value_after(line, "PRMCONV=", kMechWidth);
        } else if (starts(line, "@=")) {
            textinput::ADDPRE(prog_.in, *prog_.con, prog_.fields, line, static_cast<int16_t>(line.size()));
        } else if (starts(line, "SARTYPE=")) {
            // At most four characters are taken: SARTYPE=ABCDE gives ABCD.
            m.saroad_type = line.size() > 8 ? line.substr(8, 4) : std::string_view();
        } else if (starts(line, "SARPRM=")) {
            m.saroad_file = value_after(line, "SARPRM=", kValueWidth);
        } else if (starts(line, "INTIN:") || starts(line, "INTIN=")) {
            // A second block of the same file adds to the first one's lines.
            intin_.open("TMP.IN", platform::FileStatus::unknown,
                        m.intin_pending ? platform::FileAccess::append : platform::FileAccess::read_write);
            // A block without lines leaves no line of an earlier run's file.
            if (!m.intin_pending) intin_.truncate();
            // Tells copy_intin() that TMP.IN is due, and a further INTIN block to append instead
            // of truncating.
            m.intin_pending = true;
        }
    }

    LumpProgram& prog_;
    std::string lpc_key_;
    platform::TextFile intin_;
};

}  // namespace

void read_parameter_file(LumpProgram& prog, LumpEngine& engine) {
    MainValues& m = prog.main;
    platform::TextFile file;
    bool named = false;
    if (!m.third_word.empty())
        named = file.try_open(m.third_word + ".PRM", platform::FileStatus::existing, platform::FileAccess::read_only);
    if (!named) {
        file.open("MODELING.PRM", platform::FileStatus::unknown, platform::FileAccess::read_only);
        // Must precede the reading of the lines, because key_line() compares control_file with the
        // third word. Without a third word it is left empty for the key to fill.
        m.control_file = m.third_word;
    }
    ParameterLines lines(prog, engine);
    std::string_view record;
    while (file.next_record(record)) lines.line(record);
    lines.finish();
    file.close(platform::Disposition::keep);
    // The default is filled in after the whole file is read, so a blank SARPRM= also falls back to
    // it.
    if (trim_right(m.saroad_file).empty()) m.saroad_file = "SAROAD.PRM";
    // Derived once all lines are in, since MPR= and MODPRE= set the same value and the last one
    // counts.
    m.no_prefix = trim_right(m.model_prefix).empty();
}

}  // namespace lumping::main_steps
