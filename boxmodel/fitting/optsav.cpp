/*
 * Carries the measured records through one integration pass and adds a model value to each. OPTSAV
 * opens a run by passing on what the previous one left and reading the first record; OPTSV1 then
 * steers TPRN from record to record and writes each with the model's concentration at its time.
 * pass_remaining_records finishes a pass that ended early. They share have_record, the record read
 * but not yet written, and remaining, the current run's unread count; both must stay exact or the
 * runs lose their place in the file.
 */
#include "boxmodel/fitting/fit_files.h"
#include "boxmodel/fitting/intopt_parts.h"
#include "boxmodel/fitting/opt.h"
#include "platform/format_writer.h"
#include "platform/free_format.h"
#include "platform/stop.h"

namespace boxmodel {

using namespace fit_detail;

namespace {

// Model values the pass's input carries per record.
int carried(const BoxState& s) { return s.fit.INDOPT > 0 ? s.fit.INDOPT : 0; }

// The record in hand and the run's unread ones, passed on with weight 0 and
// their measured value as model value.
void pass_unrecorded(BoxState& s) {
    FitWorkBlock& w = s.fitwork;
    const int m = carried(s);
    while (w.have_record || w.remaining > 0) {
        if (!w.have_record) {
            read_record(s.io.opt_in, w.rec, m);
            --w.remaining;
        }
        w.rec.weight = 0.0f;
        // Slots 1 to m hold the values that came with the record, so the new one goes to m + 1:
        // the third slot when INDOPT is 2, the first when it is 0 or less. Using the measured
        // value makes the difference zero, and the output keeps a record for each one read.
        w.rec.model(m + 1) = w.rec.value;
        write_record(s.io.opt_out, w.rec, m + 1);
        w.have_record = false;
    }
}

int unrecorded(const BoxState& s) { return s.fitwork.remaining + (s.fitwork.have_record ? 1 : 0); }

// The record in hand with the current model value of its species.
void record_model_value(BoxState& s) {
    FitWorkBlock& w = s.fitwork;
    const int m = carried(s);
    w.rec.model(m + 1) = s.model.C(w.rec.species);
    write_record(s.io.opt_out, w.rec, m + 1);
    w.have_record = false;
}

[[noreturn]] void output_time_passed(BoxState& s, std::string_view which) {
    platform::FreeFormat ff(listing(s), false);
    ff << "PGM ER OPTSV1 (" << which << "). PRNT, XI=" << s.model.TPRN << s.fitwork.rec.time;
    ff.end();
    platform::stop("PGM ER:  PRNT TOO BIG IN PRNTC");
}

bool pass_open(const BoxState& s) { return s.io.opt_in.is_open() && s.io.opt_out.is_open(); }

const platform::Layout& leftover_message() {
    static const platform::Layout leftover("(' ',I4,' DATA VALUES FROM PREVIOUS RUN GIVEN ','WEIGHT OF 0')");
    return leftover;
}

}  // namespace

void fit_detail::pass_remaining_records(BoxState& s) {
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    if (!pass_open(s)) return;
    // Runs the pass did not integrate count from their first record.
    for (int r = f.IRUN + 1; r <= f.NRUN; ++r) w.remaining += f.NPTRUN(r);
    // With IRUN 1 of 3, the loop has added the counts of runs 2 and 3. Moving IRUN to the end
    // keeps a second call from adding them again.
    f.IRUN = f.NRUN;
    if (unrecorded(s) == 0) return;
    platform::write(listing(s), leftover_message(), unrecorded(s));
    pass_unrecorded(s);
}

void OPTSAV(BoxState& s) {
    FitControlBlock& f = s.fit;
    FitWorkBlock& w = s.fitwork;
    ++f.IRUN;
    // The end time is put out of reach; the run ends when OPTSV1 has no more records.
    s.run.TEND = 1.0e38f;
    if (!pass_open(s) || f.IRUN > f.NRUN) {
        // A calculation outside the fit's passes has no data: it ends at once.
        static const platform::Layout outside("(' NO DATA TO FIT FOR THIS CALCULATION; NOT INTEGRATED.')");
        platform::write(listing(s), outside);
        // With no record in hand, the first call of OPTSV1 ends the integration.
        w.have_record = false;
        w.remaining = 0;
        return;
    }
    if (unrecorded(s) > 0) {
        platform::write(listing(s), leftover_message(), unrecorded(s));
        pass_unrecorded(s);
    }
    // One less, because the first record is read right here. A run has at least one record, as the
    // set-up refuses empty channels.
    w.remaining = f.NPTRUN(f.IRUN) - 1;
    read_record(s.io.opt_in, w.rec, carried(s));
    w.have_record = true;
}

void OPTSV1(BoxState& s) {
    static const platform::Layout failed("(' ',I4,' DATA VALUES GIVEN WEIGHT OF 0 FOR THIS STEP')");
    FitWorkBlock& w = s.fitwork;
    float& TPRN = s.model.TPRN;
    if (!w.have_record) {
        end_integration(s);
        return;
    }
    if (s.run.LABORT) {
        platform::write(listing(s), failed, unrecorded(s));
        pass_unrecorded(s);
        end_integration(s);
        return;
    }
    // The model has not reached the record yet: ask for its time and keep the record for the call
    // made there.
    if (TPRN < w.rec.time) {
        TPRN = w.rec.time;
        return;
    }
    if (TPRN > w.rec.time) output_time_passed(s, "A");
    record_model_value(s);
    // Takes all further records of the same time. With times 5, 5 and 10, the call at 5 writes two
    // records, sets TPRN to 10 and returns with the third in hand.
    for (;;) {
        if (w.remaining == 0) {
            end_integration(s);
            return;
        }
        read_record(s.io.opt_in, w.rec, carried(s));
        --w.remaining;
        w.have_record = true;
        // A record of weight 0 is passed on at once and sets no print time.
        if (w.rec.weight == 0.0f) {
            w.rec.model(carried(s) + 1) = w.rec.value;
            write_record(s.io.opt_out, w.rec, carried(s) + 1);
            w.have_record = false;
            continue;
        }
        if (w.rec.time > TPRN) {
            TPRN = w.rec.time;
            return;
        }
        if (w.rec.time < TPRN) output_time_passed(s, "B");
        record_model_value(s);
    }
}

}  // namespace boxmodel
