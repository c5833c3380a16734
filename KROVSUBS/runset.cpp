/*
 * Resets the run data set and answers small questions about its time sets and clock values, with
 * counts bounded before they are used as indexes.
 */
#include "KROVSUBS/runset.h"

#include <new>

namespace krovsubs {

void clear_run(RUNSET& rs) {
    const Capacities cap = rs.cap;
    const FixedString<64> cmtfil = rs.CMTFIL;
    const bool lchngd = rs.LCHNGD, lnocmt = rs.LNOCMT, lcmt1r = rs.LCMT1R;
    const FixedString<1> cmtflg = rs.CMTFLG;
    const FixedString<MAXCMT> cmttxt = rs.CMTTXT;
    // Rebuilding in place gives members their declared defaults, so a new member is reset without
    // a change here unless it must survive. References to rs stay usable.
    rs.~RUNSET();
    new (&rs) RUNSET(cap);
    rs.CMTFIL = cmtfil;
    rs.LCHNGD = lchngd;
    rs.LNOCMT = lnocmt;
    rs.LCMT1R = lcmt1r;
    rs.CMTFLG = cmtflg;
    rs.CMTTXT = cmttxt;
}

int channel_time_set(const RUNSET& rs, int c) {
    const int t = rs.ITSET(c);
    return t >= 1 && t <= rs.NTSET && t <= MAXT ? t : 0;
}

void missing_past_ndat(RUNSET& rs, int c) {
    const int t = channel_time_set(rs, c);
    if (t == 0) return;
    for (int j = bounded(rs.NDAT(c), rs.cap.MAXN) + 1; j <= bounded(rs.NPT(t), rs.cap.MAXN); ++j) {
        rs.DATA(j, c) = MISSING;
        rs.DFLAG(j, c).clear();
    }
}

int32_t clock_minutes(int32_t clock) {
    // For example 11430 is 1440 + 14 * 60 + 30 = 2310 minutes.
    return (clock / 10000) * 1440 + ((clock % 10000) / 100) * 60 + clock % 100;
}

}  // namespace krovsubs
