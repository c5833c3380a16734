/*
 * Reduces the time records of one calculation to one number per column. start_columns ties the
 * columns to channels once the header is read, add_record folds in one record at a time, and
 * finish_columns turns sums into averages. They must run in that order, and all keep their state
 * in s.result.
 */
#include <algorithm>

#include "results/talwix_calc.h"

namespace results {

void start_columns(SummaryState& s) {
    ColumnValues& r = s.result;
    for (int j = 1; j <= s.columns.count; ++j) {
        // Maxima grow from this -1, and a column without a channel, or a calculation without
        // records, keeps it as the mark for no value.
        r.value(j) = -1.0f;
        r.previous(j) = 0.0f;
        r.finished(j) = false;
        r.channel(j) = 0;
        for (int k = 1; k <= s.header.count; ++k) {
            // Just the first 8 characters of a channel name are compared, and the first match
            // wins.
            if (s.header.names(k).sub(1, 8) == s.columns.col(j).channel.view()) {
                r.channel(j) = k;
                break;
            }
        }
    }
}

void add_record(SummaryState& s, std::int32_t records, float time, float& previous_time) {
    ColumnValues& r = s.result;
    for (int j = 1; j <= s.columns.count; ++j) {
        const int k = r.channel(j);
        if (k == 0 || r.finished(j)) continue;
        const Column& c = s.columns.col(j);
        const float X = s.record(k);
        float& v = r.value(j);
        switch (c.kind) {
            case ColumnKind::maximum:
                v = std::max(v, X);
                break;
            case ColumnKind::final:
                v = X;
                break;
            case ColumnKind::initial:
                if (records == 1) v = X;
                break;
            case ColumnKind::average:
                v = records == 1 ? X : v + X;
                break;
            case ColumnKind::dose:
                // Trapezoid rule, which needs two records, so the first one gives 0. Values 0.1 at
                // time 0 and 0.3 at time 60 add 60 * 0.5 * 0.4 = 12.
                if (records == 1)
                    v = 0.0f;
                else
                    v = v + (time - previous_time) * 0.5f * (X + r.previous(j));
                r.previous(j) = X;
                break;
            case ColumnKind::maximum_to_day:
                // For n = 1 the record at time 1440 is already outside; it closes the column and
                // later records are skipped.
                if (time >= static_cast<float>(1440 * c.n))
                    r.finished(j) = true;
                else
                    v = std::max(v, X);
                break;
            case ColumnKind::at_hour:
                // For n = 6 the limit is 355, so of records at 350 and 360 the second is taken.
                // Columns of this kind have n of at least 1, which keeps the divisor time above
                // 55.
                if (time > static_cast<float>(60 * c.n - 5)) {
                    r.finished(j) = true;
                    v = c.rate ? X * 1000.0f / time : X;
                }
                break;
        }
    }
    // Updated after the loop, since every dose column needs the old time.
    previous_time = time;
}

void finish_columns(SummaryState& s, std::int32_t records) {
    // One record is its own average, and with none the -1 must stay. An average column without a
    // channel is scaled below but remains negative, so it still counts as empty.
    if (records <= 1) return;
    const float scale = 1.0f / static_cast<float>(records);
    for (int j = 1; j <= s.columns.count; ++j)
        if (s.columns.col(j).kind == ColumnKind::average) s.result.value(j) = s.result.value(j) * scale;
}

}  // namespace results
