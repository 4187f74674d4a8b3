// The storability rules against the real reader: a text in a field is refused
// exactly when a chart holding it does not read back the same.
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "chartfile/reader.hpp"
#include "chartfile/storable.hpp"
#include "chartfile/writer.hpp"
#include "test_chart.hpp"
#include "writer_charts.hpp"
#include "writer_round_trip.hpp"

namespace {

// Writes the chart with the program's own writer, naming the module by the chart's stored module
// name. Nothing is checked first, so the text holds whatever the chart holds, even a field the
// rules would refuse.
String text_of(const plx_tpen_fichier& chart) {
  std::ostringstream out;
  plx_write_chart(out, chart, chart.mon_nom_module());
  return out.str();
}

// Written (whatever the rules say) and read back: the same stored content.
bool reads_back_the_same(const plx_tpen_fichier& chart) {
  std::istringstream in(text_of(chart));
  std::ostringstream log;
  std::ostringstream err;
  // The reader's log and error output go to local streams that are thrown away. A null result
  // means the reader did not accept the text at all.
  const std::unique_ptr<plx_tpen_fichier> back = parse_stream(in, log, err, "chart");
  // Two failures count alike: the reader rejecting the text, and the text reading back with any
  // stored field changed. An empty list from plx_stored_difference means no stored field differs.
  return back != nullptr && plx_round_trip::plx_stored_difference(chart, *back).empty();
}

// Pairs a label with a function that puts a given text into exactly one field of a chart. The
// label only appears in failure messages.
struct placement {
  const char* field;
  std::function<void(plx_tpen_fichier&, const String&)> put;
};

using test_chart::signals;

// Each entry fills the other members of the element it adds with short plain words such as "b",
// "f" or "M". That way only the text under test can make the chart unstorable.
const placement placements[] = {
    {"module name", [](plx_tpen_fichier& c, const String& t) { c.def_nom_module(t); }},
    {"type", [](plx_tpen_fichier& c, const String& t) { c.ma_table_types().push_back(t); }},
    {"input name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_inputs().push_back({"boolean", t});
     }},
    {"input type",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_inputs().push_back({t, "x"});
     }},
    {"sensor name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_sensors().push_back({"b", t});
     }},
    {"output name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_outputs().push_back({"b", t});
     }},
    {"local name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_locals().push_back({"b", t});
     }},
    {"variable type",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_variables().push_back({t, "v"});
     }},
    {"run path",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_progs_externes().push_back({t, "f", "M", {}, {}, {}});
     }},
    {"run file",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_progs_externes().push_back({"d", t, "M", {}, {}, {}});
     }},
    {"run module",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_progs_externes().push_back({"d", "f", t, {}, {}, {}});
     }},
    {"run input name",
     [](plx_tpen_fichier& c, const String& t) {
       // The text goes in as the second input of the run, so a name after a separator is exercised
       // too.
       c.ma_table_progs_externes().push_back(
           {"d", "f", "M", signals{{"b", "a"}, {"b", t}}, {}, {}});
     }},
    {"run output type",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_progs_externes().push_back({"d", "f", "M", {}, {}, signals{{t, "o"}}});
     }},
    {"function result",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_functions().push_back({t, "f", {"a"}});
     }},
    {"function name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_functions().push_back({"r", t, {}});
     }},
    {"function argument",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_functions().push_back({"r", "f", {"a", t}});
     }},
    {"constant type",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_constants().push_back({t, "K"});
     }},
    {"constant name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_constants().push_back({"int", t, {{1, "v"}}});
     }},
    {"constant default value",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_constants().push_back({"int", "K", {{0, t}}});
     }},
    {"constant esterel value",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_constants().push_back({"int", "K", {{5, t}, {1, "c"}}});
     }},
    {"pre name",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_pres().push_back({t, "s", "i"});
     }},
    {"pre signal",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_pres().push_back({"p", t});
     }},
    {"pre initial",
     [](plx_tpen_fichier& c, const String& t) {
       c.ma_table_pres().push_back({"p", "s", t});
     }},
    {"action", [](plx_tpen_fichier& c, const String& t) { c.ma_table_actions().push_back(t); }},
    {"state name",
     [](plx_tpen_fichier& c, const String& t) { c.ma_table_etats()[0].replace_nom(t); }},
    {"renaming",
     [](plx_tpen_fichier& c, const String& t) {
       // A renaming text is only written for a state that runs something. So a run is added first
       // and state 1 is pointed at it; otherwise the text would be ignored and every text would
       // pass.
       c.ma_table_progs_externes().push_back({"d", "f", "M", {}, {}, {}});
       c.ma_table_etats()[1].change_ident_run(0);
       c.ma_table_etats()[1].change_renomages_param_run(t);
     }},
    {"condition", [](plx_tpen_fichier& c,
                     const String& t) { c.ma_table_transitions()[0].modif_receptivite(t); }},
};

// The check must agree in both directions for every field and text. An accepted text must read
// back unchanged, and a refused text must fail to.
TEST(storable_exactness, refused_exactly_when_the_chart_does_not_read_back) {
  // The texts mix valid words, numbers and number-like words, an empty text, separators, a
  // non-ASCII byte, control characters and double quotes. The last one is built with an explicit
  // length of 4 so the trailing NUL byte stays in the string.
  std::vector<String> texts = {"ok_1",
                               "Tox",
                               "xTo",
                               "to",
                               "NS_",
                               "_Name",
                               "1e5",
                               "12a",
                               "12",
                               "0",
                               "007",
                               "",
                               "a b",
                               "a-b",
                               "x.y",
                               "---",
                               "----",
                               "-1",
                               "caf\xE9",
                               "tab\t",
                               "q\"",
                               "a:b",
                               "line\nfeed",
                               "a,b",
                               "f(x)",
                               "say \"hi\"",
                               "\\",
                               "\r\n",
                               String("nul\0", 4)};
  // Each colon keyword is also tried as a whole text. It should be refused only in fields written
  // just before a colon.
  for (const std::string_view keyword : plx_colon_keywords) {
    texts.emplace_back(keyword);
  }
  for (const placement& p : placements) {
    for (const String& text : texts) {
      // Each case starts from a fresh lift chart, so a text put into one field cannot leak into
      // the next case.
      plx_tpen_fichier chart = writer_charts::lift();
      p.put(chart, text);
      const std::optional<String> problem = plx_unstorable_text(chart);
      // On failure this prints the field, the text in brackets, and either the refusal reason or
      // "accepted".
      EXPECT_EQ(!problem.has_value(), reads_back_the_same(chart))
          << p.field << " [" << text << "]: " << problem.value_or("accepted");
    }
  }
}

} // namespace
