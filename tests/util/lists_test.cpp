#include "util/lists.hpp"
#include "util/strings.hpp"

#include <list>

#include <gtest/gtest.h>

namespace {

TEST(ArrayConvert, EmptyListGivesNull) {
  std::list<int> empty;
  EXPECT_EQ(array_convert(empty), nullptr);
}

TEST(ArrayConvert, CopiesInListOrder) {
  std::list<int> numbers = {3, 1, 2};
  const auto a = array_convert(numbers);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[0], 3);
  EXPECT_EQ(a[1], 1);
  EXPECT_EQ(a[2], 2);

  std::list<String> words = {"b", "a"};
  const auto w = array_convert(words);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w[0], "b");
  EXPECT_EQ(w[1], "a");
  words.front() = "changed";
  EXPECT_EQ(w[0], "b"); // copies, not views
}

TEST(Car, GivesTheFirstElement) {
  std::list<int> numbers = {7, 8};
  EXPECT_EQ(car(numbers), 7);
}

TEST(Car, WarnsOnAnEmptyListAndGivesZero) {
  std::list<int> empty;
  testing::internal::CaptureStderr();
  const int first = car(empty);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: abnormal use of car(list<T> &)\n");
  EXPECT_EQ(first, 0);

  // Given a sink, the warning goes there and not to the terminal.
  String warning;
  testing::internal::CaptureStderr();
  EXPECT_EQ(car(empty, [&](const String& text) { warning = text; }), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(warning, "Warning: abnormal use of car(list<T> &)");
}

TEST(ItemIn, FindsElements) {
  std::list<int> numbers = {4, 5, 6};
  EXPECT_TRUE(item_in(numbers, 5));
  EXPECT_FALSE(item_in(numbers, 7));
  std::list<int> empty;
  EXPECT_FALSE(item_in(empty, 0));
}

} // namespace
