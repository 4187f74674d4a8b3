// The Light Esterel (LE) exporter: the chart container's put_le and the LE texts
// of the records are members declared with the model; this header adds the free
// functions and the warning texts the exporter sends to its sink.
#pragma once

#include <ostream>

#include "model/declarations.hpp"
#include "util/strings.hpp"

// The method text of a function: result type, name and argument types,
// 'r f(a,b)'.
std::ostream& operator<<(std::ostream& out, const plx_declaration_functions& function);

// True when the condition tests a value rather than signals: it contains one of
// "#", "<", ">", "<=", ">=", "==", "!=" anywhere.
bool data_LE_expression(const String& condition);

namespace pellox {

// Warnings of the LE exporter, one sink call each.
inline constexpr const char* le_warning_no_initial =
    "WARNING: No initial transition found!\n\nle code generation will be incomplete ...";
inline constexpr const char* le_warning_no_initial_component =
    "WARNING: No initial transition found about one of automata at least!\n\n"
    "le code generation will be incomplete ...";
inline constexpr const char* le_warning_suspend =
    "Warning in  plx_tpen_transition::put_le(): a suspend transition is not exportable in le "
    "format ...";
inline constexpr const char* le_warning_abnormal =
    "Warning in  plx_tpen_transition::put_le(): found abnormal transition ...";

// A coordinate as LE writes it: like printf's "%g" (six significant digits, no
// trailing zeros), whatever the locale or the flags of the stream.
String le_number(double value);

} // namespace pellox
