// Small layers over the platform: a millisecond sleep and a wall clock. They
// live in our namespace because their names clash with the C library's.
#pragma once

namespace pellox {

struct timeval {
  long long tv_sec = 0;  // seconds since 1970-01-01 00:00 UTC
  long long tv_usec = 0; // microseconds within the second
};
struct timezone {
  int tz_minuteswest = 0;
  int tz_dsttime = 0;
};

// Sleeps (microseconds / 1000) + 1 milliseconds.
void usleep(int microseconds);
// Fills tv from the system clock; tz is ignored. Returns 0.
int gettimeofday(timeval* tv, timezone* tz);

// Private pseudo-random generator with the range 0..32767, the same sequence at
// every start of the program (it is never seeded), independent of the C library.
int rand();
constexpr int rand_max = 32767;

} // namespace pellox
