#include "VASKEL/rdlump.h"

namespace vaskel {

// The table stays resolved: no entry's "to" is the "from" of another, so a
// name reaches the end of its chain in one pass. Whatever order the lines of
// a chain come in, its entries carry the product of its factors.
void add_substitution(AssignmentTables& t, const Name8& from, const Name8& to, float factor) {
    Name8 target = to;
    float f = factor;
    if (t.NSUB > 0) {
        for (int j = 1; j <= t.NSUB; ++j) {
            if (t.SUBFRM(j) == target) {
                target = t.SUBTO(j);
                f *= t.SUBFAC(j);
                break;
            }
        }
        if (target == from) return;
        for (int j = 1; j <= t.NSUB; ++j) {
            if (t.SUBTO(j) != from) continue;
            if (t.SUBFRM(j) == target) {
                // The entry would map its name onto itself: the new line takes its place.
                t.SUBFRM(j) = from;
                t.SUBTO(j) = target;
                t.SUBFAC(j) *= f;
                return;
            }
            t.SUBTO(j) = target;
            t.SUBFAC(j) *= f;
        }
    }
    const int s = ++t.NSUB;
    t.SUBFRM(s) = from;
    t.SUBTO(s) = target;
    t.SUBFAC(s) = f;
}

}  // namespace vaskel
