/*
 * Writes the run input file for one side of a run or for both, and decides whether a file is kept.
 * RSUB checks the run data, then one_side names the file, reads the base-case words and lets
 * write_file call the Writer steps in a fixed order. Trouble comes in two grades: a thrown
 * RsubError deletes the file and ends the run, while an undefined input is noted in RsubState and
 * settled at the end by keep_or_drop. RSUB1 must have set errok before that.
 */
#include "rundata/rsub.h"

#include "platform/config.h"
#include "platform/format_writer.h"
#include "rundata/rsub_writer.h"
#include "textinput/convert.h"

namespace rundata {

namespace {

using krovsubs::RUNSET;

// The colon ends the record once the values run out, so an ordinary run shows label and path
// alone. 2P multiplies by 100: a remaining fraction of 0.1 prints as 10.0%.
const platform::Layout kListed("(A8,2X,A,:,3X,A8,2P,F7.1,'%',1X,A1)");
const platform::Layout kListedNoLevel("(A8,2X,A,3X,A8,7X,'%',1X,A1)");

// Label, base name and side of the file for side `side` (0: as asked).
void name_file(RsubContext& ctx, int side) {
    // For a two-sided run, XY12B asked for by letter keeps label XY12B and has base XY12, while
    // plain XY12 with side 1 gets label XY12A and base XY12. light() builds its .VSD name from the
    // base, so both sides look up one file.
    RsubState& st = ctx.st;
    const std::string name8(FixedString<8>(ctx.run.name.view()).trimmed());
    if (ctx.rs.SIDES <= 1) {
        st.side = 0;
        st.label = name8;
        st.base = name8;
    } else if (ctx.run.side != 0) {
        st.side = ctx.run.side;
        st.label = name8;
        st.base = std::string_view(name8).substr(0, name8.empty() ? 0 : name8.size() - 1);
    } else {
        st.side = side;
        st.label = name8 + (side == 1 ? "A" : "B");
        st.base = name8;
    }
}

// Base-case fields of the list line: "BASE", the test compound and its removed level
// (a one-sided run only: a dual chamber run is no base case).
void base_case(RsubContext& ctx) {
    RsubState& st = ctx.st;
    const std::string_view rest = ctx.run.rest.view();
    textinput::PARSE0(ctx.fields, 3, rest, 80);
    st.basecase = ctx.rs.SIDES <= 1 && textinput::field_text(ctx.fields, 1, rest).substr(0, 4) == "BASE";
    // Reset for each file: value_line() sets testhc and mark when it meets the test compound, and
    // values left from the file before would reach the listing.
    st.testhc = 0.0f;
    st.mark = ' ';
    if (!st.basecase) return;
    int16_t len = 0;
    textinput::PARSE1(ctx.fields, 2, st.testname, len, 8, rest);
    if (st.testname.blank()) Writer::error("Reactant name not given");
    bool err = false;
    textinput::PARSER(ctx.fields, 3, st.level, err, rest);
    if (err) Writer::error("Bad reactant level");
}

void write_file(Writer& w) {
    RsubContext& ctx = w.ctx;
    RsubState& st = ctx.st;
    // scan_channels fills the tables that later steps read, and it can throw before the file is
    // open, which one_side allows for with is_open. The order after it matters: light() ends the
    // block temperature() may leave open, and finish_times() needs last_time from directives().
    w.scan_channels();
    if (!st.keys_read) {
        platform::ConfigKey keys[] = {{"INP=", 60}, {"VARYSD=", 60}};
        platform::read_config("MODELING.PRM", keys);
        st.inpdir = keys[0].value;
        st.vsdpre = keys[1].value;
        st.keys_read = true;
    }
    w.path = std::string(st.inpdir.trimmed()) + std::string(st.label.trimmed()) + (st.basecase ? "S.INP" : ".INP");
    if (!w.out.try_open(w.path, platform::FileStatus::unknown)) Writer::error("Error opening " + w.path);
    st.undefined = false;
    st.varyco_open = false;
    st.lump_open = false;
    w.header();
    w.spectrum();
    w.chamber();
    w.temperature();
    w.light();
    w.water();
    w.initial_concentrations();
    w.directives();
    w.finish_times();
}

// The file written: kept, or deleted when it has undefined inputs and ERROK was not given.
void keep_or_drop(Writer& w, int16_t& IERR) {
    RsubContext& ctx = w.ctx;
    RsubState& st = ctx.st;
    // A dropped file sets IERR yet lets one_side return true, so side B is still tried; after a
    // thrown error it is not.
    if (st.undefined && !st.errok) {
        w.out.close(platform::Disposition::remove);
        ctx.console.put_record(" File = " + w.path + " NOT created");
        IERR = 1;
        return;
    }
    w.out.close(platform::Disposition::keep);
    ctx.console.put_record(" File = " + w.path + " created");
    if (!st.basecase)
        platform::write(ctx.listing, kListed, st.label, w.path);
    else if (st.testhc == 0.0f)
        platform::write(ctx.listing, kListedNoLevel, st.label, w.path, st.testname, "?");
    else
        platform::write(ctx.listing, kListed, st.label, w.path, st.testname, (st.testhc - st.level) / st.testhc,
                        std::string_view(&st.mark, 1));
    if (st.undefined) ctx.console.put_record(" ** File has undefined inputs **");
}

// An error of the run: the console and the listing are told.
void report_error(RsubContext& ctx, const std::string& message) {
    const std::string name(ctx.run.name.trimmed());
    ctx.console.put_record(" " + std::string(FixedString<8>(name).trimmed()) + ": " + message);
    ctx.listing.put_record(name + ": ERROR: " + message);
}

// One side's file; false after an error (reported, the file deleted).
bool one_side(RsubContext& ctx, int side, int16_t& IERR) {
    Writer w{ctx, {}, {}, 0};
    try {
        name_file(ctx, side);
        base_case(ctx);
        write_file(w);
    } catch (const RsubError& e) {
        report_error(ctx, e.message);
        if (w.out.is_open()) w.out.close(platform::Disposition::remove);
        IERR = 1;
        return false;
    }
    keep_or_drop(w, IERR);
    return true;
}

void check_run(const RUNSET& rs) {
    if (rs.TZERO == 0) Writer::error("TZERO?");
    if (rs.TEND == 0 || rs.TEND <= rs.TZERO) Writer::error("TEND?");
    if (rs.NCHAN == 0) Writer::error("No data.");
}

}  // namespace

int16_t MCLK(int32_t C) { return static_cast<int16_t>(krovsubs::clock_minutes(C)); }

void RSUB1(RsubContext& ctx, std::string_view word3, int16_t& IERR) {
    ctx.st.errok = word3.substr(0, 5) == "ERROK";
    IERR = 0;
}

void RSUB2(RsubContext&, int16_t& IERR) { IERR = 0; }

void RSUB(RsubContext& ctx, int16_t& IERR) {
    IERR = 0;
    const RUNSET& rs = ctx.rs;
    const std::string name(ctx.run.name.trimmed());
    // A name with a side letter asks for one file even when the run has two sides.
    const bool both = rs.SIDES > 1 && ctx.run.side == 0;
    try {
        check_run(rs);
    } catch (const RsubError& e) {
        report_error(ctx, e.message);
        IERR = 1;
        return;
    }
    if (!one_side(ctx, 1, IERR) || !both) return;
    // Side B of a name that leaves no room for its letter would overwrite side A.
    if (FixedString<8>(name).len_trim() == 8) {
        report_error(ctx, "No room for side letter B; side B not written.");
        IERR = 1;
        return;
    }
    one_side(ctx, 2, IERR);
}

}  // namespace rundata
