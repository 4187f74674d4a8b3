// The lexer of trigger conditions, the parser front object and the manager's
// entry point Parse_expression.
#include "bdd/bdd_expr_parser.hpp"

#include "bdd_parser.hpp"

#include <iostream>

int exp_bddparse(class_exp_bdd_parser& parser);

namespace {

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

class_exp_bdd_parser::class_exp_bdd_parser(bddpp_manager* m) : manager(m) {}

class_exp_bdd_parser::~class_exp_bdd_parser() = default;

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

bdd class_exp_bdd_parser::bddexpression() const {
  return result ? *result : bdd();
}

int class_exp_bdd_parser::next_token() {
  // A token never spans a space, so the tokeniser only needs the text up to the
  // first space after the next non-space byte: each call costs the length of
  // its token, not of the whole remaining text.
  std::size_t end = remaining.find_first_not_of(' ', position);
  end = end == String::npos ? remaining.size() : remaining.find(' ', end);
  if (end == String::npos) {
    end = remaining.size();
  }
  String rest;
  token = next_Stringtoken(remaining.substr(position, end - position), ' ', &rest);
  position = end - rest.size();
  if (token.empty()) {
    return EXPTOK_YYEOF;
  }
  for (const keyword& k : keywords) {
    if (token == k.text) {
      return k.code;
    }
  }
  return EXPTOK_NAME;
}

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

int class_exp_bdd_parser::combine(int into, int released, const bdd& f) {
  values[static_cast<std::size_t>(into)] = f;
  if (released >= 0 && released != into) {
    values[static_cast<std::size_t>(released)] = bdd();
    free_slots.push_back(released);
  }
  return into;
}

void class_exp_bdd_parser::set_result(int slot) {
  result = std::make_unique<bdd>(values[static_cast<std::size_t>(slot)]);
}

bdd bddpp_manager::Parse_expression(const String& text, int* err) {
  if (text.empty()) {
    return Bdd_zero();
  }
  if (text.find('/') != String::npos) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": / char detection!"
              << std::endl;
    *err = 1;
    return Bdd_zero();
  }
  if (char_occurences(text, '(') != char_occurences(text, ')')) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": bad parenthesing!"
              << std::endl;
    *err = 1;
    return Bdd_zero();
  }
  class_exp_bdd_parser parser(this);
  *err = parser.parse(text);
  if (*err != 0) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\"" << std::endl;
    return Bdd_zero();
  }
  if (parser.prio() != 0) {
    std::cerr << "PARSING ERROR about expression: \"" << text << "\": unknown symbols '<' and '>' "
              << std::endl;
    return Bdd_zero();
  }
  return parser.bddexpression();
}
