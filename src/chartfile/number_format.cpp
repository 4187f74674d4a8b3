#include "chartfile/number_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// "%g"'s exponent form moved into plain notation: mantissa digits d.ddddd and
// exponent e become the same digits with the point moved e places.
String expand_exponent(const String& text) {
  const auto e = text.find('e');
  String mantissa = text.substr(0, e);
  const int exponent = std::atoi(text.c_str() + e + 1);
  String sign;
  if (!mantissa.empty() && mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  // The digits alone, and where the point stands among them.
  String digits;
  int point = -1;
  for (char c : mantissa) {
    if (c == '.') {
      point = static_cast<int>(digits.size());
    } else {
      digits += c;
    }
  }
  if (point < 0) {
    point = static_cast<int>(digits.size());
  }
  point += exponent;
  const int count = static_cast<int>(digits.size());
  if (point >= count) {
    return sign + digits + String(static_cast<std::size_t>(point - count), '0');
  }
  if (point <= 0) {
    return sign + "0." + String(static_cast<std::size_t>(-point), '0') + digits;
  }
  return sign + digits.substr(0, static_cast<std::size_t>(point)) + "." +
         digits.substr(static_cast<std::size_t>(point));
}

// True when `text`, a shortest fixed-notation text of a double, is what "%g"
// writes for it: at most 6 significant digits (the value then needs no rounding
// to 6 digits) and a first digit in the places where "%g" chooses the fixed
// notation, from 10^-4 to 10^5.
bool written_as_g(const char* text, const char* end) {
  const char* p = text + (*text == '-' ? 1 : 0);
  const char* const integer = p;
  while (p != end && is_digit(*p)) {
    ++p;
  }
  const char* const integer_end = p;
  const char* const fraction = p != end ? p + 1 : end;
  int exponent = 0;
  const char* first = nullptr; // the first significant digit
  if (integer_end - integer > 1 || *integer != '0') {
    exponent = static_cast<int>(integer_end - integer) - 1;
    first = integer;
  } else {
    first = fraction;
    while (first != end && *first == '0') {
      ++first;
    }
    if (first == end) {
      return true; // zero
    }
    exponent = -static_cast<int>(first - fraction) - 1;
  }
  if (exponent < -4 || exponent >= 6) {
    return false;
  }
  // The last significant digit: a shortest text ends its fraction with one.
  const char* last = end - 1;
  if (fraction == end) {
    while (last != first && *last == '0') {
      --last;
    }
  }
  const long digits = (last - first + 1) - (first < integer_end && last >= fraction ? 1 : 0);
  return digits <= 6;
}

} // namespace

std::size_t plx_format_g(char* to, double value) {
  // As "%g" writes it in the C locale, whatever locale the program runs in (a
  // decimal comma would not read back). Most coordinates have a few digits: their
  // shortest text is then "%g"'s, and much quicker to find than a rounding to 6
  // digits.
  char* const end = to + plx_format_g_room;
  if (std::isfinite(value)) {
    const std::to_chars_result shortest = std::to_chars(to, end, value, std::chars_format::fixed);
    if (shortest.ec == std::errc() && written_as_g(to, shortest.ptr)) {
      return static_cast<std::size_t>(shortest.ptr - to);
    }
  }
  return static_cast<std::size_t>(std::to_chars(to, end, value, std::chars_format::general, 6).ptr -
                                  to);
}

String plx_format_g(double value) {
  char text[plx_format_g_room];
  return String(text, plx_format_g(text, value));
}

String plx_format_coordinate(double value) {
  if (value == 0) {
    return "0";
  }
  String text = plx_format_g(value);
  if (!std::isfinite(value) || text.find('e') == String::npos) {
    return text;
  }
  return expand_exponent(text);
}

std::optional<double> plx_number_value(std::string_view text) {
  std::size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
  const std::size_t first_digit = i;
  while (i < text.size() && is_digit(text[i])) {
    ++i;
  }
  if (i == first_digit) {
    return std::nullopt;
  }
  double value = 0;
  if (i == text.size()) {
    // An integer: its nearest double, whatever its length.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      return std::nullopt;
    }
  } else {
    if (text[i] != '.') {
      return std::nullopt;
    }
    for (++i; i < text.size(); ++i) {
      if (!is_digit(text[i])) {
        return std::nullopt;
      }
    }
    value = Stod(String(text), '.');
  }
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> plx_coordinate_read_back(double value) {
  if (!std::isfinite(value)) {
    return std::nullopt;
  }
  const String text = plx_format_coordinate(value);
  const std::optional<double> read = plx_number_value(text);
  if (!read || plx_format_coordinate(*read) != text) {
    return std::nullopt;
  }
  return read;
}

bool plx_coordinate_storable(double value) {
  return plx_coordinate_read_back(value).has_value();
}
