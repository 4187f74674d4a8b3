// Coordinates in chart files: %g where it has no exponent, plain decimal
// notation elsewhere, and storable only when the text reads back and stays put.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "chartfile/number_format.hpp"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();

struct number_case {
  double value;
  const char* text;
  bool storable;
};

TEST(writer_number, format_and_storability) {
  const number_case cases[] = {
      {12.5, "12.5", true},
      {100, "100", true},
      {0.333333, "0.333333", true},
      {1.0 / 3, "0.333333", true},
      {-4.25, "-4.25", true},
      {12.3456789, "12.3457", true},
      {0, "0", true},
      {-0.0, "0", true},
      {0.0001, "0.0001", true},
      {999999, "999999", true},
      // Where %g switches to an exponent: the same digits in plain notation.
      {1e-7, "0.0000001", true},
      {-1.234567e-5, "-0.0000123457", true},
      {0.00009999995, "0.0001", true},
      {999999.5, "1000000", true},
      {1e7, "10000000", true},
      {123456789, "123457000", true},
      {-98765432.1, "-98765400", true},
      {2147480000, "2147480000", true},
      // Integers of any length read back: the reader's rule is the writer's.
      {2147483647, "2147480000", true},
      {2147490000, "2147490000", true},
      {-2147483648.0, "-2147480000", true},
      {-2147490000.0, "-2147490000", true},
      {3e9, "3000000000", true},
      {1e300, nullptr, true},
      {std::numeric_limits<double>::max(), nullptr, true},
      {std::numeric_limits<double>::lowest(), nullptr, true},
      {1e-300, nullptr, true},
      {std::numeric_limits<double>::denorm_min(), nullptr, true},
      {inf, "inf", false},
      {-inf, "-inf", false},
      {nan_value, nullptr, false},
  };
  for (const number_case& c : cases) {
    SCOPED_TRACE(c.value);
    const String text = plx_format_coordinate(c.value);
    if (c.text != nullptr) {
      EXPECT_EQ(text, c.text);
    }
    EXPECT_EQ(text.find('e'), String::npos);
    EXPECT_EQ(plx_coordinate_storable(c.value), c.storable) << text;
  }
}

TEST(writer_number, tiny_and_huge_values_have_no_exponent) {
  const String tiny = plx_format_coordinate(1e-300);
  EXPECT_EQ(tiny, "0." + String(299, '0') + "1");
  const String huge = plx_format_coordinate(1e300);
  EXPECT_EQ(huge, "1" + String(300, '0'));
  EXPECT_EQ(plx_format_coordinate(-1.5e-10), "-0.00000000015");
}

// The reader's view of a number token: the nearest double of an integer or a
// decimal text, nothing for other texts and for numbers no double holds.
TEST(writer_number, text_values_follow_the_reader) {
  struct value_case {
    const char* text;
    std::optional<double> value;
  };
  const value_case cases[] = {
      {"12", 12.0},
      {"-3", -3.0},
      {"-0", 0.0},
      {"2147483647", 2147483647.0},
      {"-2147483648", -2147483648.0},
      {"0002147483647", 2147483647.0},
      {"2147483648", 2147483648.0},
      {"-2147483649", -2147483649.0},
      {"3000000000", 3e9},
      {"99999999999999999999999", 99999999999999999999999.0},
      {"9007199254740993", 9007199254740992.0}, // the nearest double, ties to even
      {"12.5", 12.5},
      {"-0.25", -0.25},
      {"0.0000001", 1e-7},
      {"4000000000.5", 4000000000.5},
      // Stod answers 0 when the text ends at the point, as the reader then does.
      {"12.", 0.0},
      {"", std::nullopt},
      {"-", std::nullopt},
      {".5", std::nullopt},
      {"1e5", std::nullopt},
      {"1.5e3", std::nullopt},
      {"inf", std::nullopt},
      {"nan", std::nullopt},
  };
  for (const value_case& c : cases) {
    EXPECT_EQ(plx_number_value(c.text), c.value) << c.text;
  }
  // Beyond the range of double: no value, whatever the form.
  EXPECT_FALSE(plx_number_value(String(400, '9')));
  EXPECT_FALSE(plx_number_value("-" + String(400, '9')));
  EXPECT_FALSE(plx_number_value(String(5000, '9') + "." + String(5000, '9')));
  EXPECT_EQ(plx_number_value("0." + String(400, '0') + "1"), 0.0);
}

// What a chart read back holds is the value at 6 significant digits, and
// writing that value again gives the same text.
TEST(writer_number, read_back_values_are_fixed_points) {
  std::mt19937_64 engine(20240611);
  for (int i = 0; i < 20000; ++i) {
    // Magnitudes from 1e-12 to 1e12, both signs.
    const double mantissa = static_cast<double>(engine() >> 11) / 9007199254740992.0;
    const int exponent = static_cast<int>(engine() % 25) - 12;
    double value = (1 + mantissa) * std::pow(10.0, exponent);
    if (engine() % 2 == 0) {
      value = -value;
    }
    SCOPED_TRACE(value);
    const String text = plx_format_coordinate(value);
    ASSERT_EQ(text.find('e'), String::npos);
    const std::optional<double> back = plx_coordinate_read_back(value);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(plx_format_coordinate(*back), text);
    EXPECT_EQ(plx_coordinate_read_back(*back), back);
    // The double nearest to the value rounded to 6 significant digits.
    char rounded[64];
    std::snprintf(rounded, sizeof rounded, "%.6g", value);
    EXPECT_EQ(plx_format_g(value), rounded);
    EXPECT_EQ(*back, std::strtod(rounded, nullptr));
  }
}

// Most coordinates have a few decimals, and both directions take a shorter way for
// them: the text must still be printf's "%g", and the value strtod's.
TEST(writer_number, few_decimals_match_printf_and_strtod) {
  std::mt19937_64 engine(20261214);
  const auto check_format = [](double value) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%g", value);
    ASSERT_EQ(plx_format_g(value), expected) << value;
  };
  for (int i = 0; i < 40000; ++i) {
    const int digits = 1 + static_cast<int>(engine() % 9);
    long long m = static_cast<long long>(engine() % 1000000000);
    for (int k = digits; k < 9; ++k) {
      m /= 10;
    }
    const int places = static_cast<int>(engine() % 13);
    String text = std::to_string(m);
    if (places > 0) {
      text =
          String(static_cast<std::size_t>(std::max(0, places + 1 - static_cast<int>(text.size()))),
                 '0') +
          text;
      text.insert(text.size() - static_cast<std::size_t>(places), ".");
    }
    if (engine() % 2 == 0) {
      text = "-" + text;
    }
    SCOPED_TRACE(text);
    // Texts as the reader meets them: the nearest double, as strtod gives it.
    const double nearest = std::strtod(text.c_str(), nullptr);
    const std::optional<double> read = plx_number_value(text);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(*read, nearest);
    ASSERT_EQ(std::signbit(*read), std::signbit(nearest));
    check_format(nearest);
    // Values a computation leaves a rounding error away from a short decimal.
    check_format(std::nextafter(nearest, 1e300));
    check_format(std::nextafter(nearest, -1e300));
    check_format(nearest * 0.1 * 3);
  }
  for (double value : {0.0, -0.0, 0.0001, 0.00009999, 0.0001000001, 123456.0, 999999.0, 999999.4,
                       999999.5, 1e6, 1234567.0, 0.1 + 0.2, 1e-5, 3.25 * 99, -1.75}) {
    check_format(value);
  }
}

// Texts the reader reads as Stod does, though a double would hold another value.
TEST(writer_number, decimal_texts_stod_refuses_read_as_zero) {
  for (const char* text : {"12.", "-5.", "01.5", "-00.25", "000.1"}) {
    const std::optional<double> value = plx_number_value(text);
    ASSERT_TRUE(value.has_value()) << text;
    EXPECT_EQ(*value, 0.0) << text;
    EXPECT_FALSE(std::signbit(*value)) << text;
  }
  EXPECT_TRUE(std::signbit(*plx_number_value("-0.0")));
  EXPECT_TRUE(std::signbit(*plx_number_value("-0")));
}

} // namespace
