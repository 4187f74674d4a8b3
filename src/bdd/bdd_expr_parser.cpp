// The lexer of trigger conditions, the parser front object and the manager's
// entry point Parse_expression.
#include "bdd/bdd_expr_parser.hpp"

#include "bdd_parser.hpp"

#include <ostream>
#include <utility>

// The grammar's entry point: it reaches the lexer and the value slots only through `parser`, and
// its return value is the code that parse hands back.
int exp_bddparse(class_exp_bdd_parser& parser);

namespace {

// One exact token text and its token code; the lexer compares whole tokens against these.
struct keyword {
  const char* text;
  int code;
};

// Exact, case-sensitive words; any other token is a name.
constexpr keyword keywords[] = {
    {"or", EXPTOK_OR},   {"OR", EXPTOK_OR},   {"+", EXPTOK_OR},      {"|", EXPTOK_OR},
    {"and", EXPTOK_AND}, {"AND", EXPTOK_AND}, {".", EXPTOK_AND},     {"&", EXPTOK_AND},
    {"xor", EXPTOK_XOR}, {"XOR", EXPTOK_XOR}, {"xnor", EXPTOK_XNOR}, {"XNOR", EXPTOK_XNOR},
    {"not", EXPTOK_NOT}, {"NOT", EXPTOK_NOT}, {"!", EXPTOK_NOT},     {"~", EXPTOK_NOT},
    {"(", EXPTOK_LPAR},  {"[", EXPTOK_LPAR},  {")", EXPTOK_RPAR},    {"]", EXPTOK_RPAR},
    {"<", EXPTOK_LT},    {">", EXPTOK_GT},    {"0", EXPTOK_ZERO},    {"1", EXPTOK_ONE},
};

} // namespace

// Without a sink, each diagnostic line goes to the manager's error stream with a line end added,
// through the manager pointer the lambda keeps.
class_exp_bdd_parser::class_exp_bdd_parser(bddpp_manager* m)
    : class_exp_bdd_parser(m, [m](const String& line) { m->Error_stream() << line << std::endl; }) {
}

class_exp_bdd_parser::class_exp_bdd_parser(bddpp_manager* m, bdd_message_sink r)
    : manager(m), reasons(std::move(r)) {}

class_exp_bdd_parser::~class_exp_bdd_parser() = default;

// Every piece of per-parse state is reset first, so the same object can parse again.
int class_exp_bdd_parser::parse(const String& text) {
  remaining = text;
  position = 0;
  token.clear();
  priority = 0;
  result.reset();
  values.clear();
  free_slots.clear();
  const int code = exp_bddparse(*this);
  // Sub-expressions are only needed until the result is taken.
  values.clear();
  free_slots.clear();
  return code;
}

// A failed or never-run parse yields a default, null handle, not the constant 0.
bdd class_exp_bdd_parser::bddexpression() const {
  return result ? *result : bdd();
}

// Token rules: a '-' takes the digits and dots after it, so "-12.5" is one token. A character for
// which est_lc holds takes every following such character. Any other character stands alone. The
// text is then matched against the keywords, and anything unmatched is a name.
int class_exp_bdd_parser::next_token() {
  // The tokens of next_Stringtoken with the space as separator, read in place:
  // each call costs the length of its token and of the spaces before it.
  const std::size_t size = remaining.size();
  if (position >= size) {
    token.clear();
    return EXPTOK_YYEOF;
  }
  std::size_t start = position;
  while (start < size && remaining[start] == ' ') {
    ++start;
  }
  if (start == size) {
    // Nothing but spaces left: they read as one space token.
    token.assign(1, ' ');
    position = size;
    return EXPTOK_NAME;
  }
  const char c = remaining[start];
  std::size_t end = start + 1;
  if (c == '-') {
    while (end < size &&
           ((remaining[end] >= '0' && remaining[end] <= '9') || remaining[end] == '.')) {
      ++end;
    }
  } else if (est_lc(c)) {
    while (end < size && est_lc(remaining[end])) {
      ++end;
    }
  }
  token.assign(remaining, start, end - start);
  position = end;
  for (const keyword& k : keywords) {
    if (token == k.text) {
      return k.code;
    }
  }
  return EXPTOK_NAME;
}

void class_exp_bdd_parser::report_name(const String& name, const char* rest) const {
  String line = "parsing error in expression: name \"";
  line += name;
  line += rest;
  reasons(line);
}

// The most recently freed slot is reused before the vector grows, so slots the grammar still holds
// keep their numbers.
int class_exp_bdd_parser::keep(const bdd& f) {
  if (!free_slots.empty()) {
    const int slot = free_slots.back();
    free_slots.pop_back();
    values[static_cast<std::size_t>(slot)] = f;
    return slot;
  }
  values.push_back(f);
  return static_cast<int>(values.size()) - 1;
}

// The parent's value overwrites `into`. `released` is cleared and queued for reuse unless it is
// negative or equal to `into`. For example, combine(0, 1, f) leaves f in slot 0 and puts 1 on
// free_slots.
int class_exp_bdd_parser::combine(int into, int released, const bdd& f) {
  values[static_cast<std::size_t>(into)] = f;
  if (released >= 0 && released != into) {
    values[static_cast<std::size_t>(released)] = bdd();
    free_slots.push_back(released);
  }
  return into;
}

// The result is copied out of its slot, so the clear of `values` at the end of parse does not drop
// it.
void class_exp_bdd_parser::set_result(int slot) {
  result = std::make_unique<bdd>(values[static_cast<std::size_t>(slot)]);
}

// Each diagnostic line goes to the error stream that is current when the call starts.
bdd bddpp_manager::Parse_expression(const String& text, int* err) {
  std::ostream& os = Error_stream();
  return Parse_expression(text, err, [&os](const String& line) { os << line << std::endl; });
}

bdd bddpp_manager::Parse_expression(const String& text, int* err, const bdd_message_sink& reasons) {
  if (text.empty()) {
    return Bdd_zero();
  }
  // Built piecewise: the one-expression form trips a false -Wrestrict in
  // optimised GCC 12 builds.
  String quoted = "PARSING ERROR about expression: \"";
  quoted += text;
  quoted += '"';
  auto with = [&quoted](const char* why) {
    String line = quoted;
    line += why;
    return line;
  };
  // Cheap screens run before any parsing: a '/' anywhere, or unequal counts of '(' and ')', refuse
  // the text with *err set to 1. Only counts are compared, so ")a(" passes and is left to the
  // grammar, and '[' ']' are not counted at all.
  if (text.find('/') != String::npos) {
    reasons(with(": / char detection!"));
    *err = 1;
    return Bdd_zero();
  }
  if (char_occurences(text, '(') != char_occurences(text, ')')) {
    reasons(with(": bad parenthesing!"));
    *err = 1;
    return Bdd_zero();
  }
  class_exp_bdd_parser parser(this, reasons);
  *err = parser.parse(text);
  // On a parser error, the quoted text is reported after the parser's own lines.
  if (*err != 0) {
    reasons(quoted);
    return Bdd_zero();
  }
  // A nonzero priority means the grammar accepted a '<' '>' prefix. The text is still refused with
  // 0 here, and *err keeps the parser's 0.
  if (parser.prio() != 0) {
    reasons(with(": unknown symbols '<' and '>' "));
    return Bdd_zero();
  }
  return parser.bddexpression();
}
