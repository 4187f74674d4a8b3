/*
 * Tests the list helpers from util/lists.hpp. array_convert copies a list into an indexable array
 * in list order, or gives null for an empty list. car gives the first element; on an empty list it
 * passes a fixed warning to the given callback and gives zero. item_in tells whether a value
 * occurs in the list.
 */
#include "util/lists.hpp"
#include "util/strings.hpp"

#include <list>
#include <vector>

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
  std::vector<String> warnings;
  EXPECT_EQ(car(empty, [&](const String& text) { warnings.push_back(text); }), 0);
  EXPECT_EQ(warnings, std::vector<String>{"Warning: abnormal use of car(list<T> &)"});
  // A list with an element has nothing to say.
  std::list<int> one{4};
  // The warnings vector is shared with the first call, so a size still at one shows that the call
  // on a non-empty list reported nothing.
  EXPECT_EQ(car(one, [&](const String& text) { warnings.push_back(text); }), 4);
  EXPECT_EQ(warnings.size(), 1u);
}

TEST(ItemIn, FindsElements) {
  std::list<int> numbers = {4, 5, 6};
  EXPECT_TRUE(item_in(numbers, 5));
  EXPECT_FALSE(item_in(numbers, 7));
  std::list<int> empty;
  EXPECT_FALSE(item_in(empty, 0));
}

} // namespace
