// The parser of trigger conditions. One object serves one parse; the lexer and
// the grammar actions reach it through the parser's own parameter, so several
// parsers (and the chart-file parser) can coexist.
#pragma once

#include "bdd/bdd.hpp"
#include "util/strings.hpp"

#include <memory>
#include <vector>

class class_exp_bdd_parser {
public:
  // The parser's diagnostics go to the manager's error stream, or to `reasons`,
  // one line each.
  explicit class_exp_bdd_parser(bddpp_manager* manager);
  class_exp_bdd_parser(bddpp_manager* manager, bdd_message_sink reasons);
  ~class_exp_bdd_parser();
  class_exp_bdd_parser(const class_exp_bdd_parser&) = delete;
  class_exp_bdd_parser& operator=(const class_exp_bdd_parser&) = delete;

  // Parses the text: 0 success, 1 syntax or semantic error, 2 nesting too deep.
  int parse(const String& text);
  // The parsed function (only after a successful parse).
  bdd bddexpression() const;
  // The priority prefix value; 0 when there was none.
  int prio() const { return priority; }

  // ---- used by the lexer and the grammar actions ----

  // The next token code; its text goes to `token`.
  int next_token();
  const String& last_token() const { return token; }
  bddpp_manager* bdd_manager() const { return manager; }
  // Sub-expression values live in slots until combined into their parent.
  int keep(const bdd& f);
  const bdd& value(int slot) const { return values[static_cast<std::size_t>(slot)]; }
  // Stores f in slot `into` and frees slot `released`.
  int combine(int into, int released, const bdd& f);
  void set_result(int slot);
  void set_priority(int p) { priority = p; }
  void report(const String& line) const { reasons(line); }
  // "parsing error in expression: name \"" + name + rest.
  void report_name(const String& name, const char* rest) const;

private:
  bddpp_manager* manager;
  bdd_message_sink reasons;
  String remaining; // the text; the lexer reads it from `position` on
  std::size_t position = 0;
  String token;
  int priority = 0;
  std::unique_ptr<bdd> result;
  std::vector<bdd> values;
  std::vector<int> free_slots;
};
