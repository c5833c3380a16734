#pragma once
// The routines of the other parts of the box model that the run loop calls:
// the calculation input reader, storage set-up, time-varying coefficients,
// index legend, integration and the fitting steps. The run loop and INTEND
// reach them through s.driver.steps, so that tests can run the loop with
// doubles; the build's main installs the real ones.
#include "platform/records.h"

namespace boxmodel {

struct BoxState;

struct RunSteps {
    virtual void RDCKC(BoxState& s) = 0;   // one calculation block of the model input
    virtual void STOREC(BoxState& s) = 0;  // number the calculation and open its files
    virtual void RDVCO(BoxState& s) = 0;   // build the time-varying coefficients
    virtual void INTPRP(BoxState& s) = 0;  // index legend of the listing
    virtual void INT(BoxState& s) = 0;     // integrate the calculation
    virtual void OPTINI(BoxState& s) = 0;  // fitting run: fit definition and data
    virtual void INTOPT(BoxState& s) = 0;  // fitting run: next parameters after a pass
    virtual void PLOT(BoxState& s) = 0;    // fitting run: plot-description file
    virtual void OPTEND(BoxState& s, platform::RecordSink& status) = 0;  // fitting run: status lines

protected:
    ~RunSteps() = default;
};

}  // namespace boxmodel
