/*
 * Checks the platform layer against the standard clocks: pellox::usleep against steady_clock,
 * pellox::gettimeofday against system_clock, and the change stamp both as a pure fold of seconds
 * and microseconds and as read from the wall clock. The lcg_generator tests pin its first values
 * and its range, and show that pellox::rand draws from the same sequence whatever std::srand was
 * given.
 */
#include "util/platform.hpp"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

milliseconds time_of_sleep(int microseconds) {
  const auto start = steady_clock::now();
  pellox::usleep(microseconds);
  return std::chrono::duration_cast<milliseconds>(steady_clock::now() - start);
}

// The floor is the whole milliseconds plus one. 0 and 999 microseconds hold 0 whole milliseconds,
// so at least 1; 1500 holds 1, so 2; 20000 holds 20, so 21. time_of_sleep truncates to
// milliseconds, so only these floors can be checked.
TEST(Usleep, SleepsOneMillisecondMoreThanTheWholeMilliseconds) {
  // Only lower bounds: a loaded machine may always sleep longer.
  EXPECT_GE(time_of_sleep(0), milliseconds(1));
  EXPECT_GE(time_of_sleep(999), milliseconds(1));
  EXPECT_GE(time_of_sleep(1500), milliseconds(2));
  EXPECT_GE(time_of_sleep(20000), milliseconds(21));
}

TEST(Gettimeofday, ReadsSecondsAndMicrosecondsSince1970) {
  using std::chrono::seconds;
  using std::chrono::system_clock;
  const auto before = std::chrono::duration_cast<seconds>(system_clock::now().time_since_epoch());
  pellox::timeval tv;
  pellox::timezone tz;
  EXPECT_EQ(pellox::gettimeofday(&tv, &tz), 0);
  const auto after = std::chrono::duration_cast<seconds>(system_clock::now().time_since_epoch());
  EXPECT_GE(tv.tv_sec, before.count());
  EXPECT_LE(tv.tv_sec, after.count());
  EXPECT_GE(tv.tv_usec, 0);
  EXPECT_LT(tv.tv_usec, 1000000);
  EXPECT_EQ(pellox::gettimeofday(&tv, nullptr), 0); // the zone may be left out
}

struct stamp_case {
  long long sec;
  long long usec;
  int expected;
};

// The cases show the fold: seconds reduced modulo 31536000, times a million, plus the
// microseconds, wrapped to 32 bits. 2147 s and 483648 µs make 2147483648, one past INT_MAX, hence
// INT_MIN; 4294 s and 967296 µs make 2^32, hence 0; -1 s gives -1000000, so a negative remainder
// keeps its sign.
TEST(ChangeStamp, KeepsSecondsOfTheYearAndMicrosecondsWrappedTo32Bits) {
  const stamp_case cases[] = {
      {0, 0, 0},
      {0, 999999, 999999},
      {1, 0, 1000000},
      {31536000, 5, 5}, // one year of seconds is dropped
      {31536001, 0, 1000000},
      {2147, 483647, INT_MAX},
      {2147, 483648, INT_MIN}, // wraps like 32-bit arithmetic
      {4294, 967296, 0},
      {31535999, 999999, -1944854529},
      {1797169213, 690023, 1815892135}, // a day of 2026
      {-1, 0, -1000000},
      {LLONG_MAX, LLONG_MAX, -1184277057},
      {LLONG_MIN, LLONG_MIN, 1183277056},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pellox::change_stamp_from(c.sec, c.usec), c.expected)
        << "seconds " << c.sec << ", microseconds " << c.usec;
  }
}

TEST(ChangeStamp, ComesFromTheWallClock) {
  pellox::timeval before;
  pellox::gettimeofday(&before, nullptr);
  const int stamp = pellox::change_stamp();
  pellox::timeval after;
  pellox::gettimeofday(&after, nullptr);
  // Unless the clock passed a wrap point meanwhile, the stamp lies between the two.
  const int low = pellox::change_stamp_from(before.tv_sec, before.tv_usec);
  const int high = pellox::change_stamp_from(after.tv_sec, after.tv_usec);
  if (low <= high) {
    EXPECT_GE(stamp, low);
    EXPECT_LE(stamp, high);
  }
}

// The first ten values of a newly built lcg_generator; building one is all it takes to start the
// sequence from here.
const std::vector<int> first_values = {16838, 5758,  10113, 17515, 31051,
                                       5627,  23010, 7419,  16212, 4086};

TEST(Rand, TheGeneratorStartsTheSameWayEveryTime) {
  for (int run = 0; run < 2; ++run) {
    pellox::lcg_generator generator;
    std::vector<int> values;
    for (std::size_t i = 0; i < first_values.size(); ++i) {
      values.push_back(generator.next());
    }
    EXPECT_EQ(values, first_values);
  }
}

TEST(Rand, StaysWithinItsRange) {
  pellox::lcg_generator generator;
  int lowest = pellox::rand_max;
  int highest = 0;
  for (int i = 0; i < 200000; ++i) {
    const int v = generator.next();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, pellox::rand_max);
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  }
  EXPECT_EQ(lowest, 0);
  EXPECT_EQ(highest, 32767);
}

TEST(Rand, DrawsFromTheFixedSequenceWhateverTheCLibraryDoes) {
  std::srand(12345); // seeding the C library's generator must change nothing
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) {
    drawn.push_back(pellox::rand());
  }
  // Other tests may have drawn before: the values must appear, in a row, early in
  // the fixed sequence.
  pellox::lcg_generator generator;
  std::vector<int> sequence;
  for (int i = 0; i < 100000; ++i) {
    sequence.push_back(generator.next());
  }
  // std::search needs the eight draws as one contiguous run within the first 100000 values of a
  // fresh generator, so earlier draws may shift where the run starts but not its values.
  const auto at = std::search(sequence.begin(), sequence.end(), drawn.begin(), drawn.end());
  EXPECT_NE(at, sequence.end());
}

} // namespace
