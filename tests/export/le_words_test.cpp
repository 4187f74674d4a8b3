// The whole-word index of the LE sub-modules must find exactly the names that
// contains_token finds, odd names included.
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "export/le_words.hpp"

namespace {

// Gives every name a record of type "t" and collects the records found in text. Only the names of
// those records are returned, and the std::set merges duplicates, so the comparison is about which
// names are found and not how many records.
std::set<String> found_by_index(const std::vector<String>& names, const String& text) {
  pellox::le_word_index index;
  for (const String& name : names) {
    index.add(plx_declaration_variables("t", name));
  }
  std::set<plx_declaration_variables> found;
  index.collect(text, found);
  std::set<String> result;
  for (const auto& record : found) {
    result.insert(record.nom());
  }
  return result;
}

// The reference answer is each name that contains_token finds as a whole word in text. It is
// gathered into a set so that order and duplicates line up with found_by_index.
std::set<String> found_by_search(const std::vector<String>& names, const String& text) {
  std::set<String> result;
  for (const String& name : names) {
    if (contains_token(text, name)) {
      result.insert(name);
    }
  }
  return result;
}

TEST(LeWords, SameNamesAsTheWholeWordSearch) {
  // Besides plain words, the names include the empty name, names that are only spaces or are
  // bordered by spaces, names holding separators, and high bytes, so the two searches are compared
  // on the boundary cases too.
  const std::vector<String> names = {
      "a",     "A",   "ab", "b",    "x1",   "_x",   "go",  "gone", "\xE9t\xE9",
      "\x8Cz", "",    " ",  "a b",  " a",   "a ",   "a+b", "a-b",  "a\tb",
      "\xFF",  "a.b", "c",  "emit", "long", "a  b", "b c", "1",    "9z",
  };
  const std::vector<String> texts = {
      "",
      " ",
      "a",
      "ab",
      "a b",
      "a+b",
      "a  b",
      "a and not b",
      "(a or b) and c",
      "b+a*c",
      "x1>2 # _x",
      "gone go",
      "emit long(1); emit a",
      "\xE9t\xE9 and \xE9t\xE9s",
      "\x8Cz\xFF",
      "a.b",
      "a\tb",
      "+",
      "++",
      "a+",
      "+a",
      "1 9z",
  };
  // EXPECT keeps going after a mismatch, so every text is checked and each failure names its text.
  for (const String& text : texts) {
    EXPECT_EQ(found_by_index(names, text), found_by_search(names, text)) << "text '" << text << "'";
  }
}

TEST(LeWords, RandomTextsAndNames) {
  // Short texts over an alphabet mixing word bytes, separators and accented
  // bytes meet every boundary case often.
  const String alphabet = "ab_1 +(\t\xE9\xFF.";
  // The fixed seed draws the same names and texts on every run, so a failure can be repeated.
  std::mt19937 random(12345);
  const auto draw = [&](int max_length) {
    std::uniform_int_distribution<int> length(0, max_length);
    // The bounds are inclusive, so size() - 1 is the last valid index into the alphabet.
    std::uniform_int_distribution<std::size_t> byte(0, alphabet.size() - 1);
    String s;
    // A drawn length of zero gives the empty string, so empty names and empty texts are tested as
    // well.
    for (int n = length(random); n > 0; --n) {
      s += alphabet[byte(random)];
    }
    return s;
  };
  std::vector<String> names;
  for (int i = 0; i < 60; ++i) {
    names.push_back(draw(4));
  }
  for (int i = 0; i < 400; ++i) {
    const String text = draw(10);
    // ASSERT stops at the first text that disagrees, so a failure reports one case out of the 400.
    ASSERT_EQ(found_by_index(names, text), found_by_search(names, text)) << "text '" << text << "'";
  }
}

TEST(LeWords, WordsOfAText) {
  // Underscores, digits and the accented bytes stay inside a word, as in "b_2". Space,
  // parentheses, the semicolon and plus split words.
  EXPECT_EQ(pellox::le_whole_words("emit a(1);b_2 \xE9t\xE9+c"),
            (std::vector<String>{"emit", "a", "1", "b_2", "\xE9t\xE9", "c"}));
  // A text made only of separators has no word.
  EXPECT_TRUE(pellox::le_whole_words(" +-").empty());
}

// find() names the records by position, once per mention; a name that can never
// be found (a non-word byte other than a space) is not kept at all.
TEST(LeWords, FindGivesThePositionsOfTheRecordsFoundPerMention) {
  pellox::le_word_index index;
  index.add(plx_declaration_variables("pure", "v"));
  index.add(plx_declaration_variables("pure", "a+b"));
  index.add(plx_declaration_variables("integer", "w"));
  index.add(plx_declaration_variables("pure", "v w"));
  // Four records were added but only three are kept, because "a+b" is dropped. That leaves v at 0,
  // w at 1 and "v w" at 2.
  ASSERT_EQ(index.size(), 3u);
  EXPECT_EQ(index.record(1), plx_declaration_variables("integer", "w"));
  std::vector<std::size_t> found;
  index.find("emit w(v); v w", found);
  // Traced, the mentions give w → 1 and v → 0, then v → 0 and w → 1 again. The two-word name "v w"
  // follows as 2, after w, the last word it covers.
  EXPECT_EQ(found, (std::vector<std::size_t>{1, 0, 0, 1, 2}));
  found.clear();
  index.find("a+b", found);
  // "a+b" was never kept, so its own text finds nothing.
  EXPECT_TRUE(found.empty());
}

TEST(LeWords, RecordsOfTheSameNameAreAllFound) {
  pellox::le_word_index index;
  index.add(plx_declaration_variables("pure", "v"));
  index.add(plx_declaration_variables("integer", "v"));
  index.add(plx_declaration_variables("pure", "w"));
  std::set<plx_declaration_variables> found;
  // Both records named v are found, whatever their type. w is not mentioned in the text, so it is
  // left out.
  index.collect("emit v(3)", found);
  EXPECT_EQ(found,
            (std::set<plx_declaration_variables>{plx_declaration_variables("pure", "v"),
                                                 plx_declaration_variables("integer", "v")}));
}

} // namespace
