#include "boxmodel/chemistry/r1mach.h"

namespace boxmodel {

float R1MACH() {
    // The sum is stored in a volatile float so that it is rounded to single
    // precision on every trip, whatever the register width.
    float u = 1.0f;
    volatile float sum = 0.0f;
    do {
        u *= 0.5f;
        sum = 1.0f + u;
    } while (sum != 1.0f);
    return u * 2.0f;
}

}  // namespace boxmodel
