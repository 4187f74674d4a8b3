#include "util/strings.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

bool is_letter(char c) {
  // Clearing bit 5 folds lower case onto upper case and maps no other byte into A..Z.
  const unsigned folded = static_cast<unsigned char>(c) & ~0x20u;
  return folded >= 'A' && folded <= 'Z';
}

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

int to_int(std::size_t n) {
  return static_cast<int>(n);
}

} // namespace

bool is_word_byte(char c) {
  if (is_letter(c) || is_digit(c) || c == '_') {
    return true;
  }
  switch (static_cast<unsigned char>(c)) {
  case 0x8C:
  case 0xE0:
  case 0xE2:
  case 0xE7:
  case 0xE8:
  case 0xE9:
  case 0xEA:
  case 0xF4:
    return true;
  default:
    return false;
  }
}

// ---------------------------------------------------------------- conversions

std::unique_ptr<char[]> Stoa(const String& s) {
  auto copy = std::make_unique<char[]>(s.size() + 1);
  std::memcpy(copy.get(), s.data(), s.size());
  copy[s.size()] = '\0';
  return copy;
}

// Digit strings longer than 32 bits hold are not validated by callers. They wrap
// modulo 2^32 like two's complement 32-bit arithmetic: the running value is kept
// in an unsigned 32-bit integer (where wrapping is defined) and converted at the end.
int Stoi(String s) {
  if (s.empty()) {
    return 0;
  }
  std::uint32_t value = 0;
  bool negative = false;
  if (s[0] == '-') {
    negative = true;
  } else {
    value = static_cast<std::uint32_t>(static_cast<int>(s[0]) - '0');
  }
  for (std::size_t i = 1; i < s.size(); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(static_cast<int>(s[i]) - '0');
  }
  if (negative) {
    value = 0u - value;
  }
  return static_cast<int>(value);
}

// Decimal text to double with the given decimal separator. Digits are gathered in
// long double rather than in 32-bit integers, so long integer parts and more than
// nine fraction digits keep their value (to the precision of long double) instead
// of overflowing. The exponent saturates: past any exponent long double can
// represent the result is infinite or zero anyway, and the count stays small.
double Stod(String s, char separator) {
  enum class state {
    start,
    sign,
    zero,
    integer,
    fraction_start,
    fraction,
    exponent_start,
    exponent_sign,
    exponent,
    dead
  };
  constexpr long exponent_cap = 100000;

  state st = state::start;
  long double integer_part = 0;
  long double fraction = 0;
  long double divisor = 1;
  long double sign = 1;
  long exponent = 0;
  bool exponent_negative = false;
  bool accepted = false;

  for (char c : s) {
    accepted = false;
    const int digit = c - '0';
    switch (st) {
    case state::start:
      if (c == ' ') {
        st = state::start;
      } else if (c == '-') {
        st = state::sign;
        sign = -1;
      } else if (c == '0') {
        st = state::zero;
        integer_part = 0;
        accepted = true;
      } else if (c >= '1' && c <= '9') {
        st = state::integer;
        integer_part = digit;
        accepted = true;
      } else {
        st = state::dead;
      }
      break;
    case state::sign:
      if (c == '0') {
        st = state::zero;
        integer_part = 0;
      } else if (c >= '1' && c <= '9') {
        st = state::integer;
        integer_part = digit;
        accepted = true;
      } else {
        st = state::dead;
      }
      break;
    case state::zero:
      st = (c == separator) ? state::fraction_start : state::dead;
      break;
    case state::integer:
      if (is_digit(c)) {
        integer_part = integer_part * 10 + digit;
        accepted = true;
      } else if (c == separator) {
        st = state::fraction_start;
      } else if (c == 'e' || c == 'E') {
        st = state::exponent_start;
      } else {
        st = state::dead;
      }
      break;
    case state::fraction_start:
      if (is_digit(c)) {
        st = state::fraction;
        fraction = digit;
        divisor = 10;
        accepted = true;
      } else {
        st = state::dead;
      }
      break;
    case state::fraction:
      if (is_digit(c)) {
        fraction = fraction * 10 + digit;
        divisor = divisor * 10;
        accepted = true;
      } else if (c == 'e' || c == 'E') {
        st = state::exponent_start;
      } else {
        st = state::dead;
      }
      break;
    case state::exponent_start:
      if (c >= '1' && c <= '9') {
        st = state::exponent;
        exponent = digit;
        accepted = true;
      } else if (c == '-') {
        st = state::exponent_sign;
        exponent_negative = true;
      } else if (c == '+') {
        st = state::exponent_sign;
        exponent_negative = false;
      } else {
        st = state::dead;
      }
      break;
    case state::exponent_sign:
      if (c >= '1' && c <= '9') {
        st = state::exponent;
        exponent = digit;
        accepted = true;
      } else {
        st = state::dead;
      }
      break;
    case state::exponent:
      if (is_digit(c)) {
        exponent = exponent * 10 + digit;
        if (exponent > exponent_cap) {
          exponent = exponent_cap;
        }
        accepted = true;
      } else {
        st = state::dead;
      }
      break;
    case state::dead:
      break;
    }
  }
  if (!accepted) {
    return 0.0;
  }
  // The text is a number: convert it with correct rounding, so that a coordinate
  // reads back as the double nearest to what the file shows. Only a value beyond
  // the range of double takes the long way below.
  String text = s.substr(s.find_first_not_of(' '));
  if (separator != '.') {
    std::replace(text.begin(), text.end(), separator, '.');
  }
  double exact = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), exact, std::chars_format::general);
  if (error == std::errc() && end == text.data() + text.size()) {
    return exact;
  }
  long double value = (fraction / divisor + integer_part) * sign;
  if (exponent > 0 && value != 0) {
    // One multiplication or division by the whole power of ten rounds once, so
    // "1.5e-2" lands on the double nearest to 0.015; powers of ten are exact in
    // long double up to 10^27.
    long double power = 1;
    for (long i = 0; i < exponent && power <= std::numeric_limits<long double>::max(); ++i) {
      power *= 10;
    }
    value = exponent_negative ? value / power : value * power;
  }
  // Converting a long double beyond the range of double is undefined; answer with
  // the infinity of the right sign instead.
  constexpr long double largest = std::numeric_limits<double>::max();
  if (value > largest) {
    return std::numeric_limits<double>::infinity();
  }
  if (value < -largest) {
    return -std::numeric_limits<double>::infinity();
  }
  return static_cast<double>(value);
}

String unslong2S(unsigned long n) {
  return std::to_string(n);
}

// ---------------------------------------------------------------- classes and checks

bool est_lc(char c) {
  return is_letter(c) || is_digit(c) || c == '_' || c == '.' || c == ',' || c == '@';
}

bool checkuint(const String& s) {
  if (s.empty()) {
    return false;
  }
  for (char c : s) {
    if (!is_digit(c)) {
      return false;
    }
  }
  return true;
}

bool checkvarname_with_pre_underscore(const String& s) {
  if (s.empty()) {
    return false;
  }
  if (!is_letter(s.front()) && s.front() != '_') {
    return false;
  }
  for (std::size_t i = 1; i + 1 < s.size(); ++i) {
    if (!is_letter(s[i]) && !is_digit(s[i]) && s[i] != '_') {
      return false;
    }
  }
  return is_letter(s.back()) || is_digit(s.back());
}

// ---------------------------------------------------------------- searching

bool contains(String s, String sub) {
  return s.find(sub) != String::npos;
}

int find(String s, String sub) {
  const std::size_t at = s.find(sub);
  return at == String::npos ? -1 : to_int(at);
}

int char_occurences(const String& s, char c) {
  int n = 0;
  for (char b : s) {
    if (b == c) {
      ++n;
    }
  }
  return n;
}

int find_token(const String& s, const String& token) {
  String words = " ";
  words.reserve(s.size() + 2);
  for (char c : s) {
    words += is_word_byte(c) ? c : ' ';
  }
  words += ' ';
  // The padded copy has one more byte in front, which the leading space of the
  // padded token absorbs: the match index is the token's index in s.
  const std::size_t at = words.find(" " + token + " ");
  return at == String::npos ? -1 : to_int(at);
}

bool contains_token(const String& s, const String& token) {
  return find_token(s, token) >= 0;
}

// ---------------------------------------------------------------- substrings

String my_before(String s, int n) {
  if (n <= 0 || s.empty()) {
    return "";
  }
  return s.substr(0, static_cast<std::size_t>(n));
}

String my_after(const String& s, int pos) {
  if (pos < 0) {
    pos = 0;
  }
  if (static_cast<std::size_t>(pos) >= s.size()) {
    return "";
  }
  return s.substr(static_cast<std::size_t>(pos));
}

String my_at(const String& s, int first, int end) {
  if (first < 0) {
    first = 0;
  }
  if (static_cast<std::size_t>(first) >= s.size() || end <= first) {
    return "";
  }
  return s.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(end - first));
}

// ---------------------------------------------------------------- tokenisers

String next_Stringtoken(String s, char sep, String* rest) {
  std::size_t start = 0;
  while (start < s.size() && s[start] == sep) {
    ++start;
  }
  if (s.empty()) {
    *rest = "";
    return "";
  }
  if (start == s.size()) {
    *rest = "";
    return String(1, sep);
  }
  const char c = s[start];
  std::size_t end = start + 1;
  if (c == '-') {
    while (end < s.size() && (is_digit(s[end]) || s[end] == '.') && s[end] != sep) {
      ++end;
    }
  } else if (est_lc(c)) {
    while (end < s.size() && est_lc(s[end]) && s[end] != sep) {
      ++end;
    }
  }
  String token = s.substr(start, end - start);
  *rest = s.substr(end);
  return token;
}

namespace {

// The text before index `at` of `s`; `after` receives the text behind it, or "" when
// `at` is npos and the result is `s` whole. `after` may be `s` itself.
String split_at(const String& s, std::size_t at, String& after) {
  if (at == String::npos) {
    String whole = s;
    after = "";
    return whole;
  }
  String before = s.substr(0, at);
  after = s.substr(at + 1);
  return before;
}

} // namespace

String next_record(const String& s, char sep, String& rest) {
  return split_at(s, s.find(sep), rest);
}

String last_record(const String& s, char sep, String& last) {
  return split_at(s, s.rfind(sep), last);
}

// ---------------------------------------------------------------- rewriting

String substitute_char(const String& s, char c, const String& by) {
  String result;
  result.reserve(s.size());
  for (char b : s) {
    if (b == c) {
      result += by;
    } else {
      result += b;
    }
  }
  return result;
}

String substitute_char(const String& s, char c, char by) {
  String result = s;
  for (char& b : result) {
    if (b == c) {
      b = by;
    }
  }
  return result;
}

String cancel_begin_end_spaces(const String& s) {
  const std::size_t first = s.find_first_not_of(' ');
  if (first == String::npos) {
    return "";
  }
  const std::size_t last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

String clever_substitute_space(const String& s, char by) {
  return substitute_char(cancel_begin_end_spaces(s), ' ', by);
}

// ---------------------------------------------------------------- file names

String supress_filename_extension(const String& name) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  if (dot == String::npos || (slash != String::npos && dot < slash)) {
    return name;
  }
  if (dot + 1 == name.size()) {
    return name.substr(0, dot); // a trailing dot goes
  }
  const char after = name[dot + 1];
  if (after == '/' || after == '\\') {
    return name;
  }
  if (dot == 0) {
    return "";
  }
  if (name[dot - 1] == '.') {
    return name; // "a..b" and the like are not an extension
  }
  return name.substr(0, dot);
}

String my_current_directory() {
  std::error_code ec;
  const std::filesystem::path here = std::filesystem::current_path(ec);
  if (ec) {
    return "";
  }
  return substitute_char(here.string(), '\\', '/');
}

String relative_directory_path(const String& dir, const String& base_in) {
  const String base = base_in.empty() ? my_current_directory() : base_in;
  if (dir == base) {
    return ".";
  }
  String dir_rest = dir;
  String base_rest = base;
  String dir_remainder;
  String base_remainder;
  for (;;) {
    dir_remainder = dir_rest;
    base_remainder = base_rest;
    if (dir_remainder.empty() && base_remainder.empty()) {
      // Both paths were used up with equal components: they differ only by
      // separators ("C:" against "C:/") and name the same directory.
      return ".";
    }
    String tail;
    const String dir_component = next_record(dir_remainder, '/', tail);
    dir_rest = tail;
    const String base_component = next_record(base_remainder, '/', tail);
    base_rest = tail;
    if (dir_component != base_component) {
      break;
    }
  }
  String climb;
  if (!base_remainder.empty()) {
    for (int i = char_occurences(base_remainder, '/'); i > 0; --i) {
      climb += "../";
    }
    climb += "..";
  }
  if (dir_remainder == dir && (dir.empty() || dir[0] != '/')) {
    return dir; // nothing in common, e.g. another drive
  }
  if (dir_remainder.empty()) {
    return climb;
  }
  if (base_remainder.empty()) {
    return dir_remainder;
  }
  return climb + "/" + dir_remainder;
}
