/*
 * Builds the marks for the trace entry a simulation session shows. With no entry shown, or a reset
 * entry, only the corner line "before instant 1" is set. Otherwise, the report's configuration,
 * the transitions of instance 0 it fired, and its outputs, locals and actions fill the marks and
 * the corner. When the last entry is shown and the session holds a failure, that failure's states,
 * transitions and text are added on top.
 */
#include "paint/sim_highlight.hpp"

#include "sim/eso.hpp"

namespace pellox::paint {

namespace {

// Joins the table's entries named by the ids, each after a space, as given by nom(); ids outside
// the table are skipped, and " -" stands in when nothing is joined, so a corner line never ends
// bare after its colon.
String names_of(const std::vector<plx_declaration_variables>& table, const std::vector<int>& ids) {
  String text;
  for (const int id : ids) {
    if (id >= 0 && id < static_cast<int>(table.size())) {
      text += " " + table[static_cast<std::size_t>(id)].nom();
    }
  }
  return text.empty() ? " -" : text;
}

void add_configuration(const sim::sim_session& session, const sim::instant_report& report,
                       highlight& marks) {
  // One row of state ids per automaton of chart 0; a negative state in the report means the
  // automaton at that index has terminated, so all of its row's states are marked, and an index
  // past the rows marks nothing.
  const std::vector<std::vector<int>>& automata = session.engine().automata(0);
  for (std::size_t a = 0; a < report.configuration.size(); ++a) {
    const sim::automaton_configuration& c = report.configuration[a];
    if (c.state < 0) {
      if (a < automata.size()) {
        marks.terminated_states.insert(marks.terminated_states.end(), automata[a].begin(),
                                       automata[a].end());
      }
      continue;
    }
    marks.active_states.push_back(c.state);
    // A state running a child gets its child configurations joined by spaces in braces, e.g. two
    // children give "{A B}" from their configuration texts.
    if (c.child_instance >= 0) {
      String text = "{";
      for (std::size_t k = 0; k < c.child.size(); ++k) {
        if (k != 0) {
          text += ' ';
        }
        text += sim::configuration_text(c.child[k]);
      }
      marks.child_configurations.emplace_back(c.state, text + "}");
    }
  }
}

} // namespace

highlight sim_highlight(const sim::sim_session& session) {
  highlight marks;
  const plx_tpen_fichier& chart = session.engine().chart(0);
  const int shown = session.shown();
  const auto& trace = session.trace();
  // An index outside the trace, such as -1 before any instant, leaves no entry.
  const sim::trace_entry* entry = shown >= 0 && shown < static_cast<int>(trace.size())
                                      ? &trace[static_cast<std::size_t>(shown)]
                                      : nullptr;
  if (entry == nullptr || entry->reset) {
    marks.corner.push_back("before instant 1");
  } else {
    const sim::instant_report& report = entry->report;
    add_configuration(session, report, marks);
    for (const sim::element_ref& t : report.fired) {
      // Only instance 0 is the chart painted; elements of other instances are left out here and
      // below.
      if (t.instance == 0) {
        marks.fired_transitions.push_back(t.id);
      }
    }
    marks.corner.push_back("instant " + std::to_string(entry->number) +
                           (report.terminated ? ": terminated" : ""));
    marks.corner.push_back("outputs:" + names_of(chart.ma_table_outputs(), report.present_outputs));
    marks.corner.push_back("locals:" + names_of(chart.ma_table_locals(), report.present_locals));
    String actions;
    for (const sim::performed_action& a : report.actions) {
      if (a.instance == 0 && a.action >= 0 &&
          a.action < static_cast<int>(chart.ma_table_actions().size())) {
        actions += " " + chart.ma_table_actions()[static_cast<std::size_t>(a.action)];
      }
    }
    marks.corner.push_back("actions:" + (actions.empty() ? String(" -") : actions));
  }
  // A failure belongs to the instant after the last entry.
  const sim::instant_report* failure = session.failure();
  // Only while the last entry is shown: with an empty trace that means shown is -1, as the size is
  // cast before subtracting.
  if (failure != nullptr && shown == static_cast<int>(trace.size()) - 1) {
    for (const sim::element_ref& s : failure->failure_states) {
      if (s.instance == 0) {
        marks.failing_states.push_back(s.id);
      }
    }
    for (const sim::element_ref& t : failure->failure_transitions) {
      if (t.instance == 0) {
        marks.failing_transitions.push_back(t.id);
      }
    }
    // Named by the session's next number, since the failing instant comes after the last entry.
    marks.corner.push_back("instant " + std::to_string(session.next_number()) +
                           " fails: " + failure->failure);
  }
  return marks;
}

} // namespace pellox::paint
