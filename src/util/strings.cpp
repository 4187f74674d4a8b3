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

namespace {

std::size_t digits_at(const String& s, std::size_t i) {
  std::size_t n = 0;
  while (i + n < s.size() && is_digit(s[i + n])) {
    ++n;
  }
  return n;
}

// Where the first significant digit of a number text accepted by Stod (with "."
// as its separator, and not zero) stands, as a power of ten: 0 or more when the
// number is 1 or more.
long magnitude(const String& text) {
  constexpr long cap = 100000;
  std::size_t i = text[0] == '-' ? 1 : 0;
  const std::size_t integer_digits = digits_at(text, i);
  long order = 0;
  if (text[i] != '0') {
    order = static_cast<long>(integer_digits) - 1;
  } else {
    // "0" then the separator: the zeros after it come before the first digit.
    i += integer_digits + 1;
    std::size_t zeros = 0;
    while (i + zeros < text.size() && text[i + zeros] == '0') {
      ++zeros;
    }
    order = -static_cast<long>(std::min<std::size_t>(zeros, cap)) - 1;
  }
  const std::size_t e = text.find_first_of("eE");
  if (e != String::npos) {
    std::size_t k = e + 1;
    const bool negative = text[k] == '-';
    k += (text[k] == '-' || text[k] == '+') ? 1 : 0;
    long exponent = 0;
    for (; k < text.size(); ++k) {
      exponent = std::min(exponent * 10 + (text[k] - '0'), cap);
    }
    order += negative ? -exponent : exponent;
  }
  return order;
}

} // namespace

// Decimal text to double with the given decimal separator. The text must be, after
// leading spaces: an optional "-", then "0" or a digit 1..9 followed by digits,
// then optionally the separator and at least one digit, then optionally an
// exponent: "e" or "E", an optional sign and a digit 1..9 followed by digits. "0"
// takes no exponent without a fraction, and "-0" is not a number. Anything else
// gives 0. A number is read as the nearest double; beyond the range of double it
// is the infinity of its sign, below it zero.
double Stod(String s, char separator) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') {
    ++i;
  }
  const std::size_t start = i;
  const bool negative = i < s.size() && s[i] == '-';
  i += negative ? 1 : 0;
  const std::size_t integer_digits = digits_at(s, i);
  if (integer_digits == 0) {
    return 0.0;
  }
  const bool zero = s[i] == '0';
  if (zero && integer_digits > 1) {
    return 0.0;
  }
  i += integer_digits;
  bool fraction = false;
  if (i < s.size() && s[i] == separator) {
    const std::size_t fraction_digits = digits_at(s, i + 1);
    if (fraction_digits == 0) {
      return 0.0;
    }
    i += 1 + fraction_digits;
    fraction = true;
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    if (zero && !fraction) {
      return 0.0;
    }
    ++i;
    i += (i < s.size() && (s[i] == '+' || s[i] == '-')) ? 1 : 0;
    if (i == s.size() || s[i] < '1' || s[i] > '9') {
      return 0.0;
    }
    i += digits_at(s, i);
  }
  if (i != s.size() || (zero && !fraction && negative)) {
    return 0.0;
  }

  String text = s.substr(start);
  if (separator != '.') {
    std::replace(text.begin(), text.end(), separator, '.');
  }
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    const double limit = magnitude(text) >= 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -limit : limit;
  }
  return value;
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
  // The token is looked for as " token " in " s ", where every byte of s that is
  // not a word byte counts as a space; this walks s in place instead of making
  // that copy (renamings and signal names are searched many times per export).
  const std::size_t size = s.size();
  const std::size_t length = token.size();
  for (std::size_t at = 0; at + length <= size; ++at) {
    if ((at > 0 && is_word_byte(s[at - 1])) ||
        (at + length < size && is_word_byte(s[at + length]))) {
      continue;
    }
    std::size_t k = 0;
    while (k < length && (is_word_byte(s[at + k]) ? s[at + k] : ' ') == token[k]) {
      ++k;
    }
    if (k == length) {
      return to_int(at);
    }
  }
  return -1;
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
