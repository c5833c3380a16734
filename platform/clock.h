#pragma once
// Date and time of day, local time, to hundredths of a second.
//
//   platform::SystemClock sys;  platform::DateTime t = sys.now();
//   platform::FixedClock test({1994, 6, 30, 23, 59, 59, 50});  test.advance(100);  // one second on
//
// Programs take a Clock& so tests can set the time.
namespace platform {

struct DateTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredth = 0;  // 0-99
};

// Seconds since midnight, hundredths included.
double seconds_of_day(const DateTime& t);

struct Clock {
    virtual DateTime now() = 0;

protected:
    ~Clock() = default;
};

struct SystemClock final : Clock {
    DateTime now() override;
};

// A clock that shows what it is set to; advance() moves it on (over midnight into the next day).
struct FixedClock final : Clock {
    FixedClock() = default;
    explicit FixedClock(const DateTime& t) : time(t) {}
    DateTime now() override { return time; }
    void set(const DateTime& t) { time = t; }
    void advance(long hundredths);
    DateTime time;
};

}  // namespace platform
