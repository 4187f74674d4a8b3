// Coordinates in chart files. The chart file reader takes no exponent: an integer
// token is read as a 32-bit int (atoi), a decimal token "-?digits.digits" with
// Stod. So a coordinate is written with C's "%g" (6 significant digits) when that
// form has no exponent, and otherwise with the same 6 significant digits in plain
// decimal notation (1e-07 becomes 0.0000001, 1.5e+07 becomes 15000000).
#pragma once

#include <optional>

#include "util/strings.hpp"

// C's "%g" (6 significant digits, possibly with an exponent) in the C locale.
String plx_format_g(double value);

// The text of a coordinate in a chart file. Negative zero is written "0" (the
// reader has no negative zero, and "-0" would not be a fixed point); infinities
// and NaN get "inf", "-inf" and "nan", texts no reader takes: ask
// plx_coordinate_storable before writing.
String plx_format_coordinate(double value);

// The value the chart file reader gives a number token's text, when it gives one:
// an integer text (optional "-", digits) within the range of int, or a decimal
// text (optional "-", digits, ".", optional digits) read with Stod and ".".
// Anything else, and integers beyond 32 bits, have no value.
std::optional<double> plx_coordinate_text_value(const String& text);

// The value a chart read back from a written file holds for this coordinate:
// plx_coordinate_text_value of its text. This is the value at 6 significant
// digits (12.3456789 comes back as 12.3457), possibly one unit in the last place
// away from the nearest double, since Stod rounds twice. None when the
// coordinate is not storable.
std::optional<double> plx_coordinate_read_back(double value);

// True when the written text reads back and stays put: the value read back is
// written with the same text again, so saving, reading and saving again gives the
// same file. False for NaN and infinities, and for magnitudes whose plain text is
// an integer beyond 2147483647 (the reader's integers are 32-bit).
bool plx_coordinate_storable(double value);
