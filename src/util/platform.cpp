#include "util/platform.hpp"

#include <chrono>
#include <cstdint>
#include <ratio>
#include <thread>

namespace pellox {

void usleep(int microseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(microseconds / 1000 + 1));
}

int gettimeofday(timeval* tv, timezone* /*tz*/) {
  // Ticks of 100 ns between 1601-01-01 and 1970-01-01, the epoch of system_clock.
  constexpr std::int64_t ticks_1601_to_1970 = 116444736000000000LL;
  using ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  const std::int64_t now =
      std::chrono::duration_cast<ticks>(std::chrono::system_clock::now().time_since_epoch())
          .count() +
      ticks_1601_to_1970;
  if (tv != nullptr) {
    tv->tv_sec = (now - ticks_1601_to_1970) / 10000000;
    tv->tv_usec = (now / 10) % 1000000;
  }
  return 0;
}

int change_stamp_from(long long sec, long long usec) {
  // Unsigned arithmetic wraps modulo 2^64, and 2^32 divides 2^64, so the low 32
  // bits are those of the exact result; converting them to int is modular.
  const auto seconds = static_cast<std::uint64_t>(sec % 31536000);
  const std::uint64_t exact = seconds * 1000000u + static_cast<std::uint64_t>(usec);
  return static_cast<int>(static_cast<std::uint32_t>(exact));
}

int change_stamp() {
  timeval tv;
  gettimeofday(&tv, nullptr);
  return change_stamp_from(tv.tv_sec, tv.tv_usec);
}

int rand() {
  static lcg_generator generator;
  return generator.next();
}

} // namespace pellox
