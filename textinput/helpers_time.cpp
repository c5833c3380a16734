#include "textinput/helpers_time.h"

namespace textinput {

namespace {

void two_digits(platform::FixedString<16>& s, int pos, int v) {
    v %= 100;
    if (v < 0) v += 100;
    s(pos) = static_cast<char>('0' + v / 10);
    s(pos + 1) = static_cast<char>('0' + v % 10);
}

}  // namespace

void TMARK(platform::Clock& clock, platform::FixedString<16>& S) {
    const platform::DateTime t = clock.now();
    S = "  /  /   (  :  )";
    two_digits(S, 1, t.month);
    two_digits(S, 4, t.day);
    two_digits(S, 7, t.year);
    two_digits(S, 11, t.hour);
    two_digits(S, 14, t.minute);
}

float SECNDS(platform::Clock& clock, float T) {
    const platform::DateTime t = clock.now();
    const long hundredths = ((t.hour * 60L + t.minute) * 60L + t.second) * 100L + t.hundredth;
    double s = static_cast<double>(hundredths) * 0.01 - T;
    // T is a reading rounded to single precision (to about 0.004 s late in the
    // day), so a later reading can come out a hair smaller: that is no time,
    // not a day. Only a real step back in the clock means midnight was crossed.
    if (s < -1.0)
        s += 86400.0;
    else if (s < 0.0)
        s = 0.0;
    return static_cast<float>(s);
}

}  // namespace textinput
