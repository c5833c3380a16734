#include "boxmodel/run/run_loop.h"

#include <utility>

#include "boxmodel/run/intend.h"
#include "boxmodel/run/modl.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/run_steps.h"
#include "boxmodel/run/storec.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/helpers_time.h"

namespace boxmodel {

namespace {

enum class PassEnd { end_of_run, next_section, next_pass };

// Input lines the reader refused as too long are input errors of the part
// of the input that held them.
int refused_lines(BoxState& s) { return std::exchange(s.io.input.bad_lines, 0); }

// One integration, timed.
void integrate(BoxState& s, RunSteps& steps) {
    const float start = textinput::SECNDS(*s.io.clock, 0.0f);
    s.run.TCALC = start;
    steps.INT(s);
    s.run.TCALC = textinput::SECNDS(*s.io.clock, start);
    s.driver.integration_seconds += s.run.TCALC;
    ++s.driver.calculations;
    // A failure stays reported even when a later calculation succeeds. In a
    // fit a failed pass is part of the search (its points get no weight), so
    // only the end of the run decides there.
    if (s.run.LABORT && !s.run.LOPT) s.driver.any_abort = true;
}

void close_stored_files(BoxState& s) {
    static const platform::Layout kStored("(/,' CALC NO.',I5,' STORED.')");
    platform::write(*s.io.listing, kStored, s.run.CALCNO);
    close_calc_files(s);
}

// The calculation blocks up to the end of a pass over the section.
void calculations(BoxState& s, RunSteps& steps) {
    RunControlBlock& r = s.run;
    for (;;) {
        steps.RDCKC(s);
        r.NERR += refused_lines(s);
        r.NERRT += r.NERR;
        if (r.LNEWMOD || r.LEOF) return;
        if (r.LSTOPERR && r.NERR != 0) return;
        if (r.LSTORE) steps.STOREC(s);
        if (r.LRDVCO) {
            r.NERR = 0;
            steps.RDVCO(s);
            r.NERRT += r.NERR;
            r.LRDVCO = false;
            if (r.LSTOPERR && r.NERR != 0) return;
        }
        steps.INTPRP(s);
        integrate(s, steps);
        if (r.LSTORE) close_stored_files(s);
        r.NERR = 0;
    }
}

PassEnd end_of_pass(BoxState& s, RunSteps& steps) {
    RunControlBlock& r = s.run;
    if (r.LEOF) return PassEnd::end_of_run;
    if (r.LSTOPERR && r.NERRT != 0) return PassEnd::end_of_run;
    if (!r.LOPT) return PassEnd::next_section;
    steps.INTOPT(s);
    if (s.fit.INDOPT != OPT_FINISHED) {
        r.NERR = 0;
        return PassEnd::next_pass;
    }
    steps.PLOT(s);
    return PassEnd::end_of_run;
}

void sections(BoxState& s, RunSteps& steps) {
    RunControlBlock& r = s.run;
    for (;;) {
        r.NERR = 0;
        // The pieces of the previous section's varying coefficients end with it.
        drop_varying_coefficients(s);
        MODL(s);
        if (r.LEOF) return;  // lines refused here count at the end of the run
        r.NERR += refused_lines(s);
        r.LNEWMOD = false;
        if (r.LOPT) {
            steps.OPTINI(s);
            if (r.LABORT) return;
        }
        PassEnd next;
        do {
            calculations(s, steps);
            next = end_of_pass(s, steps);
        } while (next == PassEnd::next_pass);
        if (next == PassEnd::end_of_run) return;
    }
}

void write_final_coefficients(BoxState& s) {
    static const platform::Layout kCoef("(A8,1P,G13.4)");
    platform::TextFile& f = s.io.scratch9;
    f.open("VARYCO.TMP", platform::FileStatus::unknown);
    for (int i = 1; i <= s.model.NCO; ++i) platform::write(f, kCoef, s.names.CONAM(i), s.model.COEF(i));
    f.close(platform::Disposition::keep);
    platform::FreeFormat line(*s.io.console, true);
    line << "File = VARYCO.TMP written with v.coef" << " values.";
    line.end();
}

}  // namespace

float run_seconds(BoxState& s) { return textinput::SECNDS(*s.io.clock, s.driver.clock_at_start); }

void run_model_input(BoxState& s) {
    RunControlBlock& r = s.run;
    r.LEOF = false;
    r.LABORT = false;
    s.driver.calculations = 0;
    r.NERRT = 0;
    sections(s, *s.driver.steps);
    // An input cut short by a failed or too deeply nested include is an input error.
    if (s.io.input.IU < 0) ++r.NERRT;
    r.NERRT += refused_lines(s);
    end_of_run(s);
}

void end_of_run(BoxState& s) {
    static const platform::Layout kErrors("(' INTMAIN: ',I3,' INPUT ERRORS OCCURRED')");
    static const platform::Layout kListingSummary("(' INT ',A9,':',I4,' CALCS.  INT, TOT TIMES =',F7.2,',',F7.2)");
    static const platform::Layout kConsole("('+INT ',A,':',I4,' Calcs.  T(int)=',F7.2,', T(tot)=',F7.2,' min.')");
    static const platform::Layout kConsoleLast(
        "('+INT ',A,':',I4,' Calcs.  Last #',I4,'.  T(int)=',F7.2,', T(tot)=',F7.2,' min.')");
    static const platform::Layout kIterations("(' ',I3,' ITERATIONS IN OPTIMIZATION.')");
    RunControlBlock& r = s.run;
    platform::Console& con = *s.io.console;
    if (r.NERRT > 0) {
        platform::write(con, kErrors, r.NERRT);
        platform::FreeFormat line(con, true);
        line << "CALCULATION ABORTED";
        line.end();
    }
    const float run_minutes = run_seconds(s) / 60.0f;
    const float int_minutes = static_cast<float>(s.driver.integration_seconds / 60.0);
    const int n = s.driver.calculations;
    platform::write(*s.io.listing, kListingSummary, s.files.INTNAM, n, int_minutes, run_minutes);
    if (!r.SHOWT) {
        if (r.CALCNO == 0)
            platform::write(con, kConsole, s.files.INTNAM.trimmed(), n, int_minutes, run_minutes);
        else
            platform::write(con, kConsoleLast, s.files.INTNAM.trimmed(), n, r.CALCNO, int_minutes, run_minutes);
    }
    if (r.LOPT) platform::write(con, kIterations, s.fit.ITER);
    INTEND(s);
    if (r.WRITCO) write_final_coefficients(s);
}

}  // namespace boxmodel
