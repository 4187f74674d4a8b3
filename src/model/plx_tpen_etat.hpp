// A state of a chart: a circle on the sheet with a name, optional actions and
// optionally a run executed while it is active. Plain value; the chart container
// keeps its states in a table and refers to them by position.
#pragma once

#include <list>
#include <ostream>
#include <vector>

#include "model/declarations.hpp"
#include "util/platform.hpp"
#include "util/strings.hpp"

class plx_tpen_fichier;

// Draws generated state names: sixteen capital letters each, from the program's
// fixed pseudo-random sequence (0..32767, never seeded). Every generator starts at
// the beginning of the sequence, so the names depend only on how many states drew
// from the same generator before. A chart can be given its own (reading other
// charts then leaves its names alone); the process-wide one serves the rest.
class plx_name_generator {
public:
  String next();
  static plx_name_generator& process();

private:
  pellox::lcg_generator random_;
};

class plx_tpen_etat {
public:
  // Kinds.
  static constexpr int kind_normal = 1;
  static constexpr int kind_final = 2;

  // Every constructor but the copy draws a new generated name from `names` (by
  // default the process-wide generator; a chart's own is name_generator()).
  explicit plx_tpen_etat(plx_name_generator& names = plx_name_generator::process());
  // For the chart view. A null name is taken as ""; a null action list as empty.
  plx_tpen_etat(int kind, const String* name, double x, double y, const plx_run_instance& run,
                const std::list<int>* actions,
                plx_name_generator& names = plx_name_generator::process());
  // For the chart file reader. Null pointers leave the default of that field.
  plx_tpen_etat(int kind, const String* name, const double* x, const double* y,
                const plx_run_instance* run, const std::list<int>* actions,
                plx_name_generator& names = plx_name_generator::process());
  // For the chart file reader, taking the parts it read.
  plx_tpen_etat(int kind, String&& name, double x, double y, plx_run_instance&& run,
                std::list<int>&& actions, plx_name_generator& names);

  int mon_type() const { return type_; }
  double ma_posx() const { return posx_; }
  double ma_posy() const { return posy_; }
  double mon_diametre() const { return diametre_; }
  const String& mon_nom() const { return nom_; }
  // The name drawn at construction, shown while the state has no name of its own.
  const String& mon_nom_genere() const { return nom_genere_; }
  // Identifiers of the transitions leaving / entering the state, kept by the
  // chart container (derived data, not written to the chart file).
  const std::list<int>& mes_transitions_post() const { return transitions_post_; }
  const std::list<int>& mes_transitions_pre() const { return transitions_pre_; }
  int mon_ident_run() const { return run_.ident(); }
  const String& mes_renomages_param_run() const { return run_.renaming(); }
  const plx_run_instance& mon_run() const { return run_; }
  // Identifiers into the chart's action table, in order, repetitions allowed.
  const std::list<int>& mes_actions() const { return actions_; }

  void change_ma_posx(double x) { posx_ = x; }
  void change_ma_posy(double y) { posy_ = y; }
  void change_mon_diametre(double d) { diametre_ = d; }
  void replace_nom(const String& name) { nom_ = name; }
  void normal() { type_ = kind_normal; }
  void final() { type_ = kind_final; }
  void change_ident_run(int ident) { run_.ident(ident); }
  void change_renomages_param_run(const String& renaming) { run_.renaming(renaming); }
  void add_action(int action) { actions_.push_back(action); }
  void efface_actions() { actions_.clear(); }
  // Every occurrence of old_id becomes new_id; order kept.
  void replace_action(int old_id, int new_id);
  void add_post_transition(int transition) { transitions_post_.push_back(transition); }
  void add_pre_transition(int transition) { transitions_pre_.push_back(transition); }
  void clear_pre_post_transitions();

  // The name when not empty, else the generated name.
  const String& un_nom() const { return nom_.empty() ? nom_genere_ : nom_; }
  // "NS", "FS" or "UNDEFS": the chart file keyword without its colon.
  String convert_type() const;
  // The signal itself when the state runs nothing, else the run's renaming of it.
  String renaming_signal_run_instance(const String& signal) const;

  // Item text in the chart file (defined with the chart file writer).
  void put_plx(std::ostream& out, const plx_tpen_fichier& chart) const;
  // LE and FIG texts (defined with the exporters); `runs` and `actions` are the
  // chart's run and action tables.
  void put_le(std::ostream& out, const std::vector<plx_declaration_progs>& runs,
              const std::vector<String>& actions) const;
  void put_xfig(std::ostream& out, const std::vector<plx_declaration_progs>& runs,
                const std::vector<String>& actions) const;

private:
  int type_ = kind_normal;
  double posx_ = 0;
  double posy_ = 0;
  double diametre_ = 1.0;
  String nom_;
  String nom_genere_;
  std::list<int> transitions_post_;
  std::list<int> transitions_pre_;
  plx_run_instance run_;
  std::list<int> actions_;
};

// Sixteen capital letters drawn from the process-wide name generator; the same
// sequence at every start of the program.
String plx_norm_genere_nom();
