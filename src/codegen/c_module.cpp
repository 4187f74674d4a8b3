/*
 * Turns a loaded engine's image of programs, instances, signals and masked conditions into three C
 * texts: a header declaring the module's input and output structures and its API, a source of
 * constant tables followed by the runtime text, and a trace driver. The generator's constructor
 * runs plan, which numbers every table over the whole module and sizes the message and state-text
 * buffers; header, source and driver only read that layout. The fixed runtime, API and driver
 * texts have their "$p" and "$P" replaced by the prefix that c_prefix derives from the module
 * name. export_c loads the chart, generates the three texts and writes each one beside its target,
 * replacing the targets only once all three are written.
 */
#include "codegen/c_module.hpp"

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>

#include "codegen/c_driver.hpp"
#include "codegen/c_runtime.hpp"
#include "sim/reactor_image.hpp"
#include "util/atomic_file.hpp"

namespace pellox::codegen {

namespace {

using sim::image_instance;
using sim::image_program;
using sim::reactor_image;

// C and C++ keywords, and the names the C library gives as macros or types that
// a module's own names would hide.
const std::set<String>& reserved_words() {
  // A function-local static, built on the first call; c_identifier appends '_' to a mangled name
  // found here, so a chart signal called "int" becomes the field "int_".
  static const std::set<String> words = {"alignas",
                                         "alignof",
                                         "and",
                                         "and_eq",
                                         "asm",
                                         "auto",
                                         "bitand",
                                         "bitor",
                                         "bool",
                                         "break",
                                         "case",
                                         "catch",
                                         "char",
                                         "char8_t",
                                         "char16_t",
                                         "char32_t",
                                         "class",
                                         "co_await",
                                         "co_return",
                                         "co_yield",
                                         "compl",
                                         "complex",
                                         "concept",
                                         "const",
                                         "consteval",
                                         "constexpr",
                                         "constinit",
                                         "const_cast",
                                         "continue",
                                         "decltype",
                                         "default",
                                         "delete",
                                         "do",
                                         "double",
                                         "dynamic_cast",
                                         "else",
                                         "enum",
                                         "explicit",
                                         "export",
                                         "extern",
                                         "false",
                                         "float",
                                         "for",
                                         "friend",
                                         "goto",
                                         "if",
                                         "imaginary",
                                         "inline",
                                         "int",
                                         "long",
                                         "mutable",
                                         "namespace",
                                         "new",
                                         "noexcept",
                                         "not",
                                         "not_eq",
                                         "nullptr",
                                         "operator",
                                         "or",
                                         "or_eq",
                                         "private",
                                         "protected",
                                         "public",
                                         "register",
                                         "reinterpret_cast",
                                         "requires",
                                         "restrict",
                                         "return",
                                         "short",
                                         "signed",
                                         "sizeof",
                                         "static",
                                         "static_assert",
                                         "static_cast",
                                         "struct",
                                         "switch",
                                         "template",
                                         "this",
                                         "thread_local",
                                         "throw",
                                         "true",
                                         "try",
                                         "typedef",
                                         "typeid",
                                         "typename",
                                         "typeof",
                                         "union",
                                         "unsigned",
                                         "using",
                                         "virtual",
                                         "void",
                                         "volatile",
                                         "wchar_t",
                                         "while",
                                         "xor",
                                         "xor_eq",
                                         "NULL",
                                         "EOF",
                                         "FILE",
                                         "size_t",
                                         "errno",
                                         "assert",
                                         "offsetof",
                                         "stdin",
                                         "stdout",
                                         "stderr"};
  return words;
}

// The C library's names that the generated files use: a module named so would
// declare a type of that name.
const std::set<String>& library_names() {
  // c_identifier leaves these names unchanged, so a module called "free" would get the prefix
  // "free"; c_prefix refuses such a prefix instead of emitting a type that hides the library
  // function.
  static const std::set<String> names = {
      "main",  "memset", "memcpy",  "memcmp", "strlen", "fputs",   "fputc", "fwrite",
      "fread", "printf", "fprintf", "fflush", "malloc", "realloc", "free",  "exit"};
  return names;
}

// ASCII letters, digits and '_' only; every byte above 0x7f fails all three ranges, signed char or
// not, and becomes '_'.
bool identifier_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The mangling of a chart's name into a C identifier: other characters become
// '_', a name that starts with a digit or '_' gets an 'x' before it, a keyword or
// reserved name a '_' after it.
String c_identifier(const String& name) {
  // Worked cases: "2-way" gives "2_way" and then "x2_way"; "_a" gives "x_a"; an empty name gives
  // "x"; "int" gives "int_". The keyword check runs after the 'x' is added, so it only sees names
  // that already start with a letter.
  String out;
  for (const char c : name) {
    out += identifier_char(c) ? c : '_';
  }
  if (out.empty() || (out[0] >= '0' && out[0] <= '9') || out[0] == '_') {
    out = "x" + out;
  }
  if (reserved_words().count(out) != 0) {
    out += '_';
  }
  return out;
}

// ASCII-only uppercasing, used for "$P" and every generated macro name; other bytes pass through
// unchanged.
String upper(const String& s) {
  String out = s;
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return out;
}

// A C string literal of any bytes: octal escapes for everything that is not plain
// printable ASCII, and no "??" that would read as a trigraph.
String c_string(const String& s) {
  // The escaping is byte by byte, so UTF-8 sequences come out as runs of octal escapes.
  String out = "\"";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '?' && i + 1 < s.size() && s[i + 1] == '?') {
      out += "?\\";
    } else if (c < 0x20 || c >= 0x7f) {
      // Always three octal digits, so a digit that follows cannot extend the escape. C stops an
      // octal escape after three digits. Example: byte 0x0a gives "\012".
      const char octal[] = {'\\', static_cast<char>('0' + ((c >> 6) & 7)),
                            static_cast<char>('0' + ((c >> 3) & 7)),
                            static_cast<char>('0' + (c & 7)), '\0'};
      out += octal;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// A text that can stand inside a C comment: no comment delimiters, no trigraph,
// nothing but printable ASCII (other bytes become '?'-free dots).
String comment_text(const String& s) {
  // Control and non-ASCII bytes become '.', so the comment is plain printable ASCII.
  String out;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    out += (c < 0x20 || c >= 0x7f) ? '.' : static_cast<char>(c);
  }
  for (const char* bad : {"*/", "/*", "??"}) {
    for (std::size_t at = out.find(bad); at != String::npos; at = out.find(bad, at)) {
      out.insert(at + 1, 1, ' ');
    }
  }
  return out;
}

// Any other '$' is copied as it stands. The pass is single, so text coming from the prefix is
// never substituted again. The reserve allows for prefixes longer than the two-character markers.
String substitute(const String& text, const String& prefix) {
  const String big = upper(prefix);
  String out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && (text[i + 1] == 'p' || text[i + 1] == 'P')) {
      out += text[i + 1] == 'p' ? prefix : big;
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Field names of the input and output structures: the signal's name as a C
// identifier, with '_' added until it and its "_value" are free in the structure.
std::vector<String> field_names(const std::vector<plx_declaration_variables>& signals) {
  // Entry k is the field name of signal k. Earlier signals in the table keep the plain name.
  // Example: "a" takes "a" and "a_value"; a later signal "a_value" then finds its name taken and
  // becomes "a_value_". "a b" and "a_b" both mangle to "a_b", so the second one becomes "a_b_".
  std::set<String> taken;
  std::vector<String> out;
  for (const auto& s : signals) {
    String name = c_identifier(s.nom());
    while (taken.count(name) != 0 || taken.count(name + "_value") != 0) {
      name += '_';
    }
    taken.insert(name);
    taken.insert(name + "_value");
    out.push_back(name);
  }
  return out;
}

// The cycle's names in the engine's order: the root's outputs, its locals, the
// locals of the charts it runs.
std::vector<std::pair<int, String>> cycle_names_of(const reactor_image& image) {
  // Each pair is a status slot and the signal's name. plan sizes the causality message from this
  // list, and source emits the list as the cycle table, so both must walk the same order.
  std::vector<std::pair<int, String>> out;
  const auto add = [&](std::size_t inst, int signal) {
    // A negative signal number has no slot in the instance; output_signals holds one for an output
    // that is named as an input.
    if (signal < 0) {
      return;
    }
    const image_instance& in = image.instances[inst];
    const image_program& p = image.programs[static_cast<std::size_t>(in.program)];
    out.emplace_back(in.slot[static_cast<std::size_t>(signal)],
                     p.signals[static_cast<std::size_t>(signal)].name);
  };
  const image_program& root = image.programs[0];
  for (const int s : root.output_signals) {
    add(0, s);
  }
  for (const int s : root.local_signals) {
    add(0, s);
  }
  // Instance 0 is the root. Instances after it contribute only their locals: their outputs are not
  // listed.
  for (std::size_t i = 1; i < image.instances.size(); ++i) {
    const image_program& p = image.programs[static_cast<std::size_t>(image.instances[i].program)];
    for (const int s : p.local_signals) {
      add(i, s);
    }
  }
  return out;
}

// Used both for generated numbers and for the lengths that plan adds into the message size.
String digits(long n) {
  return std::to_string(n);
}

// Everything the tables need, numbered over the whole module.
struct layout {
  // Per-program running sums: each entry counts the states, transitions or initial transitions of
  // every earlier program. first_action_text is never filled here.
  std::vector<int> first_state, first_transition, first_initial, first_action_text;
  // The lowest-numbered instance of each program, or -1 when no instance runs it; chart_of_program
  // reads the chart through it.
  std::vector<int> program_instance; // an instance of each program (for its chart), or -1
  std::vector<int> depth;            // instance -> depth, the root 0
  // Per instance: one past the last automaton numbered in the instance's subtree.
  std::vector<int> automaton_end;
  // Per-instance running sums over instances, in instance order. first_fired counts transitions,
  // so each instance has its own fired flags.
  std::vector<int> first_slot, first_child, first_entry, first_fired;
  int automata = 0;
  int max_depth = 0;
  int transitions = 0;
  int actions = 0;
  // Largest counts over all states and candidates. They start at 1 so that the header's table
  // sizes are never 0.
  std::size_t candidates = 1;
  std::size_t nodes = 1;
  // Buffer sizes in bytes, terminating NUL included; state_text starts at 1 for that NUL.
  std::size_t message = 1;
  std::size_t state_text = 1;
};

// Holds a reference to the engine, which must outlive the generator. plan runs in the constructor,
// so header, source and driver can be const and read a complete layout.
class generator {
public:
  generator(const sim::reactor& engine, const String& prefix, const String& header_name)
      : engine_(engine), image_(engine.image()), prefix_(prefix), header_name_(header_name) {
    plan();
  }

  String header() const;
  String source() const;
  String driver() const;

private:
  // The engine's charts are indexed by instance, so a program's chart is found through its first
  // instance; a program no instance runs falls back to instance 0.
  const plx_tpen_fichier& chart_of_program(std::size_t p) const {
    const int inst = l_.program_instance[p];
    return engine_.chart(inst < 0 ? 0 : inst);
  }
  // Unsaved charts have an empty file name; the placeholder shows in comments and in the program
  // table's file strings.
  String file_of(std::size_t p) const {
    const String& file = image_.programs[p].file;
    return file.empty() ? String("(unsaved chart)") : file;
  }
  String state_comment(std::size_t p, std::size_t s) const;
  String transition_comment(std::size_t p, std::size_t t) const;
  String action_list(std::size_t p, const std::vector<sim::image_action>& actions) const;
  void plan();

  const sim::reactor& engine_;
  reactor_image image_;
  String prefix_;
  String header_name_;
  layout l_;
};

// First pass: running offsets per program and the largest candidate and node counts. Second pass,
// in instance order: offsets per instance, depth, automaton and transition totals, and buffer
// sizes. Last: each instance's automaton_end and the causality message size.
void generator::plan() {
  const auto& programs = image_.programs;
  const auto& instances = image_.instances;
  int states = 0;
  int transitions = 0;
  int initials = 0;
  for (const image_program& p : programs) {
    l_.first_state.push_back(states);
    l_.first_transition.push_back(transitions);
    l_.first_initial.push_back(initials);
    states += static_cast<int>(p.states.size());
    transitions += static_cast<int>(p.transitions.size());
    initials += static_cast<int>(p.automaton_initial.size());
    for (const auto& st : p.states) {
      // Both the plain and the terminating list of a state are sized for, since the runtime uses
      // one or the other.
      l_.candidates = std::max({l_.candidates, st.plain.size(), st.terminating.size()});
      for (const auto* list : {&st.plain, &st.terminating}) {
        for (const auto& c : *list) {
          l_.nodes = std::max(l_.nodes, c.nodes.size());
        }
      }
    }
  }
  l_.program_instance.assign(programs.size(), -1);
  int slots = 0;
  int children = 0;
  int entries = 0;
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const image_instance& in = instances[i];
    const image_program& p = programs[static_cast<std::size_t>(in.program)];
    if (l_.program_instance[static_cast<std::size_t>(in.program)] < 0) {
      l_.program_instance[static_cast<std::size_t>(in.program)] = static_cast<int>(i);
    }
    // Reads the parent's depth, so each parent must come before its children in the instance list,
    // as the root at index 0 does.
    l_.depth.push_back(in.parent < 0 ? 0 : l_.depth[static_cast<std::size_t>(in.parent)] + 1);
    l_.max_depth = std::max(l_.max_depth, l_.depth.back());
    l_.first_slot.push_back(slots);
    l_.first_child.push_back(children);
    l_.first_entry.push_back(entries);
    l_.first_fired.push_back(l_.transitions);
    slots += static_cast<int>(in.slot.size());
    children += static_cast<int>(in.state_child.size());
    entries += static_cast<int>(in.entry.size());
    l_.transitions += static_cast<int>(p.transitions.size());
    l_.automata += static_cast<int>(p.automaton_initial.size());
    // A state reacts and is entered at most once each in an instant.
    for (const auto& st : p.states) {
      // A state's actions count twice: once when it reacts and once when it is entered, each at
      // most once per instant.
      l_.actions += 2 * static_cast<int>(st.actions.size());
    }
    for (const auto& t : p.transitions) {
      l_.actions += static_cast<int>(t.actions.size());
    }
    // The "% State:" text: each automaton's longest name and a separator, braces.
    std::size_t text = 2;
    for (const auto& states_of : p.automaton_states) {
      std::size_t longest = 1;
      for (const int s : states_of) {
        longest = std::max(longest, p.states[static_cast<std::size_t>(s)].name.size());
      }
      text += longest + 1;
    }
    l_.state_text += text;
    // "several transitions can fire in state S: 1, 2"
    for (const auto& st : p.states) {
      // The fixed text is 40 characters. Example: state "S" with candidates 1 and 12 gives 40 + 1
      // + 3 + 4 = 48, and 49 with the NUL. The terminating list is used when it exists. Each
      // number counts two extra characters for its separator.
      std::size_t m = String("several transitions can fire in state : ").size() + st.name.size();
      for (const auto& c : st.terminating.empty() ? st.plain : st.terminating) {
        m += digits(c.transition).size() + 2;
      }
      l_.message = std::max(l_.message, m + 1);
    }
  }
  // Subtrees are numbered together: an instance's automata and those below it.
  l_.automaton_end.resize(instances.size());
  // Instances are in an order where a subtree is the instance followed by the run of instances
  // deeper than it. Example: with depths 0, 1, 2, 1, instance 1's subtree is instances 1 and 2,
  // and its end is instance 3's first automaton. The last subtree ends at the total.
  for (std::size_t i = 0; i < instances.size(); ++i) {
    std::size_t j = i + 1;
    while (j < instances.size() && l_.depth[j] > l_.depth[i]) {
      ++j;
    }
    l_.automaton_end[i] = j < instances.size() ? instances[j].first_automaton : l_.automata;
  }
  // The fixed text's length. Each name adds itself plus two characters for a separator, and one
  // more byte is added for the NUL.
  std::size_t cycle = String("causality cycle: the statuses of  cannot be decided").size();
  for (const auto& [slot, name] : cycle_names_of(image_)) {
    cycle += name.size() + 2;
  }
  l_.message = std::max(l_.message, cycle + 1);
}

// a.action indexes the chart's action texts. The texts are joined with ", " and go into comments
// only.
String generator::action_list(std::size_t p, const std::vector<sim::image_action>& actions) const {
  const auto& table = chart_of_program(p).ma_table_actions();
  String out;
  for (const auto& a : actions) {
    out += (out.empty() ? "" : ", ") + table[static_cast<std::size_t>(a.action)];
  }
  return out;
}

// States are numbered from 0 within their program. comment_text keeps a state name from closing
// the comment.
String generator::state_comment(std::size_t p, std::size_t s) const {
  const auto& st = image_.programs[p].states[s];
  String text = "state " + digits(static_cast<long>(s)) + " " + st.name;
  if (st.final) {
    text += ", final";
  }
  if (st.child_program >= 0) {
    text += ", runs " + file_of(static_cast<std::size_t>(st.child_program));
  }
  if (!st.actions.empty()) {
    text += ", does " + action_list(p, st.actions);
  }
  return "/* " + comment_text(text) + " */";
}

// The chart's transition table is read at the same index t as the image's transitions. An initial
// transition shows "start" and no kind, priority or condition. A target below 0 shows "end".
String generator::transition_comment(std::size_t p, std::size_t t) const {
  const auto& prog = image_.programs[p];
  const auto& tr = prog.transitions[t];
  const plx_tpen_transition& source = chart_of_program(p).ma_table_transitions()[t];
  const auto name = [&](int s) {
    return s < 0 ? String("end") : prog.states[static_cast<std::size_t>(s)].name;
  };
  static const char* const kinds[] = {"weak", "strong", "suspend", "normal termination"};
  String text = "transition " + digits(static_cast<long>(t)) + ": " +
                (source.est_initiale() ? String("start") : name(tr.source)) + " -> " +
                name(tr.target);
  if (!source.est_initiale()) {
    // kind & 3 keeps the index within the four names for any kind value.
    text += ", " + String(kinds[tr.kind & 3]);
    // Only positive priorities are shown; 0 and the negative default rank are left out.
    if (source.ma_priorite() > 0) {
      text += ", priority " + digits(source.ma_priorite());
    }
    text += ", when " + (source.ma_receptivite().empty() ? String("true")
                                                         : "\"" + source.ma_receptivite() + "\"");
  }
  if (!tr.actions.empty()) {
    text += ", does " + action_list(p, tr.actions);
  }
  return "/* " + comment_text(text) + " */";
}

// The table-size macros take at least 1 so that the runtime's arrays are never 0 long. Frames and
// depth grow with the deepest instance: a depth of 2 gives 8 frames and a depth macro of 3.
String generator::header() const {
  const String& p = prefix_;
  const String P = upper(p);
  const plx_tpen_fichier& root = engine_.chart(0);
  const std::vector<String> ins = field_names(root.ma_table_inputs());
  const std::vector<String> outs = field_names(root.ma_table_outputs());
  std::ostringstream h;
  h << "/* " << comment_text(header_name_) << ": the chart " << comment_text(root.mon_nom_module())
    << " (" << comment_text(file_of(0)) << ") as a C module, made by pellox -c.\n"
    << "   It reacts as pellox -sim does, instant by instant:\n\n"
    << "     " << p << " m;                 the whole state, allocated by the caller\n"
    << "     " << p << "_inputs in = ...;    the inputs present in the instant\n"
    << "     " << p << "_outputs out;\n"
    << "     " << p << "_reset(&m);\n"
    << "     if (" << p << "_react(&m, &in, &out) != " << P << "_OK) { ... " << p
    << "_message(&m) ... }\n\n"
    << "   No dynamic memory, no recursion, no mutable global data: instances are\n"
    << "   independent and the module is reentrant. Regenerate it rather than edit it. */\n"
    << "#ifndef " << P << "_H_INCLUDED\n#define " << P << "_H_INCLUDED\n\n"
    << "#include <stdbool.h>\n#include <stddef.h>\n\n"
    << "#ifdef __cplusplus\nextern \"C\" {\n#endif\n\n"
    << "/* What " << p << "_react returns. */\n"
    << "#define " << P << "_OK 0\n"
    << "#define " << P << "_SEVERAL 1   /* several transitions can fire in a state */\n"
    << "#define " << P << "_CAUSALITY 2 /* the statuses of some signals cannot be decided */\n\n"
    << "#define " << P << "_INPUT_COUNT " << root.ma_table_inputs().size() << "\n"
    << "#define " << P << "_OUTPUT_COUNT " << root.ma_table_outputs().size() << "\n"
    << "#define " << P << "_AUTOMATON_COUNT " << l_.automata << "\n"
    << "#define " << P << "_INSTANCE_COUNT " << image_.instances.size() << "\n"
    << "#define " << P << "_MESSAGE_SIZE " << l_.message << "\n"
    << "#define " << P << "_STATE_TEXT_SIZE " << l_.state_text << "\n\n"
    << "/* The sizes of the state's tables (never 0). */\n"
    << "#define " << P << "_AUTOMATA_ " << std::max(1, l_.automata) << "\n"
    << "#define " << P << "_SLOTS_ " << std::max(1, image_.slot_count) << "\n"
    << "#define " << P << "_CANDIDATES_ " << l_.candidates << "\n"
    << "#define " << P << "_NODES_ " << l_.nodes << "\n"
    << "#define " << P << "_FRAMES_ " << 2 * (l_.max_depth + 2) << "\n"
    << "#define " << P << "_DEPTH_ " << l_.max_depth + 1 << "\n"
    << "#define " << P << "_TRANSITIONS_ " << std::max(1, l_.transitions) << "\n"
    << "#define " << P << "_ACTIONS_ " << std::max(1, l_.actions) << "\n\n";
  // Each input field is a bool and its value text. A comment gives the input's number and its
  // chart name, since the field name may be mangled.
  h << "/* The inputs present in an instant, with their value texts (NULL: none). */\n"
    << "typedef struct " << p << "_inputs {\n";
  for (std::size_t k = 0; k < ins.size(); ++k) {
    h << "  bool " << ins[k] << ";\n  const char *" << ins[k] << "_value; /* input " << k << " "
      << comment_text(root.ma_table_inputs()[k].nom()) << " */\n";
  }
  // C allows no structure without members, so a chart with no inputs gets a placeholder byte. The
  // same holds for outputs below.
  if (ins.empty()) {
    h << "  char no_input;\n";
  }
  h << "} " << p << "_inputs;\n\n"
    << "/* The outputs present after an instant, with the value text an action gave. */\n"
    << "typedef struct " << p << "_outputs {\n";
  for (std::size_t k = 0; k < outs.size(); ++k) {
    h << "  bool " << outs[k] << ";\n  const char *" << outs[k] << "_value; /* output " << k << " "
      << comment_text(root.ma_table_outputs()[k].nom()) << " */\n";
  }
  if (outs.empty()) {
    h << "  char no_output;\n";
  }
  h << "} " << p << "_outputs;\n\n";
  h << substitute(c_header_api, p);
  h << "\n#ifdef __cplusplus\n}\n#endif\n\n#endif\n";
  return h.str();
}

// Emits the row types, then every table in a fixed order, then the forward declarations, the
// substituted runtime, and last the two functions that map the named fields to status slots.
String generator::source() const {
  const String& p = prefix_;
  const String P = upper(p);
  const auto& programs = image_.programs;
  const auto& instances = image_.instances;
  std::ostringstream c;
  c << "/* " << comment_text(std::filesystem::path(header_name_).replace_extension(".c").string())
    << ": the chart " << comment_text(engine_.chart(0).mon_nom_module())
    << " and the charts it runs, as tables, and the engine's runtime over them.\n"
    << "   Made by pellox -c; see " << comment_text(header_name_) << ". */\n"
    << "#include \"" << header_name_ << "\"\n\n#include <string.h>\n\n"
    << "#define " << P << "_FALSE_ (-1) /* the leaves of a condition */\n"
    << "#define " << P << "_TRUE_ (-2)\n\n";
  c << "typedef struct " << p << "_node_ {\n  int signal, high, low;\n} " << p << "_node_;\n"
    << "typedef struct " << p << "_candidate_ {\n  int transition;\n  bool strong;\n"
    << "  int first_node, root;\n} " << p << "_candidate_;\n"
    << "typedef struct " << p << "_action_def_ {\n  int action, signal;\n"
    << "  const char *text, *value;\n} " << p << "_action_def_;\n"
    << "typedef struct " << p << "_state_ {\n  const char *name;\n  bool final;\n"
    << "  int first_action, action_count;\n  bool has_termination;\n"
    << "  int first_plain, plain_count, first_terminating, terminating_count;\n"
    << "  int first_read, read_count;\n} " << p << "_state_;\n"
    << "typedef struct " << p << "_transition_ {\n  int target;\n  bool strong;\n"
    << "  int first_action, action_count;\n} " << p << "_transition_;\n"
    << "typedef struct " << p << "_program_ {\n  const char *file;\n"
    << "  int first_state, first_transition, transition_count, first_initial, "
       "automaton_count;\n} "
    << p << "_program_;\n"
    << "typedef struct " << p << "_instance_ {\n"
    << "  int program, parent, parent_state, first_automaton, automaton_end;\n"
    << "  int first_slot, first_child, first_entry, first_fired;\n} " << p << "_instance_;\n"
    << "typedef struct " << p << "_entry_ {\n  int first, count;\n} " << p << "_entry_;\n"
    << "typedef struct " << p << "_pre_ {\n  int pre, source;\n} " << p << "_pre_;\n"
    << "typedef struct " << p << "_cycle_name_ {\n  int slot;\n  const char *name;\n} " << p
    << "_cycle_name_;\n\n";

  // Conditions, candidates, actions, states, transitions: per chart file.
  std::ostringstream nodes;
  // Rows are gathered per kind while walking programs and states, then written as whole tables
  // below. The counters number rows over the whole module.
  std::ostringstream cands;
  std::ostringstream acts;
  std::ostringstream sts;
  std::ostringstream trs;
  std::ostringstream inits;
  std::ostringstream reads;
  int read_total = 0;
  int node_count = 0;
  int cand_count = 0;
  int act_count = 0;
  // Appends one row per action and returns the index of the first row. The value text is the part
  // between the first '(' and a final ')', and is taken only for an action that emits a signal.
  // Example: "Out(3+4)" gives "3+4", and "Out" gives NULL.
  const auto action_rows = [&](std::size_t pi, const std::vector<sim::image_action>& list) {
    const auto& table = chart_of_program(pi).ma_table_actions();
    const int first = act_count;
    for (const auto& a : list) {
      const String& text = table[static_cast<std::size_t>(a.action)];
      String value = "NULL";
      const std::size_t open = text.find('(');
      if (a.signal >= 0 && open != String::npos && !text.empty() && text.back() == ')') {
        value = c_string(text.substr(open + 1, text.size() - open - 2));
      }
      acts << "  {" << a.action << ", " << a.signal << ", " << c_string(text) << ", " << value
           << "},\n";
      ++act_count;
    }
    return first;
  };
  // Each candidate stores the global index of its first node. Its root and the high and low links
  // of its nodes count from that first node, as the table's comment says. Returns the first
  // candidate's index.
  const auto candidate_rows = [&](const std::vector<sim::image_candidate>& list,
                                  const String& state, const char* variant) {
    const int first = cand_count;
    for (const auto& cd : list) {
      const String which = comment_text(state) + variant + ", transition " + digits(cd.transition);
      cands << "  {" << cd.transition << ", " << (cd.strong ? "true" : "false") << ", "
            << node_count << ", " << cd.root << "}, /* " << which << " */\n";
      if (!cd.nodes.empty()) {
        nodes << "  /* " << which << " */\n";
      }
      for (const auto& n : cd.nodes) {
        nodes << "  {" << n.signal << ", " << n.high << ", " << n.low << "},\n";
        ++node_count;
      }
      ++cand_count;
    }
    return first;
  };
  // Programs are walked in the same order as in plan. Its first_state, first_transition and
  // first_initial offsets must match the rows written here, because the program table uses those
  // offsets.
  for (std::size_t pi = 0; pi < programs.size(); ++pi) {
    const image_program& prog = programs[pi];
    const String where = "/* " + comment_text(file_of(pi)) + " */\n";
    sts << where;
    trs << where;
    acts << where;
    cands << where;
    nodes << where;
    nodes << "  /* signals:";
    for (std::size_t k = 0; k < prog.signals.size(); ++k) {
      // Six signals per comment line: a line break comes before every index k with k % 6 == 5.
      nodes << (k % 6 == 5 ? "\n    " : " ") << k << " " << comment_text(prog.signals[k].name)
            << (k + 1 < prog.signals.size() ? "," : "");
    }
    nodes << " */\n";
    for (std::size_t s = 0; s < prog.states.size(); ++s) {
      const auto& st = prog.states[s];
      const int first_action = action_rows(pi, st.actions);
      const int first_plain = candidate_rows(st.plain, st.name, "");
      const int first_term = candidate_rows(st.terminating, st.name, " (its chart ended)");
      // A std::set, so each state's read list is sorted and holds each signal once, over both of
      // its candidate lists.
      std::set<int> read;
      for (const auto* list : {&st.plain, &st.terminating}) {
        for (const auto& cd : *list) {
          for (const auto& n : cd.nodes) {
            read.insert(n.signal);
          }
        }
      }
      const int first_read = read_total;
      if (!read.empty()) {
        reads << " ";
        for (const int r : read) {
          reads << " " << r << ",";
        }
        reads << " /* " << comment_text(st.name) << " */\n";
      }
      read_total += static_cast<int>(read.size());
      sts << "  " << state_comment(pi, s) << "\n  {" << c_string(st.name) << ", "
          << (st.final ? "true" : "false") << ", " << first_action << ", " << st.actions.size()
          << ", " << (st.has_termination ? "true" : "false") << ", " << first_plain << ", "
          << st.plain.size() << ", " << first_term << ", " << st.terminating.size() << ", "
          << first_read << ", " << read.size() << "},\n";
    }
    for (std::size_t t = 0; t < prog.transitions.size(); ++t) {
      const auto& tr = prog.transitions[t];
      const int first_action = action_rows(pi, tr.actions);
      trs << "  " << transition_comment(pi, t) << "\n  {" << tr.target << ", "
          << (tr.kind == plx_tpen_transition::kind_strong ? "true" : "false") << ", "
          << first_action << ", " << tr.actions.size() << "},\n";
    }
    for (std::size_t a = 0; a < prog.automaton_initial.size(); ++a) {
      inits << "  " << prog.automaton_initial[a] << ", /* " << comment_text(file_of(pi))
            << ", automaton " << a << " */\n";
    }
  }
  // When count is 0 the rows text is empty, and a single placeholder row is written instead,
  // because C rejects an empty initializer list for an array of unknown size.
  const auto table = [&](const String& type, const String& name, const String& rows, int count,
                         const String& empty) {
    c << "static const " << p << type << " " << p << name << "[] = {\n"
      << rows << (count == 0 ? "  " + empty + " /* none */\n" : "") << "};\n\n";
  };
  c << "/* The masked conditions: decision nodes (signal of the chart, next node when\n"
       "   present, when absent), numbered from the condition's first node, with the\n"
       "   leaves "
    << P << "_TRUE_ and " << P << "_FALSE_; a node comes after the ones it leads to. */\n";
  table("_node_", "_nodes_", nodes.str(), node_count, "{0, 0, 0}");
  c << "/* Each state's candidates: transition, strong, first node, root node (or a\n"
       "   leaf). The condition is masked by those of the transitions of smaller\n"
       "   priority; a state with normal terminations has a second list, used once the\n"
       "   chart it runs has ended. */\n";
  table("_candidate_", "_candidates_", cands.str(), cand_count, "{0, false, 0, 0}");
  c << "/* Actions: identifier, the signal it emits (-1 none), text, value text. */\n";
  table("_action_def_", "_action_defs_", acts.str(), act_count, "{0, -1, \"\", NULL}");
  c << "/* States: name, final, actions (first, count), has a normal termination,\n"
       "   candidates (first, count) without and with it, signals read (first, count). */\n";
  // Summed again here because plan keeps only offsets, not the grand totals.
  int state_total = 0;
  int transition_total = 0;
  for (const auto& pr : programs) {
    state_total += static_cast<int>(pr.states.size());
    transition_total += static_cast<int>(pr.transitions.size());
  }
  table("_state_", "_states_", sts.str(), state_total,
        "{\"\", false, 0, 0, false, 0, 0, 0, 0, 0, 0}");
  c << "/* The signals each state's conditions read. */\n"
    << "static const int " << p << "_reads_[] = {\n"
    << (read_total == 0 ? String("  0 /* none */\n") : reads.str()) << "};\n\n";
  c << "/* Transitions: target (-1 none), strong, actions. */\n";
  table("_transition_", "_transitions_", trs.str(), transition_total, "{0, false, 0, 0}");
  c << "/* Each automaton's initial transition. */\n"
    << "static const int " << p << "_initials_[] = {\n"
    << inits.str() << (l_.automata == 0 && inits.str().empty() ? "  0 /* none */\n" : "")
    << "};\n\n";
  c << "/* The chart files: file, states, transitions, automata. */\n"
    << "static const " << p << "_program_ " << p << "_programs_[] = {\n";
  for (std::size_t pi = 0; pi < programs.size(); ++pi) {
    c << "  {" << c_string(file_of(pi)) << ", " << l_.first_state[pi] << ", "
      << l_.first_transition[pi] << ", " << programs[pi].transitions.size() << ", "
      << l_.first_initial[pi] << ", " << programs[pi].automaton_initial.size() << "},\n";
  }
  c << "};\n\n";

  // Instances.
  std::ostringstream slots;
  std::ostringstream children;
  std::ostringstream entries;
  std::ostringstream entry_slots;
  int entry_slot_count = 0;
  c << "/* The instances: the chart, then every chart a state runs, below it. */\n"
    << "static const " << p << "_instance_ " << p << "_instances_[] = {\n";
  // Each row gives the program, parent, parent state, automaton range and the offsets from plan.
  // The slot and child lists are written twelve values per line.
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const image_instance& in = instances[i];
    const auto pi = static_cast<std::size_t>(in.program);
    c << "  {" << in.program << ", " << in.parent << ", " << in.parent_state << ", "
      << in.first_automaton << ", " << l_.automaton_end[i] << ", " << l_.first_slot[i] << ", "
      << l_.first_child[i] << ", " << l_.first_entry[i] << ", " << l_.first_fired[i] << "}, /* "
      << i << ": " << comment_text(file_of(pi));
    if (in.parent >= 0) {
      c << ", run by state " << in.parent_state << " of instance " << in.parent;
    }
    c << " */\n";
    slots << "  /* instance " << i << " */";
    for (std::size_t k = 0; k < in.slot.size(); ++k) {
      slots << (k % 12 == 0 ? "\n  " : " ") << in.slot[k] << ",";
    }
    slots << "\n";
    children << "  /* instance " << i << " */";
    for (std::size_t k = 0; k < in.state_child.size(); ++k) {
      children << (k % 12 == 0 ? "\n  " : " ") << in.state_child[k] << ",";
    }
    children << "\n";
    // One entry row per element of the instance's entry list. Each row holds the offset and count
    // of its slots in entry_slots.
    for (const auto& e : in.entry) {
      entries << "  {" << entry_slot_count << ", " << e.size() << "},\n";
      for (const int s : e) {
        entry_slots << " " << s << ",";
        ++entry_slot_count;
      }
    }
  }
  c << "};\n\n";
  int slot_rows = 0;
  int child_rows = 0;
  for (const auto& in : instances) {
    slot_rows += static_cast<int>(in.slot.size());
    child_rows += static_cast<int>(in.state_child.size());
  }
  c << "/* Each instance's signals: the slot of their status. */\n"
    << "static const int " << p << "_slots_[] = {\n"
    << slots.str() << (slot_rows == 0 ? "  0 /* none */\n" : "") << "};\n\n"
    << "/* Each instance's states: the instance the state runs, or -1. */\n"
    << "static const int " << p << "_children_[] = {\n"
    << children.str() << (child_rows == 0 ? "  0 /* none */\n" : "") << "};\n\n";
  c << "/* Each instance's states: the slots entering it may emit. */\n";
  // child_rows is the placeholder test: when no instance has a state, this table gets its single
  // placeholder row.
  table("_entry_", "_entries_", entries.str(), child_rows, "{0, 0}");
  c << "static const int " << p << "_entry_slots_[] = {\n "
    << (entry_slot_count == 0 ? String(" 0 /* none */") : entry_slots.str()) << "\n};\n\n";
  std::ostringstream pres;
  for (const auto& [pre, source] : image_.pres) {
    pres << "  {" << pre << ", " << source << "},\n";
  }
  c << "/* The pres: the slot, and the slot it follows (-1: never present). */\n"
    << "#define " << P << "_PRES_ " << image_.pres.size() << "\n";
  table("_pre_", "_pres_", pres.str(), static_cast<int>(image_.pres.size()), "{0, -1}");
  std::ostringstream unknowns;
  int unknown_count = 0;
  // Only slots flagged in the image are listed; the count goes out as a macro so that the runtime
  // can walk the list.
  for (std::size_t s = 0; s < image_.slot_unknown_at_start.size(); ++s) {
    if (image_.slot_unknown_at_start[s] != 0) {
      unknowns << " " << s << ",";
      ++unknown_count;
    }
  }
  c << "/* The locals and outputs: unknown at the start of an instant. */\n"
    << "#define " << P << "_UNKNOWNS_ " << unknown_count << "\n"
    << "static const int " << p << "_unknowns_[] = {\n "
    << (unknown_count == 0 ? String(" 0 /* none */") : unknowns.str()) << "\n};\n\n";
  // The same walk as in plan, so the message buffer fits every name the runtime may print.
  const auto cycle = cycle_names_of(image_);
  std::ostringstream cycle_rows;
  for (const auto& [slot, name] : cycle) {
    cycle_rows << "  {" << slot << ", " << c_string(name) << "},\n";
  }
  c << "/* The names a causality cycle gives, in order. */\n"
    << "#define " << P << "_CYCLE_NAMES_ " << cycle.size() << "\n";
  table("_cycle_name_", "_cycle_", cycle_rows.str(), static_cast<int>(cycle.size()), "{0, \"\"}");
  // Each instance index is repeated once per automaton of its program, in instance order.
  c << "/* Automaton -> instance. */\nstatic const int " << p << "_automata_[] = {\n ";
  for (std::size_t i = 0; i < instances.size(); ++i) {
    const auto n =
        programs[static_cast<std::size_t>(instances[i].program)].automaton_initial.size();
    for (std::size_t a = 0; a < n; ++a) {
      c << " " << i << ",";
    }
  }
  c << (l_.automata == 0 ? " 0 /* none */" : "") << "\n};\n\n";
  const plx_tpen_fichier& root = engine_.chart(0);
  c << "static const char *const " << p << "_input_names_[] = {\n";
  for (const auto& s : root.ma_table_inputs()) {
    c << "  " << c_string(s.nom()) << ",\n";
  }
  c << (root.ma_table_inputs().empty() ? "  \"\"\n" : "") << "};\n\n"
    << "static const char *const " << p << "_output_names_[] = {\n";
  for (const auto& s : root.ma_table_outputs()) {
    c << "  " << c_string(s.nom()) << ",\n";
  }
  c << (root.ma_table_outputs().empty() ? "  \"\"\n" : "") << "};\n\n";
  // The runtime text calls these two functions before their definitions, which come after it.
  c << "static void " << p << "_read_inputs_(" << p << " *m, const " << p << "_inputs *in);\n"
    << "static void " << p << "_write_outputs_(const " << p << " *m, " << p << "_outputs *out);\n";
  c << substitute(c_runtime, p);

  // The inputs and outputs, named.
  const image_program& rp = programs[0];
  const image_instance& ri = instances[0];
  const std::vector<String> ins = field_names(root.ma_table_inputs());
  const std::vector<String> outs = field_names(root.ma_table_outputs());
  // Sets the status slot of each present input to present and writes nothing for absent ones. Only
  // the bool of each field is read, not its value text.
  c << "\n/* The inputs present: their statuses. */\n"
    << "static void " << p << "_read_inputs_(" << p << " *m, const " << p << "_inputs *in) {\n";
  if (ins.empty()) {
    // With no inputs the parameters go unused; the void casts keep compilers from warning about
    // them.
    c << "  (void)m;\n  (void)in;\n";
  }
  for (std::size_t k = 0; k < ins.size(); ++k) {
    const int sig = rp.input_signals[k];
    c << "  if (in->" << ins[k] << ") {\n    m->status[" << ri.slot[static_cast<std::size_t>(sig)]
      << "] = " << P << "_PRESENT_;\n  }\n";
  }
  c << "}\n";
  // m is referenced only when some output has a signal of its own; otherwise it is cast to void.
  bool uses_m = false;
  for (std::size_t k = 0; k < outs.size(); ++k) {
    uses_m = uses_m || rp.output_signals[k] >= 0;
  }
  c << "\n/* The outputs present and their value texts; none when `m` is NULL. */\n"
    << "static void " << p << "_write_outputs_(const " << p << " *m, " << p << "_outputs *out) {\n";
  if (!uses_m) {
    c << "  (void)m;\n";
  }
  if (outs.empty()) {
    c << "  (void)out;\n";
  }
  for (std::size_t k = 0; k < outs.size(); ++k) {
    const int sig = rp.output_signals[k];
    if (sig < 0) {
      // An output declared with an input's name has no signal, so it is always absent, and m is
      // not read for it.
      c << "  out->" << outs[k] << " = false; /* named as an input: never present */\n"
        << "  out->" << outs[k] << "_value = NULL;\n";
      continue;
    }
    const int slot = ri.slot[static_cast<std::size_t>(sig)];
    // A NULL m leaves every output absent with a NULL value. A value is read only for an output
    // that is present.
    c << "  out->" << outs[k] << " = m != NULL && m->status[" << slot << "] == " << P
      << "_PRESENT_;\n"
      << "  out->" << outs[k] << "_value = out->" << outs[k] << " ? m->slot_value[" << slot
      << "] : NULL;\n";
  }
  c << "}\n";
  return c.str();
}

// Writes the root automaton count and two switches that map an input or output number to its named
// field, then the substituted driver body that calls them.
String generator::driver() const {
  const String& p = prefix_;
  const String P = upper(p);
  const plx_tpen_fichier& root = engine_.chart(0);
  const std::vector<String> ins = field_names(root.ma_table_inputs());
  const std::vector<String> outs = field_names(root.ma_table_outputs());
  std::ostringstream d;
  // The header name's stem is used for the driver's file names in the usage comment.
  const String base = std::filesystem::path(header_name_).stem().string();
  d << "/* " << comment_text(base) << "_main.c: runs the chart "
    << comment_text(root.mon_nom_module())
    << " on an input trace read on the standard input and writes the output trace,\n"
    << "   exactly as pellox " << comment_text(file_of(0)) << " -sim - does, with its exit\n"
    << "   statuses: 0, 2 for a refused trace, 3 for an instant that fails.\n\n"
    << "     cc -std=c99 -o " << comment_text(base) << "_run " << comment_text(base) << ".c "
    << comment_text(base) << "_main.c\n"
    << "     ./" << comment_text(base) << "_run < trace.esi\n\n"
    << "   Made by pellox -c. */\n"
    << "#include <stdio.h>\n#include <stdlib.h>\n#include <string.h>\n\n#include \"" << header_name_
    << "\"\n\n"
    << "#define " << P << "_ROOT_AUTOMATA_ " << image_.programs[0].automaton_initial.size()
    << "\n\n";
  d << "static void " << p << "_main_input_set_(" << p
    << "_inputs *in, int k, bool present, const char *value) {\n  switch (k) {\n";
  for (std::size_t k = 0; k < ins.size(); ++k) {
    d << "  case " << k << ":\n    in->" << ins[k] << " = present;\n    in->" << ins[k]
      << "_value = value;\n    break;\n";
  }
  // The default case also covers the case with no inputs, where the void casts keep the otherwise
  // unused parameters from raising warnings.
  d << "  default:\n    (void)in;\n    (void)present;\n    (void)value;\n    break;\n  }\n}\n\n";
  d << "static bool " << p << "_main_output_(const " << p << "_outputs *out, int k) {\n"
    << "  switch (k) {\n";
  for (std::size_t k = 0; k < outs.size(); ++k) {
    d << "  case " << k << ":\n    return out->" << outs[k] << ";\n";
  }
  d << "  default:\n    (void)out;\n    return false;\n  }\n}\n";
  d << substitute(c_driver_body, p);
  return d.str();
}

} // namespace

// Returns an empty string on refusal and writes the reason through why when it is given. Example:
// "my chart" gives "my_chart", and "free" is refused. An empty module name is refused outright,
// though c_identifier would turn it into "x".
String c_prefix(const String& module, String* why) {
  const String prefix = c_identifier(module);
  const auto refuse = [&](const String& reason) {
    if (why != nullptr) {
      *why = reason;
    }
    return String();
  };
  if (module.empty()) {
    return refuse("the chart has no module name to prefix the C names with");
  }
  if (library_names().count(prefix) != 0) {
    return refuse("the module name \"" + module + "\" gives the C prefix \"" + prefix +
                  "\", which clashes with the C library's or the driver's \"" + prefix +
                  "\": rename the module");
  }
  return prefix;
}

// ok stays false on refusal, and message carries c_prefix's reason; the texts are built only for
// an accepted prefix.
c_generation generate_c(const sim::reactor& engine, const String& module,
                        const String& header_name) {
  c_generation g;
  g.prefix = c_prefix(module, &g.message);
  if (g.prefix.empty()) {
    return g;
  }
  const generator gen(engine, g.prefix, header_name);
  g.texts.header = gen.header();
  g.texts.source = gen.source();
  g.texts.driver = gen.driver();
  g.ok = true;
  return g;
}

// The ".plx" suffix is stripped only when more text precedes it. Example: "a.plx" gives "a.h",
// "a.c" and "a_main.c". Any other name keeps its suffix: "x.txt" gives "x.txt.h".
std::vector<String> c_file_names(const String& chart_file) {
  String base = chart_file;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".plx") == 0) {
    base.resize(base.size() - 4);
  }
  return {base + ".h", base + ".c", base + "_main.c"};
}

c_export export_c(const plx_tpen_fichier& chart, const String& chart_file) {
  c_export result;
  const sim::load_result loaded = sim::reactor::load(chart, chart_file);
  if (!loaded) {
    result.message = loaded.message;
    return result;
  }
  const std::vector<String> names = c_file_names(chart_file);
  // The header's bare file name, which the source and the driver include, so it must be found
  // beside them.
  const String header_name = std::filesystem::path(names[0]).filename().string();
  const c_generation g = generate_c(*loaded.engine, chart.mon_nom_module(), header_name);
  if (!g.ok) {
    result.message = "\"" + chart_file + "\": " + g.message;
    return result;
  }
  // Checked for all three targets before anything is written, so a folder in the way leaves no
  // temporary behind.
  for (const String& name : names) {
    std::error_code ec;
    if (std::filesystem::is_directory(name, ec)) {
      result.message = "\"" + name + "\" not written: a folder of that name is in the way";
      return result;
    }
  }
  const String* texts[] = {&g.texts.header, &g.texts.source, &g.texts.driver};
  // The three files go together: each is written beside its target first, and
  // they replace their targets only once all three are written.
  std::vector<String> temporaries;
  const auto drop = [&]() {
    for (const String& t : temporaries) {
      std::error_code ec;
      std::filesystem::remove(t, ec);
    }
  };
  for (std::size_t k = 0; k < names.size(); ++k) {
    // Each text is written beside its target under this suffix and renamed only after all three
    // are written.
    const String temporary = names[k] + ".pellox-new";
    String why;
    const bool ok = write_file_atomically(
        temporary,
        [&](std::ostream& out) {
          out << *texts[k];
          return true;
        },
        &why);
    if (!ok) {
      drop();
      // The reason names the file the user asked for, not the one written first.
      for (std::size_t at = why.find(temporary); at != String::npos;
           at = why.find(temporary, at + names[k].size())) {
        why.replace(at, temporary.size(), names[k]);
      }
      result.message = "\"" + names[k] + "\" not written: " + why;
      return result;
    }
    temporaries.push_back(temporary);
  }
  // Renames run in header, source, driver order. On a failure drop removes every temporary; errors
  // on names already renamed are swallowed by the error code.
  for (std::size_t k = 0; k < names.size(); ++k) {
    std::error_code ec;
    std::filesystem::rename(temporaries[k], names[k], ec);
    if (ec) {
      drop();
      result.message = "\"" + names[k] + "\" not written: " + ec.message();
      return result;
    }
    result.files.push_back(names[k]);
  }
  // ok is set only here, after every rename has succeeded and each target has been recorded in
  // files.
  return result.files.size() == names.size() ? (result.ok = true, result) : result;
}

} // namespace pellox::codegen
