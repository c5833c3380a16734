/*
 * Turns one run's new factor F and uncertainty U into editor command records on the sink. CPOOUT
 * looks at the second character of the run id and calls flagged for "#" or "*", ordinary for the
 * rest. Both write an id record first, then CAL or AUX records chosen by ISTAT and the sign of U,
 * and CPOOUT ends the group with an empty record. A negative U is passed through unchanged under a
 * code 700 above that of a computed uncertainty, such as 820 against 120.
 */
#include "calibration/cpoout.h"

#include <algorithm>

#include "calibration/helpers.h"
#include "platform/format_writer.h"

namespace calibration {

namespace {

// Relative uncertainty of a problem run's value line.
float relative(float U, float F, float UMIN) { return F == 0.0F ? std::max(U, UMIN) : std::max(ratio(U, F), UMIN); }

void ordinary(platform::RecordSink& out, int16_t ISTAT, const platform::FixedString<8>& SPNAME,
              const platform::FixedString<8>& RUNID, float F, float U, const platform::FixedString<4>& INST,
              float UMIN) {
    static const platform::Layout kId("(A8)");
    static const platform::Layout kCal("('CAL',1X,A8,1X,A4,1P,E10.3,',,',1P,E10.3,I4)");
    static const platform::Layout kAux("('AUX',1X,A8,1X,A4,2I5,1P,E11.3)");
    const int16_t k20 = 20;
    platform::write(out, kId, RUNID);
    if (ISTAT == -1) {
        if (U < 0.0F)
            platform::write(out, kAux, SPNAME, INST, int16_t{820}, k20, U);
        else
            platform::write(out, kAux, SPNAME, INST, int16_t{120}, k20, relative(U, F, UMIN));
    } else if (ISTAT == -2) {
        platform::write(out, kAux, SPNAME, INST, int16_t{32}, k20, F);
        if (U < 0.0F)
            platform::write(out, kAux, SPNAME, INST, int16_t{832}, k20, U);
        else
            platform::write(out, kAux, SPNAME, INST, int16_t{132}, k20, std::max(U, F * UMIN));
    } else if (U >= 0.0F) {
        // F * UMIN turns the fractional minimum into the units of F: with F = 2.0 and UMIN = 0.05,
        // a U of 0.03 is written as 0.1.
        platform::write(out, kCal, SPNAME, INST, F, std::max(U, F * UMIN), k20);
    } else {
        // The CAL record gets the minimum in place of the error value, which follows in an AUX
        // record of its own.
        platform::write(out, kCal, SPNAME, INST, F, F * UMIN, k20);
        platform::write(out, kAux, SPNAME, INST, int16_t{820}, k20, U);
    }
}

void flagged(platform::RecordSink& out, int16_t ISTAT, const platform::FixedString<8>& SPNAME,
             const platform::FixedString<8>& RUNID, float F, float U, const platform::FixedString<4>& INST,
             float UMIN) {
    static const platform::Layout kId("(A6)");
    static const platform::Layout kAux("('AUX',1X,A8,1X,A4,I5,1X,A4,1P,E11.3)");
    const bool dated = RUNID(2) == '#';
    const platform::FixedString<4> tag1 = dated ? INST : platform::FixedString<4>("0");
    const platform::FixedString<4> tag2 = dated ? platform::FixedString<4>("  20") : INST;
    // Id "1#AB1234" with ISTAT 0 gives base 30, so the factor goes out under 30 and the
    // uncertainty under 130, or 830 when U is negative.
    int16_t base = 40;
    if (RUNID(1) == '1') base = ISTAT == -2 ? 32 : 30;
    if (RUNID(1) == '2') base = ISTAT == -2 ? 40 : 31;
    // Drops the digit and mark, so "1#AB1234" is written as "AB1234".
    platform::write(out, kId, RUNID.sub(3, 8));
    auto aux = [&](int code, float value) { platform::write(out, kAux, SPNAME, tag1, int16_t(code), tag2, value); };
    if (ISTAT == -1) {
        if (U < 0.0F)
            aux(base + 800, U);
        else
            aux(base + 100, relative(U, F, UMIN));
    } else {
        aux(base, F);
        if (U < 0.0F)
            aux(base + 800, U);
        else
            aux(base + 100, std::max(U, F * UMIN));
    }
}

}  // namespace

void CPOOUT(platform::RecordSink& out, int16_t ISTAT, const platform::FixedString<8>& SPNAME,
            const platform::FixedString<8>& RUNID, float F, float U, const platform::FixedString<4>& INST, float UMIN) {
    if (RUNID(2) == '#' || RUNID(2) == '*')
        flagged(out, ISTAT, SPNAME, RUNID, F, U, INST, UMIN);
    else
        ordinary(out, ISTAT, SPNAME, RUNID, F, U, INST, UMIN);
    out.put_record("");
}

}  // namespace calibration
