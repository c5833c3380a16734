// The input lines of the run input file, each handled by the first command
// that matches it; other lines are copied to the model input file.
#include <string>

#include "FENDRIL/lump_ends.h"
#include "FENDRIL/lump_main_steps.h"
#include "FENDRIL/rate_expression.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"

namespace lumping::main_steps {

namespace {

constexpr std::size_t kValueWidth = 40;

// Holds references alone, so whatever one command leaves for a later one (LPCNEW, the name prefix,
// the pending flags) lives in LumpProgram and outlasts the call to line().
class Dispatch {
public:
    Dispatch(LumpProgram& prog, LumpEngine& engine, SpectralCommands& spectra)
        : prog_(prog), engine_(engine), spectra_(spectra) {}

    // True when the input has ended (normally) inside a command.
    bool line() {
        const std::string_view line = prog_.in.LINE.view();
        const int L = prog_.in.LINLEN;
        if (line.starts_with("MODEL=")) {
            model_line();
        } else if (line.starts_with(".LUMPPRE")) {
            prog_.shared.GRNAME0 = line.substr(9, 4);
            // The prefix occupies columns 10 to 13, and its length is clamped to 0..4: a line of
            // 11 characters gives 2, one of 8 gives 0, one of 20 gives 4.
            prog_.shared.LPREF = static_cast<int16_t>(std::clamp(std::min(L, 13) - 9, 0, 4));
        } else if (line.starts_with(".LUMP VARYSD=")) {
            prog_.main.varysd_prefix = cut(text_from(14), kValueWidth);
        } else if (line.starts_with(".TEMP")) {
            write_line();
            // The line is copied in either case, but its value counts only while a control file is
            // still due. Once control_file() has cleared LPCNEW, a later .TEMP changes nothing in
            // the lumping until .LUMP LPC sets the flag again.
            if (prog_.shared.LPCNEW) temperature();
        } else if (line.starts_with(".INT") || line.starts_with(".SETDEF")) {
            // The INTIN lines must reach the output ahead of the first .INT or .SETDEF line, hence
            // the copy before write_line().
            if (prog_.main.intin_pending) copy_intin();
            write_line();
        } else if (line.starts_with(".LUMP  ") || line.starts_with(".LUMP TEST ")) {
            return mixture();
        } else if (line.starts_with(".EMIT ")) {
            return emission();
        } else if (line.starts_with("#VARYSD=")) {
            varied_spectrum();
        } else if (line.starts_with(".LUMP LPC")) {
            // The name starts in column 11, after one separator, so 11 is the shortest usable
            // length. The file is not opened here: LPCNEW makes the next .LUMP or .EMIT read it.
            if (L < 11) bad_command("BAD .LUMP LPC INPUT");
            prog_.main.control_file = cut(text_from(11), kValueWidth);
            prog_.shared.LPCNEW = true;
        } else if (line.starts_with("#SDADJ")) {
            // While this flag is set, .SD- and .DSD- lines go to adjust_spectrum(), which clears
            // it on success. If it is still set after the input, run() prints a warning.
            prog_.main.sdadj_pending = true;
            int16_t status = 0;
            spectra_.SDADJ1(prog_, status);
            if (status != 0) error_end();
        } else if (line.starts_with(".SD-") && prog_.main.sdadj_pending) {
            // Without a pending #SDADJ, a .SD- line fails this test and is copied unchanged by the
            // last branch.
            adjust_spectrum(line.substr(4, 156));
        } else if (line.starts_with(".DSD-")) {
            if (prog_.main.sdadj_pending) {
                adjust_spectrum(" Use Run");
            } else {
                // Drops the "D" from the command: ".DSD-ABC" has L = 8, so the six characters
                // "SD-ABC" follow the dot and ".SD-ABC" is written.
                prog_.out.put_record("." + std::string(line.substr(2, static_cast<std::size_t>(L - 2))));
            }
        } else if (!line.starts_with(".LUMP")) {
            // A line that begins with .LUMP but fits none of the forms above does not get here: it
            // is skipped without a message.
            write_line();
        }
        return false;
    }

private:
    // Columns count from 1 and the text stops at LINLEN. With ".LUMP VARYSD=AB", column 14 gives
    // "AB"; a line that ends before the column gives an empty view, where substr() could otherwise
    // throw.
    std::string_view text_from(int column) const {
        const std::string_view line = prog_.in.LINE.view().substr(0, static_cast<std::size_t>(prog_.in.LINLEN));
        return line.size() >= static_cast<std::size_t>(column) ? line.substr(static_cast<std::size_t>(column - 1))
                                                                : std::string_view();
    }

    void write_line() { prog_.out.put_record(prog_.in.LINE.view().substr(0, static_cast<std::size_t>(prog_.in.LINLEN))); }

    [[noreturn]] void bad_command(std::string_view message) {
        console_texts(prog_, {message});
        error_end();
    }

    void model_line() {
        std::string& model = prog_.main.default_model;
        // With no default yet, the first MODEL= line only supplies one and writes nothing. After
        // that the default is written in place of the line's own value: with DFLMOD=A, an input
        // line MODEL=B comes out as MODEL=A.
        if (trim_right(model).empty()) {
            model = cut(trim_right(text_from(7)), kValueWidth);
            return;
        }
        static const platform::Layout layout("('MODEL=',A)");
        platform::write(prog_.out, layout, std::string_view(model));
    }

    // Field 2 of a .TEMP line is the lumping temperature. Column 6 separates
    // the command from its value only as a blank, a TAB, "=" or ","; ".TEMP298"
    // is no value.
    void temperature() {
        // The separator is changed in a copy, so that bad_temperature() can still show the line as
        // it was read.
        platform::FixedString<160> line = prog_.in.LINE;
        const char c6 = line(6);
        if (c6 == '=' || c6 == ',' || c6 == '\t') {
            line(6) = ' ';
        } else if (c6 != ' ') {
            bad_temperature();
        }
        int16_t L = prog_.in.LINLEN;
        textinput::PARSE0(prog_.fields, 2, line.view(), L);
        bool err = false;
        float t = 0;
        // The negated comparison after this call also rejects a NaN, which "t < kMinTemperature"
        // would let through.
        textinput::PARSER(prog_.fields, 2, t, err, line.view());
        // The temperature divides and enters powers: below 1 K it has no use.
        if (err || !(t >= kMinTemperature)) bad_temperature();
        prog_.shared.TEMP = t;
    }

    [[noreturn]] void bad_temperature() {
        console_texts(prog_, {"ERROR DECODING INPUT RECORD:"});
        console_texts(prog_, {trim_right(prog_.in.LINE.view().substr(0, 72))});
        error_end();
    }

    // Copies the block that ParameterLines stored in TMP.IN, then deletes the file. The pending
    // flag is cleared even when the file does not open, so the copy is tried once per run.
    void copy_intin() {
        platform::TextFile intin;
        if (intin.try_open("TMP.IN", platform::FileStatus::existing, platform::FileAccess::read_only)) {
            std::string_view record;
            while (intin.next_record(record)) prog_.out.put_record(trim_right(record));
            intin.close(platform::Disposition::remove);
        }
        prog_.main.intin_pending = false;
    }

    // The control file, when a new one is due, read for mixtures (3) or emissions (2).
    void control_file(int16_t mode) {
        MainShared& sh = prog_.shared;
        if (!sh.LPCNEW) return;
        // Cleared before the read, so later commands reuse the tables. The mode is therefore that
        // of the first command to need the file; a .EMIT after a .LUMP does not read it again.
        sh.LPCNEW = false;
        // Zero stands for no temperature given; 300 is then used and also reported in the output.
        if (sh.TEMP == 0) sh.TEMP = 300;
        const std::string name = prog_.main.control_file + "." + std::string(engine_.LPCTYP());
        platform::TextFile control;
        if (!control.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
            console_texts(prog_, {"CAN'T OPEN ", name});
            // Keeps the output written so far, unlike the other error ends of this class.
            error_end(true);
        }
        engine_.RDLUMP(prog_, control, mode);
        static const platform::Layout layout("('! Lumping T = ',F8.2)");
        platform::write(prog_.out, layout, sh.TEMP);
    }

    bool input_ended() const { return prog_.in.INSTAT == 2; }

    // A .LUMPPRE prefix serves one block; the next block needs its own.
    void clear_prefix() {
        prog_.shared.LPREF = 0;
        prog_.shared.GRNAME0.clear();
    }

    bool mixture() {
        if (trim_right(prog_.main.control_file).empty()) {
            console_texts(prog_, {engine_.LPCTYP(), " FILE MUST BE SPECIFIED TO PROCESS .LUMP."});
            error_end();
        }
        // Columns 7 to 11 include the blank after TEST, matching the form that line() accepts.
        prog_.main.test_mixture = prog_.in.LINE.sub(7, 11) == "TEST ";
        control_file(3);
        engine_.ILMPSB(prog_, kOutputUnit, prog_.main.NGTYPE, prog_.main.no_prefix, prog_.main.test_mixture);
        if (input_ended()) {
            // A negative IU turns the end of input inside a mixture into an error end, which
            // removes the output.
            if (prog_.in.IU < 0) error_end();
            return true;
        }
        clear_prefix();
        return false;
    }

    bool emission() {
        prog_.main.emit_seen = true;
        control_file(2);
        // Read at the first .EMIT only, so a run without emissions does not need the file.
        if (prog_.main.saroad_unread) read_saroad_file();
        int16_t nrmode = 1;
        engine_.LMPEMI(prog_, kOutputUnit, prog_.profile, nrmode);
        if (input_ended() && prog_.in.IU < 0) error_end();
        // An empty profile skips the lumping and leaves the prefix in place for the next block.
        if (prog_.profile.NDMS == 0) return input_ended();
        prog_.shared.INTFMT = true;
        engine_.LMPSUB(prog_, kOutputUnit, kOutputUnit, prog_.profile);
        // Tested after LMPSUB, so a block cut short by the end of the input is still lumped when
        // IU is not negative.
        if (input_ended()) return true;
        clear_prefix();
        return false;
    }

    void read_saroad_file() {
        platform::TextFile file;
        const std::string& name = prog_.main.saroad_file;
        if (!file.try_open(name, platform::FileStatus::existing, platform::FileAccess::read_only)) {
            console_texts(prog_, {"SAROAD File = ", name, " does not exist."});
            error_end();
        }
        bool ierr = false;
        engine_.LDSAR(prog_, file, prog_.main.saroad_type, ierr);
        if (ierr) error_end();
        prog_.main.saroad_unread = false;
    }

    // Each #VARYSD= line joins its suffix to the prefix and the default model
    // name to the model directory as the parameter file gave them, so that a
    // second line does not build on the first one's names.
    void varied_spectrum() {
        const std::string_view suffix = trim_right(text_from(9));
        if (suffix.empty()) bad_command("BAD #VARYSD= INPUT");
        const MainValues& m = prog_.main;
        const std::string name = m.varysd_prefix + std::string(suffix);
        const std::string model_directory = m.model_directory + m.default_model;
        // A photolysis model from PHFMOD= takes precedence. Otherwise directory and model name are
        // joined without a separator, so the directory value must carry its own: "D/" and "M" give
        // "D/M".
        const std::string photolysis = trim_right(m.photolysis_model).empty() ? model_directory : m.photolysis_model;
        int16_t status = kOutputUnit;
        spectra_.VSDSUB(prog_, status, name, photolysis);
        // Zero means failure here, the reverse of the status from SDADJ1 and SDADJ.
        if (status == 0) bad_command("VARYSD FAILED");
    }

    // Success uses up the pending #SDADJ, so one block serves one spectrum line. A failure ends
    // the run with the flag still set.
    void adjust_spectrum(std::string_view name) {
        int16_t status = 0;
        spectra_.SDADJ(prog_, name, prog_.main.spectrum_directory, status);
        if (status != 0) error_end();
        prog_.main.sdadj_pending = false;
    }

    LumpProgram& prog_;
    LumpEngine& engine_;
    SpectralCommands& spectra_;
};

}  // namespace

void dispatch_input(LumpProgram& prog, LumpEngine& engine, SpectralCommands& spectra) {
    Dispatch dispatch(prog, engine, spectra);
    for (;;) {
        textinput::INBUF(prog.in, *prog.con, "NEXT: ", 6);
        if (prog.in.INSTAT == 2) break;
        // The input already ended inside a command, so reading on is pointless; this return also
        // bypasses the IU test below.
        if (dispatch.line()) return;
    }
    if (prog.in.IU < 0) error_end();
}

}  // namespace lumping::main_steps
