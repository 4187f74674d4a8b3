/*
 * Explores, breadth first from the reset start, every configuration the reaction engine can reach.
 * It restores each stored configuration and steps the engine once for every combination of the
 * inputs that matter there. read_property compiles each "never" condition into decision nodes over
 * status positions, checked after every step. configuration_store packs each new snapshot into a
 * fixed-width key, drops duplicates through an open-addressing table, and keeps each node's parent
 * and input mask. After the search, parent links rebuild a shortest input trace for each distinct
 * failure message and each violated property, and the report is assembled; write_traces later
 * writes those traces in the format read_esi reads.
 */
#include "prove/prove.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "bdd/bdd.hpp"
#include "sim/reactor.hpp"
#include "util/atomic_file.hpp"

namespace pellox::prove {

namespace {

String quoted(const String& s) {
  return "\"" + s + "\"";
}

// A "never" property compiled to decision nodes over status positions.
struct property {
  String text;
  // One decision on the status at position: high is followed when it is present, low otherwise.
  // Both are indices into nodes or one of the negative terminals.
  struct node {
    int position;
    int high;
    int low;
  };
  // Terminals are negative, so any value of 0 or more is a node index and holds_in stops at the
  // first negative one.
  static constexpr int yes = -2;
  static constexpr int no = -1;
  std::vector<node> nodes;
  // A constantly false condition leaves root at no, and a constantly true one sets it to yes;
  // neither has any nodes.
  int root = no;

  // True when the condition is true in the engine's current instant, which is a violation of the
  // never property. It tests each position with present_before and is called right after the step
  // being checked.
  bool holds_in(const sim::reactor& engine) const {
    int n = root;
    while (n >= 0) {
      const node& d = nodes[static_cast<std::size_t>(n)];
      n = engine.present_before(d.position) ? d.high : d.low;
    }
    return n == yes;
  }
};

// Reads a property over the root chart's inputs, outputs, locals and pres; the reason
// it cannot be read otherwise.
std::optional<property> read_property(const plx_tpen_fichier& chart, const sim::reactor& engine,
                                      const String& text, String& why) {
  // Variables are declared in table order (inputs, outputs, locals, pres) and a name already
  // declared is skipped, so each name becomes one parser variable.
  bddpp_manager m;
  m.Set_fatal_hook([](int) {});
  std::vector<String> names;
  const auto add = [&](const String& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
      m.New_var_last(name);
    }
  };
  for (const auto& s : chart.ma_table_inputs()) {
    add(s.nom());
  }
  for (const auto& s : chart.ma_table_outputs()) {
    add(s.nom());
  }
  for (const auto& s : chart.ma_table_locals()) {
    add(s.nom());
  }
  for (const auto& p : chart.ma_table_pres()) {
    add(p.prename());
  }
  if (text.find_first_not_of(" \t") == String::npos) {
    why = "the condition is empty";
    return std::nullopt;
  }
  // err starts at 1, so the condition passes only if the parser writes 0 into it. Only the first
  // message line is kept as the reason.
  int err = 1;
  String reason;
  const bdd f = m.Parse_expression(text, &err, [&reason](const String& line) {
    if (reason.empty()) {
      reason = line;
    }
  });
  if (err != 0) {
    why = reason.empty() ? String("parsing error") : reason;
    return std::nullopt;
  }
  property p;
  p.text = text;
  std::map<std::pair<bdd_node*, int>, int> memo;
  // Emits nodes in post-order, so children get lower indices than their parent and the root comes
  // last. link carries the complement sign along the path: the else edge multiplies it by
  // else_link_type, and reaching the one node gives yes only when the sign is positive. Memoising
  // on (node, link) emits a shared sub-diagram once per sign.
  const std::function<int(bdd_node*, int)> walk = [&](bdd_node* node, int link) -> int {
    if (node == m.one_node()) {
      return link > 0 ? property::yes : property::no;
    }
    const auto key = std::make_pair(node, link);
    if (const auto done = memo.find(key); done != memo.end()) {
      return done->second;
    }
    const int high = walk(m.Then(node), link);
    const int low = walk(m.Else(node), link * node->else_link_type());
    // A name the engine has no status for gets a negative position; such a property is refused
    // just below.
    const int position = engine.status_position(m.var_name(node->var_id));
    const int index = static_cast<int>(p.nodes.size());
    p.nodes.push_back({position, high, low});
    memo.emplace(key, index);
    return index;
  };
  p.root = walk(f.node(), f.link_type());
  for (const property::node& n : p.nodes) {
    if (n.position < 0) {
      why = "a name of the chart cannot be followed";
      return std::nullopt;
    }
  }
  return p;
}

// The configurations found, packed: a configuration is a fixed-width key of the
// automata's states (one byte each, two when a chart has more than 253 states)
// and one bit per remembered status. Node 0 stands for the start, before the first
// instant; it is not a configuration and has no key in the table.
class configuration_store {
public:
  // The key holds one or two bytes per automaton plus one bit per remembered status, rounded up to
  // bytes: 3 narrow automata and 10 remembered statuses give 3 + 2 = 5 bytes. Node 0 gets a zero
  // key, parent and mask, so node numbers index keys_, parent_ and mask_ directly. The 1024 slots
  // are a power of two so hashes can be masked.
  configuration_store(std::size_t automata, bool wide, std::vector<int> remembered)
      : automata_(automata), wide_(wide), remembered_(std::move(remembered)) {
    width_ = automata_ * (wide_ ? 2 : 1) + (remembered_.size() + 7) / 8;
    width_ = std::max<std::size_t>(width_, 1);
    keys_.assign(width_, 0);
    parent_.push_back(0);
    mask_.push_back(0);
    table_.assign(1024, 0);
  }

  std::size_t size() const { return parent_.size(); }
  std::size_t width() const { return width_; }
  // Counted from capacities: keys take a byte each, and the other three vectors hold 32-bit
  // entries.
  std::size_t memory() const {
    return keys_.capacity() +
           (parent_.capacity() + mask_.capacity() + table_.capacity()) * sizeof(std::uint32_t);
  }
  std::uint32_t parent(std::size_t n) const { return parent_[n]; }
  std::uint32_t mask(std::size_t n) const { return mask_[n]; }

  // Each state number is shifted by 2 so values down to -2 fit unsigned; state 5 is stored as 7.
  // With wide_ the high byte follows the low one. Remembered status r sets bit r % 8 of byte r / 8
  // after the state bytes whenever its previous entry is nonzero.
  void pack(const sim::reactor_snapshot& s, std::vector<std::uint8_t>& key) const {
    key.assign(width_, 0);
    std::size_t at = 0;
    for (std::size_t g = 0; g < automata_; ++g) {
      const auto v = static_cast<unsigned>(s.configuration[g] + 2);
      key[at++] = static_cast<std::uint8_t>(v & 0xff);
      if (wide_) {
        key[at++] = static_cast<std::uint8_t>(v >> 8);
      }
    }
    for (std::size_t r = 0; r < remembered_.size(); ++r) {
      if (s.previous[static_cast<std::size_t>(remembered_[r])] != 0) {
        key[at + r / 8] |= static_cast<std::uint8_t>(1u << (r % 8));
      }
    }
  }

  // Gives configuration n back to a snapshot whose `previous` has the engine's size.
  void unpack(std::size_t n, sim::reactor_snapshot& s) const {
    // Reverses pack: the shift of 2 is subtracted, and each remembered status is set to 1 or left
    // at 0. first is cleared since every stored node lies after at least one instant.
    const std::uint8_t* key = &keys_[n * width_];
    std::size_t at = 0;
    s.configuration.resize(automata_);
    for (std::size_t g = 0; g < automata_; ++g) {
      unsigned v = key[at++];
      if (wide_) {
        v |= static_cast<unsigned>(key[at++]) << 8;
      }
      s.configuration[g] = static_cast<int>(v) - 2;
    }
    std::fill(s.previous.begin(), s.previous.end(), 0);
    for (std::size_t r = 0; r < remembered_.size(); ++r) {
      if ((key[at + r / 8] >> (r % 8)) & 1u) {
        s.previous[static_cast<std::size_t>(remembered_[r])] = 1;
      }
    }
    s.first = false;
  }

  // Adds the configuration unless known; true when it is new.
  bool add(const std::vector<std::uint8_t>& key, std::uint32_t parent, std::uint32_t mask) {
    // Grows before inserting so the table is never more than half full, which keeps linear probing
    // finite. With 1024 slots, growth happens when the 512th node would be stored.
    if (2 * (size() + 1) > table_.size()) {
      grow();
    }
    const std::size_t m = table_.size() - 1;
    for (std::size_t h = hash(key.data()) & m;; h = (h + 1) & m) {
      const std::uint32_t at = table_[h];
      if (at == 0) {
        // The new node's number is size() before the pushes below, which is also where its key
        // starts in keys_ divided by width_.
        table_[h] = static_cast<std::uint32_t>(size());
        keys_.insert(keys_.end(), key.begin(), key.end());
        parent_.push_back(parent);
        mask_.push_back(mask);
        return true;
      }
      if (std::equal(key.begin(), key.end(), keys_.begin() + static_cast<long>(at * width_))) {
        return false;
      }
    }
  }

  // Bytes taken per configuration, beyond the packed key.
  static constexpr std::size_t overhead_bytes = 2 * sizeof(std::uint32_t);

private:
  // A byte-wise xor-and-multiply hash over the key. The final shift folds high bits down, because
  // only the low bits survive the table mask.
  std::size_t hash(const std::uint8_t* key) const {
    std::uint64_t h = 1469598103934665603ull;
    for (std::size_t i = 0; i < width_; ++i) {
      h = (h ^ key[i]) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  // Doubles the table and reinserts nodes 1 to size()-1 from their stored keys. Node 0 is skipped
  // because a 0 slot means free.
  void grow() {
    std::vector<std::uint32_t> table(table_.size() * 2, 0);
    const std::size_t m = table.size() - 1;
    for (std::size_t n = 1; n < size(); ++n) {
      std::size_t h = hash(&keys_[n * width_]) & m;
      while (table[h] != 0) {
        h = (h + 1) & m;
      }
      table[h] = static_cast<std::uint32_t>(n);
    }
    table_ = std::move(table);
  }

  std::size_t automata_;
  bool wide_;
  std::vector<int> remembered_;
  std::size_t width_ = 1;
  std::vector<std::uint8_t> keys_;
  std::vector<std::uint32_t> parent_;
  std::vector<std::uint32_t> mask_;
  std::vector<std::uint32_t> table_; // node numbers; 0 is free (node 0 is never stored)
};

// Set bit k of the mask becomes input matter[k] with no value, in matter's order, as in the search
// loop.
std::vector<sim::present_input> inputs_of(const std::vector<int>& matter, std::uint32_t mask) {
  std::vector<sim::present_input> out;
  for (std::size_t k = 0; k < matter.size(); ++k) {
    if ((mask >> k) & 1u) {
      out.push_back({matter[k], std::nullopt});
    }
  }
  return out;
}

// counted(1, "instant") gives "1 instant" and counted(3, "instant") gives "3 instants"; plural
// says "no failure" for zero.
String counted(std::size_t n, const String& word) {
  return std::to_string(n) + " " + word + (n == 1 ? "" : "s");
}

String plural(std::size_t n, const String& word) {
  return n == 0 ? "no " + word : counted(n, word);
}

} // namespace

prove_result prove_chart(const plx_tpen_fichier& chart, const String& chart_file,
                         const prove_options& options) {
  prove_result result;
  // Messages and trace names use the chart's file, or the module name + ".plx" when the file name
  // is empty.
  const String shown = chart_file.empty() ? chart.mon_nom_module() + ".plx" : chart_file;
  for (const auto& s : chart.ma_table_inputs()) {
    result.input_names.push_back(s.nom());
  }
  const sim::load_result loaded = sim::reactor::load(chart, chart_file, false);
  if (!loaded) {
    result.status = refused;
    result.message = loaded.message;
    return result;
  }
  sim::reactor& engine = *loaded.engine;
  std::vector<property> properties;
  // All properties are read before any search, and the first unreadable one refuses the whole
  // proof.
  for (const String& text : options.nevers) {
    String why;
    std::optional<property> p = read_property(chart, engine, text, why);
    if (!p) {
      result.status = refused;
      result.message =
          "-never " + quoted(text) + " cannot be read for " + quoted(shown) + ": " + why;
      return result;
    }
    properties.push_back(std::move(*p));
  }

  // What the search marks: the states entered and the transitions fired, per instance.
  const int instances = engine.instance_count();
  std::vector<std::vector<char>> entered(static_cast<std::size_t>(instances));
  std::vector<std::vector<char>> fired(static_cast<std::size_t>(instances));
  // Each transition's downstream state id, so a fired transition also marks the state it enters.
  std::vector<std::vector<int>> target(static_cast<std::size_t>(instances));
  std::size_t automata = 0;
  bool wide = false;
  for (int i = 0; i < instances; ++i) {
    const plx_tpen_fichier& c = engine.chart(i);
    const auto n = static_cast<std::size_t>(i);
    entered[n].assign(c.ma_table_etats().size(), 0);
    fired[n].assign(c.ma_table_transitions().size(), 0);
    for (const auto& t : c.ma_table_transitions()) {
      target[n].push_back(t.mon_ident_etat_aval());
    }
    // The key covers the automata of every instance. wide is chosen once for all of them, as soon
    // as any chart's state count plus the shift of 2 exceeds 255.
    automata += engine.automata(i).size();
    wide = wide || c.ma_table_etats().size() + 2 > 255;
    // Two bytes hold at most 65535, so state count plus the shift must stay within it.
    if (c.ma_table_etats().size() + 2 > 65535) {
      result.status = refused;
      result.message = quoted(engine.chart_file(i).empty() ? shown : engine.chart_file(i)) +
                       " has more than 65533 states, more than a proof can follow";
      return result;
    }
  }

  // The inputs a property reads matter in every configuration: they decide whether
  // it holds, whatever the chart does with them.
  std::vector<int> property_inputs;
  // k is the position in the root chart's input table, the numbering trace_text maps back to names
  // through input_names.
  for (std::size_t k = 0; k < result.input_names.size(); ++k) {
    const int position = engine.status_position(result.input_names[k]);
    for (const property& p : properties) {
      if (std::any_of(p.nodes.begin(), p.nodes.end(),
                      [&](const property::node& d) { return d.position == position; })) {
        property_inputs.push_back(static_cast<int>(k));
        break;
      }
    }
  }
  // Called after every restore, because the engine's answer depends on the configuration it holds.
  // Property inputs are merged in, sorted and deduplicated, so each mask bit has a fixed meaning
  // for a given configuration.
  const auto inputs_that_matter = [&]() {
    std::vector<int> matter = engine.inputs_that_matter();
    if (!property_inputs.empty()) {
      matter.insert(matter.end(), property_inputs.begin(), property_inputs.end());
      std::sort(matter.begin(), matter.end());
      matter.erase(std::unique(matter.begin(), matter.end()), matter.end());
    }
    return matter;
  };

  configuration_store store(automata, wide, engine.remembered_statuses());
  // The reset snapshot stands for node 0. here, after, key and inputs are reused across the whole
  // loop to avoid reallocation.
  engine.reset();
  const sim::reactor_snapshot start = engine.snapshot();
  sim::reactor_snapshot here = start;
  std::vector<std::uint8_t> key;
  std::vector<sim::present_input> inputs;
  sim::reactor_snapshot after;
  engine.set_lean_reports(true);

  struct hit {
    std::uint32_t node;
    std::uint32_t mask;
  };
  std::vector<String> failures;
  std::vector<hit> failure_at;
  // Only the first hit per distinct failure message and per property is kept. Since nodes are
  // explored in the order found, that hit has a shortest trace.
  std::vector<std::optional<hit>> violation_at(properties.size());

  // On reaching level_end, every node already stored belongs to the next depth. For example, node
  // 0 is alone at depth 0; if it finds nodes 1 to 3, exploring node 1 sets level to 1 and
  // level_end to 4.
  std::size_t level_end = 1; // the first node of the next depth
  int level = 0;             // the depth of the node being explored
  for (std::size_t n = 0; n < store.size(); ++n) {
    if (n == level_end) {
      ++level;
      level_end = store.size();
    }
    if (n == 0) {
      here = start;
    } else {
      store.unpack(n, here);
    }
    engine.restore(here);
    const std::vector<int> matter = inputs_that_matter();
    // Combinations are counted in 32 bits.
    if (matter.size() > std::min<std::size_t>(options.max_inputs, 30)) {
      // The inputs are listed by name for the message. level is the depth of the configuration
      // whose inputs are too many.
      String names;
      for (const int k : matter) {
        names += (names.empty() ? "" : ", ") + result.input_names[static_cast<std::size_t>(k)];
      }
      result.status = incomplete;
      result.message =
          quoted(shown) + ": the proof is incomplete: in a configuration reached after " +
          counted(static_cast<std::size_t>(level), "instant") + ", " +
          std::to_string(matter.size()) + " inputs can change the next instant (" + names +
          "), more than the " + std::to_string(options.max_inputs) +
          " whose combinations can be tried; " + counted(store.size() - 1, "configuration") +
          (store.size() == 2 ? " was" : " were") + " reached, up to depth " + std::to_string(level);
      return result;
    }
    const std::uint32_t combinations = 1u << matter.size();
    bool dirty = false;
    // Masks run upward from 0, with bit k meaning matter[k] is present, so the order of steps and
    // findings is repeatable. The first step runs on the state restored above; later steps restore
    // it only after a step that did not fail.
    for (std::uint32_t mask = 0; mask < combinations; ++mask) {
      if (dirty) {
        engine.restore(here);
      }
      inputs.clear();
      for (std::size_t k = 0; k < matter.size(); ++k) {
        if ((mask >> k) & 1u) {
          inputs.push_back({matter[k], std::nullopt});
        }
      }
      // Every step is counted, failed ones included.
      const sim::instant_report r = engine.step(inputs);
      ++result.instants;
      dirty = !r.failed;
      // A failing step stores no configuration and marks nothing.
      if (r.failed) {
        if (std::find(failures.begin(), failures.end(), r.failure) == failures.end()) {
          failures.push_back(r.failure);
          failure_at.push_back({static_cast<std::uint32_t>(n), mask});
        }
        continue;
      }
      for (const sim::element_ref& t : r.fired) {
        const auto i = static_cast<std::size_t>(t.instance);
        fired[i][static_cast<std::size_t>(t.id)] = 1;
        const int s = target[i][static_cast<std::size_t>(t.id)];
        // A transition whose downstream id is negative marks no state.
        if (s >= 0) {
          entered[i][static_cast<std::size_t>(s)] = 1;
        }
      }
      for (std::size_t p = 0; p < properties.size(); ++p) {
        // Checked on every successful step, whether or not the configuration reached is new.
        if (!violation_at[p] && properties[p].holds_in(engine)) {
          violation_at[p] = hit{static_cast<std::uint32_t>(n), mask};
        }
      }
      engine.snapshot(after);
      store.pack(after, key);
      // A known configuration is not explored again; its parent and mask stay those of the first,
      // shallowest way it was found.
      if (!store.add(key, static_cast<std::uint32_t>(n), mask)) {
        continue;
      }
      if (options.visit) {
        options.visit(after);
      }
      // The count leaves out node 0. The new node is one instant deeper than node n, hence level +
      // 1 in the message.
      if (store.size() - 1 > options.limit) {
        result.status = incomplete;
        result.message = quoted(shown) + ": the proof is incomplete: more than " +
                         std::to_string(options.limit) +
                         " configurations are reachable (the limit; -prove-limit sets it); " +
                         std::to_string(options.limit) + " were reached, up to depth " +
                         std::to_string(level + 1);
        return result;
      }
    }
  }
  // Nodes are explored in breadth-first order, so level ends at the deepest depth; it is 0 when
  // nothing was reached.
  result.configurations = store.size() - 1;
  result.packed_bytes = store.width();
  result.memory_bytes = store.memory();
  result.depth = store.size() > 1 ? level : 0;

  // Unreachable states and dead transitions, per chart: a chart run by several
  // states (several instances) counts a state entered by any of them.
  std::vector<std::pair<String, std::vector<int>>> modules; // (file + module, instances)
  // The grouping key joins file and module name, so instances of the same chart share one verdict
  // per state and per transition.
  for (int i = 0; i < instances; ++i) {
    const String id = engine.chart_file(i) + "\n" + engine.chart(i).mon_nom_module();
    auto m = std::find_if(modules.begin(), modules.end(),
                          [&](const auto& entry) { return entry.first == id; });
    if (m == modules.end()) {
      modules.push_back({id, {i}});
    } else {
      m->second.push_back(i);
    }
  }
  for (const auto& [id, list] : modules) {
    const plx_tpen_fichier& c = engine.chart(list.front());
    const String& module = c.mon_nom_module();
    const auto& states = c.ma_table_etats();
    for (std::size_t s = 0; s < states.size(); ++s) {
      bool any = false;
      for (const int i : list) {
        any = any || entered[static_cast<std::size_t>(i)][s] != 0;
      }
      if (!any) {
        result.never_entered.push_back(module + ": " + states[s].un_nom());
      }
    }
    const auto& transitions = c.ma_table_transitions();
    // A negative state id is shown as "-".
    const auto name = [&](int s) {
      return s < 0 ? String("-") : states[static_cast<std::size_t>(s)].un_nom();
    };
    for (std::size_t t = 0; t < transitions.size(); ++t) {
      bool any = false;
      for (const int i : list) {
        any = any || fired[static_cast<std::size_t>(i)][t] != 0;
      }
      if (!any) {
        const plx_tpen_transition& tr = transitions[t];
        // A line reads: module, a colon, the transition index, source -> target, and the quoted
        // condition.
        result.never_fired.push_back(
            module + ": " + std::to_string(t) + " " + name(tr.mon_ident_etat_amont()) + " -> " +
            name(tr.mon_ident_etat_aval()) + " " + quoted(tr.ma_receptivite()));
      }
    }
  }

  // The findings and their shortest traces.
  const String base = supress_filename_extension(shown);
  // Walks parent links from the hit node back to node 0 and replays them forward. Each node's
  // instant uses its stored mask over the inputs that matter in its parent, recomputed after
  // restoring that parent exactly as the search did. One more instant, from the hit node with the
  // hit's mask, ends the trace. A hit at node 5 with mask 3, whose parent is 2 and grandparent 0,
  // gives mask(2) from 0, mask(5) from 2, then mask 3 from 5, so instant 3.
  const auto trace_to = [&](hit h, prove_finding& f) {
    std::vector<std::uint32_t> path;
    for (std::uint32_t n = h.node; n != 0; n = store.parent(n)) {
      path.push_back(n);
    }
    std::reverse(path.begin(), path.end());
    std::uint32_t from = 0;
    sim::reactor_snapshot s = start;
    const auto inputs_from = [&](std::uint32_t node, std::uint32_t mask) {
      if (node == 0) {
        s = start;
      } else {
        store.unpack(node, s);
      }
      engine.restore(s);
      std::vector<int> ids;
      for (const auto& p : inputs_of(inputs_that_matter(), mask)) {
        ids.push_back(p.input);
      }
      f.trace.push_back(std::move(ids));
    };
    for (const std::uint32_t n : path) {
      inputs_from(from, store.mask(n));
      from = n;
    }
    inputs_from(h.node, h.mask);
    f.instant = static_cast<int>(f.trace.size());
  };
  // Failures come first, then violations in the order of options.nevers; trace file numbers follow
  // this order.
  for (std::size_t k = 0; k < failures.size(); ++k) {
    prove_finding f;
    f.failure = true;
    f.what = failures[k];
    trace_to(failure_at[k], f);
    result.findings.push_back(std::move(f));
  }
  std::size_t violations = 0;
  for (std::size_t p = 0; p < properties.size(); ++p) {
    if (violation_at[p]) {
      prove_finding f;
      f.failure = false;
      f.what = properties[p].text;
      trace_to(*violation_at[p], f);
      result.findings.push_back(std::move(f));
      ++violations;
    }
  }

  String& out = result.report;
  out = "prove: " + shown + "\n";
  out += "reachable configurations: " + std::to_string(result.configurations) + " (depth " +
         std::to_string(result.depth) + ")\n";
  for (const String& s : result.never_entered) {
    out += "never entered: " + s + "\n";
  }
  for (const String& t : result.never_fired) {
    out += "never fired: " + t + "\n";
  }
  for (std::size_t k = 0; k < result.findings.size(); ++k) {
    prove_finding& f = result.findings[k];
    // Traces are numbered from 1 after the chart's name without its extension, e.g.
    // lift.prove1.esi, lift.prove2.esi.
    f.trace_file = base + ".prove" + std::to_string(k + 1) + ".esi";
    const String where = " (trace " + f.trace_file + ", instant " + std::to_string(f.instant) + ")";
    f.line =
        f.failure ? "can fail: " + f.what + where : "violated: never " + quoted(f.what) + where;
    out += f.line + "\n";
  }
  if (result.findings.empty()) {
    out += "no failure, no violation\n";
  } else {
    out += plural(failures.size(), "failure") + ", " + plural(violations, "violation") + "\n";
  }
  result.status = result.findings.empty() ? proven : found;
  return result;
}

// A header line begins with '%', so read_esi skips it as a comment. Then comes one line per
// instant: input names separated by spaces and ended by ';', so an instant with no input is a lone
// ';'.
String trace_text(const prove_result& result, const prove_finding& finding) {
  String text = "% a shortest trace to instant " + std::to_string(finding.instant) + ": " +
                (finding.failure ? finding.what : "never " + quoted(finding.what) + " violated") +
                "\n";
  for (const std::vector<int>& instant : finding.trace) {
    String line;
    for (const int k : instant) {
      line += (line.empty() ? "" : " ") + result.input_names[static_cast<std::size_t>(k)];
    }
    text += line + ";\n";
  }
  return text;
}

// Stops at the first file that cannot be written; traces already written stay in place.
bool write_traces(const prove_result& result, String* why) {
  for (const prove_finding& f : result.findings) {
    const String text = trace_text(result, f);
    if (!write_file_atomically(
            f.trace_file,
            [&text](std::ostream& out) {
              out << text;
              return true;
            },
            why)) {
      return false;
    }
  }
  return true;
}

} // namespace pellox::prove
