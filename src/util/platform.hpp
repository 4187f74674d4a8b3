// Small layers over the platform: a millisecond sleep, a wall clock, the chart's
// change stamp and a private pseudo-random generator. They live in our namespace
// because their names clash with the C library's.
#pragma once

#include <cstdint>

namespace pellox {

struct timeval {
  long long tv_sec = 0;  // seconds since 1970-01-01 00:00 UTC
  long long tv_usec = 0; // microseconds within the second
};
struct timezone {
  int tz_minuteswest = 0;
  int tz_dsttime = 0;
};

// Sleeps (microseconds / 1000) + 1 milliseconds: 0 and 999 sleep 1 ms, 1500 sleeps 2.
void usleep(int microseconds);
// Fills tv from the system clock, read as 100-nanosecond ticks since 1601-01-01
// 00:00 UTC; tz may be null and is ignored. Returns 0.
int gettimeofday(timeval* tv, timezone* tz);

// The change stamp of a chart for a wall-clock reading: ((sec mod 31536000) *
// 1000000 + usec) wrapped to 32-bit two's complement, as 32-bit signed arithmetic
// would wrap, but computed without signed overflow for any argument.
int change_stamp_from(long long sec, long long usec);
// The change stamp for the current wall-clock time.
int change_stamp();

// The generator behind rand(): the classic linear congruential generator of the
// C standard's example, on an unsigned 32-bit state that starts at 1. Values lie
// in 0..32767.
class lcg_generator {
public:
  int next() {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ / 65536u) % 32768u);
  }

private:
  std::uint32_t state_ = 1;
};

// Private pseudo-random generator with the range 0..32767, the same sequence at
// every start of the program (it is never seeded), independent of the C library.
int rand();
constexpr int rand_max = 32767;

} // namespace pellox
