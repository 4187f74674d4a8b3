// The Light Esterel (LE) exporter: the chart container's put_le and the LE texts
// of the records are members declared with the model; this header adds the free
// functions and the warning texts the exporter sends to its sink.
#pragma once

#include <cstddef>
#include <ostream>
#include <vector>

#include "model/declarations.hpp"
#include "model/warning_sink.hpp"
#include "util/strings.hpp"

class plx_tpen_fichier;

// The method text of a function: result type, name and argument types,
// 'r f(a,b)'.
std::ostream& operator<<(std::ostream& out, const plx_declaration_functions& function);

// True when the condition tests a value rather than signals: it contains one of
// "#", "<", ">", "<=", ">=", "==", "!=" anywhere.
bool data_LE_expression(const String& condition);

namespace pellox {

// Writes the whole LE text of the chart to `out`, with `module` as the module
// name, whatever the chart holds (an identifier that designates nothing is
// written as "?"); warnings go to `warn`. plx_tpen_fichier::put_le checks the
// identifiers first and then streams the file through this.
void le_write_chart(std::ostream& out, const plx_tpen_fichier& chart, const String& module,
                    const plx_warning_sink& warn);

// Warnings of the LE exporter, one sink call each.
inline constexpr const char* le_warning_no_initial =
    "WARNING: No initial transition found!\n\nle code generation will be incomplete ...";
// A chart of several automata warns once for all those without an initial
// transition, each named by its module in the LE text and its first state:
//   WARNING: No initial transition found about one of automata at least!
//   Without an initial transition:
//     M_run1 (first state "Quiet")
//
//   le code generation will be incomplete ...
String le_warning_no_initial_components(const std::vector<String>& automata);
// One line of that list: the automaton's module and its first state's name.
String le_automaton_name(const String& module, std::size_t component, const String& first_state);
inline constexpr const char* le_warning_suspend =
    "Warning in  plx_tpen_transition::put_le(): a suspend transition is not exportable in le "
    "format ...";
inline constexpr const char* le_warning_abnormal =
    "Warning in  plx_tpen_transition::put_le(): found abnormal transition ...";

} // namespace pellox
