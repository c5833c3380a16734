/*
 * Puts a whole model run together: creates the state, connects it to the console, clock, mechanism
 * and calculation routines, and then reads and carries out the model input. The run loop and the
 * integrator reach the routines through two tables of virtual methods, whose objects live in the
 * same function as the state. A stop arrives as an exception, which is passed on after the scratch
 * files are deleted.
 */
#include "boxmodel/run/intmain.h"

#include <memory>

#include "boxmodel/chemistry/box_state.h"
#include "boxmodel/chemistry/int.h"
#include "boxmodel/fitting/opt.h"
#include "boxmodel/run/intend.h"
#include "boxmodel/run/intini.h"
#include "boxmodel/run/listing.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/rdvco.h"
#include "boxmodel/run/run_loop.h"
#include "boxmodel/run/run_steps.h"
#include "boxmodel/run/storec.h"
#include "platform/program.h"
#include "platform/stop.h"
#include "textinput/helpers_time.h"

namespace boxmodel {

namespace {

// The boxmodel:: in each call is needed: without it the name would find the method itself and
// recurse without end.
struct BuildSteps final : RunSteps {
    void RDCKC(BoxState& s) override { boxmodel::RDCKC(s); }
    void STOREC(BoxState& s) override { boxmodel::STOREC(s); }
    void RDVCO(BoxState& s) override { boxmodel::RDVCO(s); }
    void INTPRP(BoxState& s) override { boxmodel::INTPRP(s); }
    void INT(BoxState& s) override { boxmodel::INT(s); }
    void OPTINI(BoxState& s) override { boxmodel::OPTINI(s); }
    void INTOPT(BoxState& s) override { boxmodel::INTOPT(s); }
    void PLOT(BoxState& s) override { boxmodel::PLOT(s); }
    void OPTEND(BoxState& s, platform::RecordSink& status) override { boxmodel::OPTEND(s, status); }
};

struct BuildHooks final : IntegrationHooks {
    void PRNTC(BoxState& s) override { boxmodel::PRNTC(s); }
    void OPTSAV(BoxState& s) override { boxmodel::OPTSAV(s); }
    void OPTSV1(BoxState& s) override { boxmodel::OPTSV1(s); }
};

}  // namespace

int INTMAIN(const platform::FixedString<16>& program, const MechanismRoutines& routines, int argc, char** argv) {
    return platform::run_program(argc, argv, [&](platform::ProgramEnv& env) {
        // The blocks are large: one state on the heap for the whole run.
        auto state = std::make_unique<BoxState>();
        BoxState& s = *state;
        // The state keeps plain pointers to these two, so they must stay alive until
        // run_model_input is done.
        BuildSteps steps;
        BuildHooks hooks;
        s.files.PRGNAM = program;
        s.io.console = &env.console;
        s.io.clock = &env.clock;
        s.io.mech = &routines;
        s.io.hooks = &hooks;
        s.driver.steps = &steps;
        s.driver.command_tail = env.command_tail;
        s.driver.clock_at_start = textinput::SECNDS(env.clock, 0.0f);
        s.driver.integration_seconds = 0;
        try {
            // This comes first because the scratch names registered next are built from the
            // directories it reads.
            INTINI(s);
            register_scratch_files(s);
            run_model_input(s);
        } catch (const platform::ProgramStop&) {
            // A stop (status 0, 2 or 4) leaves no scratch file behind.
            delete_scratch_files(s);
            // Thrown again so that the stop still reaches run_program with its status.
            throw;
        }
        return 0;
    });
}

}  // namespace boxmodel
