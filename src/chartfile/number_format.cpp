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

} // namespace

String plx_format_g(double value) {
  // As "%g" writes it in the C locale, whatever locale the program runs in (a
  // decimal comma would not read back).
  char buffer[64];
  const std::to_chars_result end =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
  return String(buffer, end.ptr);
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

std::optional<double> plx_number_value(const String& text) {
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
    value = Stod(text, '.');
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
