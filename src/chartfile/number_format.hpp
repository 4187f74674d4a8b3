// Numbers in chart files. The chart file reader takes no exponent: a coordinate is
// an integer token "-?digits" or a decimal token "-?digits.digits", and
// plx_number_value is the one rule that gives either its value, for the reader's
// grammar and for the writer's storability rules alike. So a coordinate is
// written with C's "%g" (6 significant digits) when that form has no exponent,
// and otherwise with the same 6 significant digits in plain decimal notation
// (1e-07 becomes 0.0000001, 1.5e+07 becomes 15000000).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "util/strings.hpp"

// C's "%g" (6 significant digits, possibly with an exponent) in the C locale.
String plx_format_g(double value);
// The same written into `to`, which has room for plx_format_g_room bytes; gives
// the length of the text.
inline constexpr std::size_t plx_format_g_room = 48;
std::size_t plx_format_g(char* to, double value);

// The text of a coordinate in a chart file. Negative zero is written "0" (the
// reader has no negative zero, and "-0" would not be a fixed point); infinities
// and NaN get "inf", "-inf" and "nan", texts no reader takes: ask
// plx_coordinate_storable before writing.
String plx_format_coordinate(double value);

// The value the chart file reader gives a number token's text as a coordinate:
// the double nearest to an integer text (optional "-", digits, of any length) or
// to a decimal text (optional "-", digits, ".", optional digits, read with Stod
// and ".", so that a text ending at its point gives 0). None for any other text
// and for a number no double holds (beyond about 1.8e308): the reader refuses
// such a coordinate.
std::optional<double> plx_number_value(std::string_view text);

// The value a chart read back from a written file holds for this coordinate:
// plx_number_value of its text, that is the value at 6 significant digits
// (12.3456789 comes back as 12.3457). None when the coordinate is not storable.
std::optional<double> plx_coordinate_read_back(double value);

// True when the written text reads back and stays put: the value read back is
// written with the same text again, so saving, reading and saving again gives the
// same file. False for NaN and infinities only.
bool plx_coordinate_storable(double value);
