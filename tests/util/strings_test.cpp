/*
 * Checks the string helpers on String against fixed tables of edge cases, from number parsing to
 * tokenising and path arithmetic. Where a rule is easier to state than to list, a randomized test
 * compares a helper with a plain model: find_token with a padded search, and Stod with
 * std::strtod. Fixed seeds make each run draw the same inputs, so a failure repeats.
 */
#include "util/strings.hpp"

#include "temp_dir.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

// ---------------------------------------------------------------- conversions

TEST(Stoa, CopiesTheTextWithATerminatingNul) {
  // The text holds an embedded NUL, so the length-taking constructor is needed; memcmp over four
  // bytes checks both the inner NUL and the added terminator, where strcmp would stop at the
  // first.
  const String text("a\0b", 3);
  const auto copy = Stoa(text);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy.get(), "a\0b\0", 4), 0);
  EXPECT_STREQ(Stoa("").get(), "");
}

struct stoi_case {
  const char* text;
  int expected;
};

// Stoi keeps a running value, ten times itself plus the byte minus '0', in 32-bit arithmetic,
// negated after a leading '-'. "4294967297" passes 2^32 and wraps to 1; "99999999999" is 10^11 -
// 1, which modulo 2^32 leaves 1215752191.
TEST(Stoi, ConvertsLikeTheRunningValueRule) {
  const stoi_case cases[] = {
      {"", 0},
      {"0", 0},
      {"7", 7},
      {"123", 123},
      {"-12", -12},
      {"-", 0},
      {"007", 7},
      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN},
      // Unchecked text: the first byte counts from '0' whatever it is.
      {"a", 'a' - '0'},
      // Too long for 32 bits: wraps modulo 2^32 as two's complement would.
      {"2147483648", INT_MIN},
      {"4294967296", 0},
      {"4294967297", 1},
      {"99999999999", 1215752191},
      {"-99999999999", -1215752191},
      {"99999999999999999999999999999999", -1}, // 10^32 - 1, and 2^32 divides 10^32
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Stoi(c.text), c.expected) << "text '" << c.text << "'";
  }
}

struct stod_case {
  const char* text;
  char separator;
  double expected;
};

// Each refused text reads as 0, so the zero rows show the grammar: leading spaces are skipped but
// a trailing one refuses ('12 '), '+' is refused, the separator needs digits on both sides ('.5',
// '1.', '1.e5'), an exponent needs an explicit sign ('1e0' gives 0, not 1), and only the given
// separator byte counts ('2.5' with ',').
TEST(Stod, FollowsTheStateMachine) {
  const stod_case cases[] = {
      {"", '.', 0.0},          {"   ", '.', 0.0},      {"  12", '.', 12.0},
      {"12 ", '.', 0.0},       {".5", '.', 0.0},       {"0.5", '.', 0.5},
      {"-0.5", '.', -0.5},     {"00", '.', 0.0},       {"0", '.', 0.0},
      {"-0", '.', 0.0},        {"-7", '.', -7.0},      {"+1", '.', 0.0},
      {"1E+2", '.', 100.0},    {"1.5e-2", '.', 0.015}, {"3.25E+1", '.', 32.5},
      {"-12e2", '.', -1200.0}, {"1e0", '.', 0.0},      {"1e05", '.', 0.0},
      {"1e", '.', 0.0},        {"1e-", '.', 0.0},      {"1.", '.', 0.0},
      {"1.e5", '.', 0.0},      {"0e5", '.', 0.0},      {"1-2", '.', 0.0},
      {"12.25", '.', 12.25},   {"0.125", '.', 0.125},  {"2,5", ',', 2.5},
      {"2.5", ',', 0.0},       {"2,5", '.', 0.0},      {"- 1", '.', 0.0},
      {"1 2", '.', 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Stod(c.text, c.separator), c.expected)
        << "text '" << c.text << "' with separator '" << c.separator << "'";
  }
}

// These values would wrap if they went through the 32-bit running value Stoi uses; here they keep
// their magnitude, and a last digit beyond double precision simply rounds away to 1.0.
TEST(Stod, KeepsTheValueOfNumbersTooLongForThirtyTwoBits) {
  EXPECT_DOUBLE_EQ(Stod("12345678901.5", '.'), 12345678901.5);
  EXPECT_DOUBLE_EQ(Stod("0.1234567890123", '.'), 0.1234567890123);
  EXPECT_DOUBLE_EQ(Stod("-98765432109876543210", '.'), -98765432109876543210.0);
  EXPECT_DOUBLE_EQ(Stod("1.000000000000000000000000000000000001", '.'), 1.0);
}

// The result follows the net power of ten: 0.001e309 stays finite at 1e306, while
// 0.0001e99999999999 still overflows to infinity; a zero mantissa stays zero whatever its
// exponent.
TEST(Stod, HugeExponentsGiveInfinityOrZeroWithoutTakingLong) {
  EXPECT_EQ(Stod("1e400", '.'), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Stod("-1e99999999999", '.'), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Stod("1e-99999999999", '.'), 0.0);
  EXPECT_EQ(Stod("0.0e99999", '.'), 0.0);
  EXPECT_EQ(Stod("0.001e-99999999999", '.'), 0.0);
  EXPECT_EQ(Stod("0.001e309", '.'), 1e306);
  EXPECT_EQ(Stod("0.0001e99999999999", '.'), std::numeric_limits<double>::infinity());
}

// Beyond the range of double by its digits alone: the infinity of its sign, never
// a NaN (5000 digits, a point and 5000 digits once gave one); below it, zero of its
// sign or the nearest subnormal.
TEST(Stod, NumbersBeyondTheRangeOfDouble) {
  const String nines(5000, '9');
  EXPECT_EQ(Stod(String(400, '9'), '.'), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Stod(nines + "." + nines, '.'), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Stod("-" + nines + "." + nines, '.'), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(Stod("0." + String(400, '0') + "1", '.'), 0.0);
  EXPECT_TRUE(std::signbit(Stod("-0." + String(400, '0') + "1", '.')));
  // 1e-310 is subnormal and is kept; 2e-324 lies below half the smallest subnormal, about
  // 4.9e-324, so it rounds to zero.
  EXPECT_EQ(Stod("1e-310", '.'), 1e-310);
  EXPECT_EQ(Stod("2e-324", '.'), 0.0);
  // The largest finite double reads back exactly, so overflow begins beyond max and not at it.
  EXPECT_EQ(Stod("1.7976931348623157e308", '.'), std::numeric_limits<double>::max());
  // "-0" is not a number for the state machine: plain zero; "-0.0" is negative zero.
  EXPECT_FALSE(std::signbit(Stod("-0", '.')));
  EXPECT_TRUE(std::signbit(Stod("-0.0", '.')));
}

TEST(Unslong2S, WritesPlainDecimalDigits) {
  EXPECT_EQ(unslong2S(0), "0");
  EXPECT_EQ(unslong2S(42), "42");
  EXPECT_EQ(unslong2S(1000), "1000");
  EXPECT_EQ(unslong2S(ULONG_MAX), std::to_string(ULONG_MAX));
}

// ---------------------------------------------------------------- classes and checks

TEST(EstLc, AcceptsLettersDigitsAndFourPunctuationBytes) {
  // The accepted set is ASCII letters, digits and the four bytes '_', '.', ',' and '@'; the high
  // bytes tried here are all refused.
  for (char c : String("azAZmM09_.,@")) {
    EXPECT_TRUE(est_lc(c)) << "byte '" << c << "'";
  }
  for (char c : String(" -+*()&[]`{}~/\\\t\"'\xE9\xC1\xDA\x80\xFF")) {
    EXPECT_FALSE(est_lc(c)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
  }
}

TEST(Checkuint, NeedsOneOrMoreDigitsOnly) {
  EXPECT_TRUE(checkuint("0"));
  EXPECT_TRUE(checkuint("0123456789"));
  EXPECT_FALSE(checkuint(""));
  EXPECT_FALSE(checkuint("-1"));
  EXPECT_FALSE(checkuint("1 "));
  EXPECT_FALSE(checkuint("1a"));
  EXPECT_FALSE(checkuint("+1"));
}

// A name starts with a letter or underscore, continues with letters, digits and underscores, must
// not end in an underscore ('a_' fails), and an underscore alone fails ('_', '__') while '_1'
// passes.
TEST(CheckvarnameWithPreUnderscore, AcceptsWordsThatStartWithALetterOrUnderscore) {
  for (const char* name : {"a", "_a", "a_b", "A9", "_1", "Abc_def_9", "x__y", "__a"}) {
    EXPECT_TRUE(checkvarname_with_pre_underscore(name)) << "name '" << name << "'";
  }
  for (const char* name : {"", "_", "a_", "9a", "a-b", "a b", "\xE9t\xE9",
                           "a\xE9"
                           "b",
                           "a.b", "1", "__", "a$"}) {
    EXPECT_FALSE(checkvarname_with_pre_underscore(name)) << "name '" << name << "'";
  }
}

// ---------------------------------------------------------------- searching

TEST(Searching, ContainsAndFind) {
  // The empty needle is found at 0 in any text, the empty one included; find gives -1 when the
  // needle is absent.
  EXPECT_TRUE(contains("abc", ""));
  EXPECT_TRUE(contains("", ""));
  EXPECT_TRUE(contains("abc", "bc"));
  EXPECT_FALSE(contains("abc", "cb"));
  EXPECT_EQ(find("abcabc", "bc"), 1);
  EXPECT_EQ(find("abc", "x"), -1);
  EXPECT_EQ(find("abc", ""), 0);
  EXPECT_EQ(find("", "a"), -1);
  EXPECT_EQ(char_occurences("a/b/c/", '/'), 3);
  EXPECT_EQ(char_occurences("", '/'), 0);
}

struct token_case {
  const char* text;
  const char* token;
  int expected;
};

TEST(FindToken, FindsWholeWordsOnly) {
  // A token matches only where the bytes on both sides, if any, are not word bytes. Letters and
  // '_' are word bytes and '.' is not, so 'a.b' finds 'a' at 0 and 'a_b' does not. Of the high
  // bytes, E9, E7 and 8C count as word bytes and C1 does not; case matters.
  const token_case cases[] = {
      {"b+a*c", "a", 2},
      {"ab", "a", -1},
      {"a", "a", 0},
      {"ba a", "a", 3},
      {"x and a", "a", 6},
      {"a_b", "a", -1},
      {"a.b", "a", 0}, // '.' separates words
      {"A", "a", -1},  // case matters
      {"\xE9"
       "a",
       "a", -1}, // accented letters belong to words
      {"a\xE7", "a", -1},
      {"\x8C"
       "a",
       "a", -1},
      {"\xC1"
       "a",
       "a", 1}, // other high bytes do not
      {"not(go) and go", "go", 4},
      {"s1 and s10", "s10", 7},
      {"s10", "s1", -1},
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_token(c.text, c.token), c.expected)
        << "token '" << c.token << "' in '" << c.text << "'";
    // contains_token must agree with find_token on every row: true exactly when a position is
    // found.
    EXPECT_EQ(contains_token(c.text, c.token), c.expected >= 0)
        << "token '" << c.token << "' in '" << c.text << "'";
  }
}

// The rule find_token follows, written as plainly as it is said: " token " looked
// for in " s ", every non-word byte of s made a space.
int padded_find_token(const String& s, const String& token) {
  // Padding each end with a space lets the first and last word match the same " token " pattern.
  // Since one byte is added before s, a hit at index at in words is the token's start in s: 'ba a'
  // becomes ' ba a ', where ' a ' is found at 3.
  String words = " ";
  for (char c : s) {
    words += is_word_byte(c) ? c : ' ';
  }
  words += ' ';
  // An empty token searches for two spaces, so it is found wherever two non-word bytes, padding
  // included, sit side by side; an empty text then gives 0.
  const std::size_t at = words.find(" " + token + " ");
  return at == String::npos ? -1 : static_cast<int>(at);
}

// Every short text and token over bytes of each kind (word bytes, spaces, other
// separators, accented and other high bytes), the empty ones included.
TEST(FindToken, FindsWhatThePaddedSearchFinds) {
  // Letters, '_' and a digit, two separators and two high bytes, one a word byte and one not,
  // cover each class find_token treats differently. Texts of up to 9 bytes and tokens of up to 3,
  // both possibly empty, make 20000 seeded pairs.
  const String alphabet = String("ab_ .1") + "\xE9\xC1";
  std::mt19937 random(11);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::uniform_int_distribution<int> text_length(0, 9);
  std::uniform_int_distribution<int> token_length(0, 3);
  const auto make = [&](int length) {
    String text;
    for (int i = 0; i < length; ++i) {
      text += alphabet[pick(random)];
    }
    return text;
  };
  for (int i = 0; i < 20000; ++i) {
    const String text = make(text_length(random));
    const String token = make(token_length(random));
    // ASSERT stops at the first mismatch, so the log shows one counterexample instead of
    // thousands.
    ASSERT_EQ(find_token(text, token), padded_find_token(text, token))
        << "token '" << token << "' in '" << text << "'";
  }
}

// ---------------------------------------------------------------- substrings

TEST(Substrings, BeforeAfterAndAt) {
  EXPECT_EQ(my_before("abcdef", 3), "abc");
  EXPECT_EQ(my_before("abc", 10), "abc");
  EXPECT_EQ(my_before("abc", 0), "");
  EXPECT_EQ(my_before("abc", -1), "");
  EXPECT_EQ(my_before("", 2), "");

  EXPECT_EQ(my_after("abcdef", 2), "cdef");
  EXPECT_EQ(my_after("abc", 0), "abc");
  EXPECT_EQ(my_after("abc", 3), "");
  EXPECT_EQ(my_after("abc", 9), "");

  EXPECT_EQ(my_at("abcdef", 1, 3), "bc"); // an end index, not a count
  EXPECT_EQ(my_at("abcdef", 4, 99), "ef");
  EXPECT_EQ(my_at("abcdef", 6, 8), "");
  EXPECT_EQ(my_at("abcdef", 3, 3), "");
  EXPECT_EQ(my_at("abcdef", 3, 1), "");
  EXPECT_EQ(my_at("abcdef", 0, 6), "abcdef");
}

// ---------------------------------------------------------------- tokenisers

// Cuts the whole text into tokens, as the expression lexer does.
std::vector<String> all_tokens(String text, char sep) {
  std::vector<String> tokens;
  // The loop ends because each call consumes the token, and a text of separators alone leaves rest
  // empty; feeding rest back keeps the byte that ended the previous token.
  while (!text.empty()) {
    String rest;
    tokens.push_back(next_Stringtoken(text, sep, &rest));
    text = rest;
  }
  return tokens;
}

// Words may hold '.', ',' and '@'; a '-' joins a number only when a digit follows ('-x' gives '-'
// and 'x'); other non-word bytes are tokens of their own; runs of the separator never become
// tokens between words.
TEST(NextStringtoken, CutsWordsNumbersAndSingleBytes) {
  using v = std::vector<String>;
  EXPECT_EQ(all_tokens("  abc&(d", ' '), (v{"abc", "&", "(", "d"}));
  EXPECT_EQ(all_tokens("-12.5x", ' '), (v{"-12.5", "x"}));
  EXPECT_EQ(all_tokens("a.b,c@d", ' '), (v{"a.b,c@d"}));
  EXPECT_EQ(all_tokens("-x", ' '), (v{"-", "x"}));
  EXPECT_EQ(all_tokens("a;;b", ';'), (v{"a", "b"}));
  EXPECT_EQ(all_tokens("-1;2", ';'), (v{"-1", "2"}));
  EXPECT_EQ(all_tokens("not s1 or s_2", ' '), (v{"not", "s1", "or", "s_2"}));
}

// rest starts at the byte that ended the token, separator or not, so the next call sees '+' again;
// a token that reaches the end of the text leaves rest empty.
TEST(NextStringtoken, RestKeepsTheByteThatEndedTheToken) {
  String rest;
  EXPECT_EQ(next_Stringtoken("ab cd", ' ', &rest), "ab");
  EXPECT_EQ(rest, " cd");
  EXPECT_EQ(next_Stringtoken("ab+cd", ' ', &rest), "ab");
  EXPECT_EQ(rest, "+cd");
  EXPECT_EQ(next_Stringtoken("  ab", ' ', &rest), "ab");
  EXPECT_EQ(rest, "");
}

// A text of separators alone gives one separator as its token, not an empty one, and empties rest;
// only an empty text gives an empty token.
TEST(NextStringtoken, OnlySeparatorsOrNothing) {
  String rest = "unchanged?";
  EXPECT_EQ(next_Stringtoken("   ", ' ', &rest), " ");
  EXPECT_EQ(rest, "");
  rest = "unchanged?";
  EXPECT_EQ(next_Stringtoken("", ' ', &rest), "");
  EXPECT_EQ(rest, "");
  EXPECT_EQ(next_Stringtoken(";;", ';', &rest), ";");
  EXPECT_EQ(rest, "");
}

struct record_case {
  const char* text;
  const char* before;
  const char* after;
};

TEST(NextRecord, SplitsAtTheFirstSeparator) {
  // next_record returns the bytes before the first '/' and puts everything after it in rest, so a
  // doubled separator leaves one in rest ('a//b' gives 'a' and '/b'); without a separator rest is
  // empty.
  const record_case cases[] = {
      {"abc", "abc", ""}, {"a//b", "a", "/b"}, {"", "", ""},
      {"a/", "a", ""},    {"/a", "", "a"},     {"a/b/c", "a", "b/c"},
  };
  for (const auto& c : cases) {
    String rest = "junk";
    EXPECT_EQ(next_record(c.text, '/', rest), c.before) << "text '" << c.text << "'";
    EXPECT_EQ(rest, c.after) << "text '" << c.text << "'";
  }
}

TEST(LastRecord, SplitsAtTheLastSeparator) {
  // last_record returns the bytes before the last '/' and puts the part after it in the out
  // parameter; without a separator the whole text is returned and the last part is empty.
  const record_case cases[] = {
      {"a/b/c", "a/b", "c"}, {"/c", "", "c"}, {"abc", "abc", ""}, {"", "", ""}, {"a/", "a", ""},
  };
  for (const auto& c : cases) {
    String last = "junk";
    EXPECT_EQ(last_record(c.text, '/', last), c.before) << "text '" << c.text << "'";
    EXPECT_EQ(last, c.after) << "text '" << c.text << "'";
  }
}

// Passing the same String as input and output must still work: walking 'a/b/c' gives 'a' and
// leaves 'b/c', then 'b' and leaves 'c'.
TEST(Records, TheOutParameterMayBeTheInputItself) {
  String path = "a/b/c";
  EXPECT_EQ(next_record(path, '/', path), "a");
  EXPECT_EQ(path, "b/c");
  EXPECT_EQ(last_record(path, '/', path), "b");
  EXPECT_EQ(path, "c");
}

// ---------------------------------------------------------------- rewriting

TEST(SubstituteChar, ByTextAndByByte) {
  // An empty replacement text deletes each occurrence; a longer one is inserted whole in its
  // place.
  EXPECT_EQ(substitute_char("a\\b\\c", '\\', String("/")), "a/b/c");
  EXPECT_EQ(substitute_char("a b", ' ', String("")), "ab");
  EXPECT_EQ(substitute_char("a\"b", '"', String("\\\"")), "a\\\"b");
  EXPECT_EQ(substitute_char("", 'a', String("xyz")), "");
  EXPECT_EQ(substitute_char("a\\b\\", '\\', '/'), "a/b/");
  EXPECT_EQ(substitute_char("abc", 'x', '/'), "abc");
}

// Only the space byte is trimmed, so a tab at either end stays. clever_substitute_space trims the
// same way and then turns each inner space into the given byte, one for one ('my  run ' gives
// 'my__run'), leaving tabs as they are.
TEST(Trimming, OnlySpaceBytesAtBothEnds) {
  EXPECT_EQ(cancel_begin_end_spaces("   "), "");
  EXPECT_EQ(cancel_begin_end_spaces(""), "");
  EXPECT_EQ(cancel_begin_end_spaces("  a b  "), "a b");
  EXPECT_EQ(cancel_begin_end_spaces("\ta "), "\ta");
  EXPECT_EQ(cancel_begin_end_spaces(" a\t"), "a\t");
  EXPECT_EQ(clever_substitute_space("my  run ", '_'), "my__run");
  EXPECT_EQ(clever_substitute_space("   ", '_'), "");
  EXPECT_EQ(clever_substitute_space(" a b\tc ", '_'), "a_b\tc");
}

// ---------------------------------------------------------------- file names

TEST(SupressFilenameExtension, RemovesOnlyARealExtension) {
  // The dot must lie in the last component, after both '/' and '\\', so 'a.b/chart' and 'a.\\b'
  // keep their text; a name that is only an extension loses it all ('.plx' gives '', 'dir/.plx'
  // gives 'dir/'), and 'a..b' is left whole.
  const std::pair<const char*, const char*> cases[] = {
      {"dir/chart.plx", "dir/chart"},
      {"a.b/chart", "a.b/chart"},
      {"chart", "chart"},
      {"chart.", "chart"},
      {"../chart", "../chart"},
      {".plx", ""},
      {"a..b", "a..b"},
      {"a.b.c", "a.b"},
      {"model.txt", "model"},
      {"-h", "-h"},
      {"dir.x/", "dir.x/"},
      {"a.\\b", "a.\\b"},
      {"dir/.plx", "dir/"},
      {"/abs/path/chart.sct", "/abs/path/chart"},
      {"", ""},
  };
  for (const auto& [name, expected] : cases) {
    EXPECT_EQ(supress_filename_extension(name), expected) << "name '" << name << "'";
  }
}

struct relative_case {
  const char* dir;
  const char* base;
  const char* expected;
};

TEST(RelativeDirectoryPath, WritesDirRelativeToBase) {
  // The shared leading components are dropped, each remaining component of base becomes '..', and
  // the rest of dir follows ('C:/x/y' against 'C:/work/charts' gives '../../x/y'); another drive
  // gives dir unchanged, and equal paths give '.'.
  const relative_case cases[] = {
      {"C:/work/charts/sub", "C:/work/charts", "sub"},
      {"C:/work/charts/sub/deep", "C:/work/charts", "sub/deep"},
      {"C:/work/other", "C:/work/charts", "../other"},
      {"C:/work", "C:/work/charts", ".."},
      {"C:/x/y", "C:/work/charts", "../../x/y"},
      {"D:/z", "C:/work/charts", "D:/z"},
      {"C:/work/charts", "C:/work/charts", "."},
      {"C:/a", "C:/a/b/c", "../.."},
      {"/home/u/charts", "/home/u/work", "../charts"},
      {"/home/u", "/home/u/a/b", "../.."},
      // Same directory written with and without a trailing separator.
      {"C:", "C:/", "."},
      {"C:/", "C:", "."},
      {"/home/u/", "/home/u", "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(relative_directory_path(c.dir, c.base), c.expected)
        << "dir '" << c.dir << "' against '" << c.base << "'";
  }
}

// Runs a test body in another current directory and comes back.
class in_directory {
public:
  // Saves the current directory before leaving it; the destructor goes back even when an ASSERT
  // ends the test early, so later tests keep their working directory.
  explicit in_directory(const std::filesystem::path& there)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(there);
  }
  ~in_directory() { std::filesystem::current_path(previous_); }

private:
  std::filesystem::path previous_;
};

TEST(CurrentDirectory, EmptyBaseStandsForTheCurrentDirectory) {
  temp_dir folder;
  std::filesystem::create_directory(folder.path() / "sub");
  // canonical resolves symbolic links in the temporary folder's path, so the text can equal the
  // current directory as the system reports it.
  const String here = std::filesystem::canonical(folder.path()).string();
  in_directory moved(here);
  EXPECT_EQ(my_current_directory(), here);
  EXPECT_EQ(relative_directory_path(here + "/sub", ""), "sub");
  EXPECT_EQ(relative_directory_path(here, ""), ".");
  EXPECT_EQ(relative_directory_path(std::filesystem::path(here).parent_path().string(), ""), "..");
}

} // namespace

namespace {

// A coordinate must read back as the double nearest to the text, as the C library
// reads it, or a chart saved and read again drifts by one unit in the last place.
TEST(StodRounding, ReadsTheNearestDoubleOfEveryShortDecimal) {
  // The fixed seed draws the same 20000 texts on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> digits(0, 999999);
  std::uniform_int_distribution<int> point(1, 6);
  for (int i = 0; i < 20000; ++i) {
    // Up to six digits with a point placed 1 to 6 bytes from the end, clamped to the number's
    // length: 42 with a point at 5 gives '.42', which then gets a leading 0, because the state
    // machine refuses '.5'.
    String text = std::to_string(digits(random));
    const int at = std::min<int>(point(random), static_cast<int>(text.size()));
    text.insert(text.size() - at, ".");
    if (text[0] == '.') {
      text.insert(0, "0");
    }
    // Each text is tried plain, negative and with exponents in both letter cases, each exponent
    // signed as Stod requires; exact equality with std::strtod demands the nearest double.
    for (const String& candidate : {text, "-" + text, text + "e-3", text + "E+4"}) {
      SCOPED_TRACE(candidate);
      EXPECT_EQ(Stod(candidate, '.'), std::strtod(candidate.c_str(), nullptr));
    }
  }
  // The comma separator and overflow to infinity of either sign are held to the same exact
  // equality.
  EXPECT_EQ(Stod("12,5", ','), 12.5);
  EXPECT_EQ(Stod("1e400", '.'), std::numeric_limits<double>::infinity());
  EXPECT_EQ(Stod("-1e400", '.'), -std::numeric_limits<double>::infinity());
}

} // namespace
