// ".INT" and ".INTAPND": the block's end, which readies the light, the
// time-varying coefficients and the rate constants for the integration.
#include <cstdint>

#include "boxmodel/chemistry/coef_rates.h"
#include "boxmodel/chemistry/newphk.h"
#include "boxmodel/chemistry/photolysis_spectra.h"
#include "boxmodel/run/rdckc.h"
#include "boxmodel/run/rdckc_steps.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "textinput/helpers_time.h"

namespace boxmodel::rdckc {

namespace {

void append_request(BoxState& s) {
    RunControlBlock& run = s.run;
    const std::string_view line = s.io.input.LINE.view().substr(0, 80);
    textinput::PARSE0(s.io.fields, 2, line, 80);
    // The local starts at 0 and is copied into CALCNO before err is tested, so a failed decode
    // does not keep the number of an earlier block. A failure adds nothing to NERR: the message is
    // listed and the calculation goes on without being appended.
    int16_t calcno = 0;
    bool err = false;
    textinput::PARSI2(s.io.fields, 2, calcno, 0, err, line);
    run.CALCNO = calcno;
    if (err) {
        s.io.listing->put_record(" ** .INTAPND ERROR.  CALC NO. COULDN'T BE DECODED.  CALC NOT APPENDED.");
        platform::FreeFormat ff(*s.io.listing, false);
        ff << " ** INPUT = " << line_text(s);
        ff.end();
        run.LAPPEND = false;
    } else {
        run.LAPPEND = true;
    }
}

void light_for_time_of_day(BoxState& s) {
    static const platform::Layout kSun(
        "(/,4X,'SOLAR LIGHT INTENSITY:',/,' ',17X,'LATITUDE =',F6.2,' DEG.',/,' ',17X,'DECLINATION =',F6.2,"
        "' DEG.',/,' ',17X,'SUNRISE AT',F7.1,' MIN. AFTER ','MIDNIGHT.',/,' ',17X,'MINIMUM COS(Z) =',1P,E10.2)");
    RunControlBlock& run = s.run;
    // The geometry must be set first, because the echo below prints latitude, declination, sunrise
    // and COSZMIN from the run block.
    set_solar_geometry(run);
    if (run.LECHO) platform::write(*s.io.listing, kSun, run.LAT, run.DEC, run.SUNRISE, run.COSZMIN);
    run.TLASTD = run.TODLAST = -1.6e38f;
    run.LNGT = true;
}

}  // namespace

Next end_of_block(BoxState& s, CalculationBlock& blk) {
    static const platform::Layout kTitle("(/,1X,/,' ',A)");
    static const platform::Layout kAppended("(/,' THIS CALCULATION IS PART OF A MULTI-PA','RT SET.')");
    RunControlBlock& run = s.run;
    platform::FixedString<16> stamp;
    textinput::TMARK(*s.io.clock, stamp);
    // The 16 characters of the time stamp go into title columns 65 to 80, over whatever the title
    // held there.
    for (int k = 1; k <= 16; ++k) s.names.TITLE(64 + k) = stamp(k);
    if (run.LECHO) platform::write(*s.io.listing, kTitle, s.names.TITLE.trimmed());
    // Pieces are only read forward here, and one that ends exactly at T0 is passed: with TVC = 60
    // and T0 = 60 the next record is loaded.
    if (s.model.NVC > 0) advance_pieces(s, run.T0);
    // Cleared for both commands, so a plain ".INT" does not inherit the append request of an
    // earlier block.
    run.LAPPEND = false;
    if (begins(s, ".INTAPND")) append_request(s);
    if (run.VARYHV) {
        light_for_time_of_day(s);
    } else {
        PhotolysisOutput out{*s.io.listing, *s.io.console};
        SETPHK(s, out);
    }
    refresh_temperature_at_end(s, blk);
    set_coefficient_rates(s);
    if (run.LAPPEND && run.LECHO) platform::write(*s.io.listing, kAppended);
    return Next::finished;
}

}  // namespace boxmodel::rdckc
