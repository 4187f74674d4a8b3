// What a chart file can hold. The chart file scanner decides what reads back: a
// quoted string ends at the first double quote and cannot hold a NUL byte; a word
// is one or more ASCII letters, digits and "_", but all digits scan as a number;
// and a word written directly before a colon scans as the keyword it spells
// ("To" + ":" is the keyword "To:"). This is the one place that knows these rules:
// the writer refuses a chart that breaks them, and the dialogs ask the same
// questions while the user types.
#pragma once

#include <array>
#include <string_view>

#include <optional>

#include "model/plx_tpen_fichier.hpp"
#include "plx_keywords.hpp" // plx_colon_keywords, generated from the scanner's rules
#include "util/strings.hpp"

// Where a text goes in a chart file.
enum class plx_field {
  // Between double quotes: state names, conditions, action texts, renaming texts,
  // run paths, constant values.
  quoted,
  // A word followed by a blank, a comma, a parenthesis or a line end: module
  // name, type names, function result, name and argument types, constant type
  // and name, pre name and pre signal.
  word,
  // A word written directly before a colon: signal names (inputs, sensors,
  // outputs, locals, variables and the interfaces of runs), run file names and
  // run module names.
  word_before_colon,
  // The type of a signal: a word, or empty for none.
  signal_type,
  // The initial value of a pre: a word, or "---" for none.
  pre_initial,
};

// A text as the messages show it: between double quotes, a line feed as "\n" and a
// NUL byte as "\0", so that a message stays one line.
String plx_shown_text(const String& text);
bool plx_is_colon_keyword(const String& word);

// Why `text` cannot be stored in a field of that kind, as the end of a sentence
// ("it would read back as a keyword"); empty when it can.
String plx_unstorable_reason(plx_field kind, const String& text);
bool plx_text_storable(plx_field kind, const String& text);

// The refusal a dialog shows for a text it cannot accept: the text in double
// quotes, a line break, then " cannot be used as a name (...)" for words or
// " cannot be stored in a chart file (...)" for quoted texts.
String plx_refusal_message(plx_field kind, const String& text);

// The first thing of the chart that a chart file cannot hold, written with
// `module` as its module name: a text of a declaration, state or transition, a
// coordinate (plx_coordinate_storable), a state kind other than normal and
// final, a transition with an odd number of point coordinates. The message is
// one line naming the element and the text, such as
//   signal "To" (output 2) cannot be stored in a chart file: it would read back as a keyword
// None when everything can be stored. Identifiers are not looked at
// (plx_tpen_fichier::identifiers_valid does that).
std::optional<String> plx_unstorable_text(const plx_tpen_fichier& chart, const String& module);
// The same with the chart's own module name.
std::optional<String> plx_unstorable_text(const plx_tpen_fichier& chart);
