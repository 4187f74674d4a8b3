#include "chartfile/number_format.hpp"

#include <algorithm>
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

// Powers of ten that doubles hold exactly.
constexpr double exact_powers_of_ten[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Decimal digits a double holds exactly as an integer.
constexpr std::size_t exact_digits = 15;

// "%g" of a value of a few decimals, the most common coordinates, written into
// `to`; 0 for any other value. When value × 10^d is an integer m below 10^6 for a
// small d, the value lies within a rounding error of m / 10^d, a number of at most
// 6 significant digits, which is then what "%g" writes: m with its point moved d
// places, when its first digit stands where "%g" keeps the fixed notation (10^-4
// and above).
std::size_t few_decimals_g(char* to, double value) {
  if (value == 0) {
    char* at = to;
    if (std::signbit(value)) {
      *at++ = '-';
    }
    *at++ = '0';
    return static_cast<std::size_t>(at - to);
  }
  for (int d = 0; d <= 10; ++d) {
    const double scaled = value * exact_powers_of_ten[d];
    if (!(std::fabs(scaled) < 1e6)) {
      return 0; // seven digits at least, or not a number
    }
    if (scaled != std::trunc(scaled)) {
      continue;
    }
    long long m = static_cast<long long>(std::fabs(scaled));
    int places = d;
    while (places > 0 && m % 10 == 0) {
      m /= 10;
      --places;
    }
    char digits[8];
    const int count =
        static_cast<int>(std::to_chars(digits, digits + sizeof digits, m).ptr - digits);
    if (count - 1 - places < -4) {
      return 0; // "%g" takes the exponent form
    }
    char* at = to;
    if (value < 0) {
      *at++ = '-';
    }
    if (places == 0) {
      at = std::copy(digits, digits + count, at);
    } else if (count > places) {
      at = std::copy(digits, digits + count - places, at);
      *at++ = '.';
      at = std::copy(digits + count - places, digits + count, at);
    } else {
      *at++ = '0';
      *at++ = '.';
      at = std::fill_n(at, places - count, '0');
      at = std::copy(digits, digits + count, at);
    }
    return static_cast<std::size_t>(at - to);
  }
  return 0;
}

// The value of at most `exact_digits` decimal digits, exactly; a point among them
// is passed over.
double digits_value(std::string_view digits, bool negative) {
  long long n = 0;
  for (char c : digits) {
    if (c != '.') {
      n = n * 10 + (c - '0');
    }
  }
  const double value = static_cast<double>(n);
  return negative ? -value : value;
}

} // namespace

std::size_t plx_format_g(char* to, double value) {
  // As "%g" writes it in the C locale, whatever locale the program runs in (a
  // decimal comma would not read back).
  const std::size_t quick = few_decimals_g(to, value);
  if (quick != 0) {
    return quick;
  }
  return static_cast<std::size_t>(
      std::to_chars(to, to + plx_format_g_room, value, std::chars_format::general, 6).ptr - to);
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
  const bool negative = first_digit == 1;
  double value = 0;
  if (i == text.size()) {
    if (i - first_digit <= exact_digits) {
      return digits_value(text.substr(first_digit), negative);
    }
    // An integer: its nearest double, whatever its length.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
      return std::nullopt;
    }
  } else {
    if (text[i] != '.') {
      return std::nullopt;
    }
    const std::size_t point = i;
    for (++i; i < text.size(); ++i) {
      if (!is_digit(text[i])) {
        return std::nullopt;
      }
    }
    const std::size_t integer_digits = point - first_digit;
    const std::size_t fraction_digits = text.size() - point - 1;
    if (fraction_digits == 0 || (integer_digits > 1 && text[first_digit] == '0')) {
      return 0.0; // as Stod reads "12." and "01.5"
    }
    if (integer_digits + fraction_digits <= exact_digits) {
      // The digits as an integer and the power of ten are exact: their quotient is
      // the double nearest to the number.
      return digits_value(text.substr(first_digit), negative) /
             exact_powers_of_ten[fraction_digits];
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
