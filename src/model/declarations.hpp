// The small value records a chart declares besides its states and transitions:
// signals, pre values, functions, constants, runs (other charts used as
// sub-modules) and the run a state executes. None of them validates its content;
// the chart container and the dialogs decide what is acceptable.
//
// Accessors return const references to the fields: they are valid as long as
// the record they were taken from.
#pragma once

#include <array>
#include <list>
#include <ostream>
#include <utility>

#include "model/warning_sink.hpp"
#include "util/strings.hpp"

// One signal or variable. The table holding it gives its role (input, output,
// local, variable, sensor, or the interface of a run).
class plx_declaration_variables {
public:
  plx_declaration_variables() = default;
  plx_declaration_variables(const String& type, const String& name);

  const String& nom() const { return nom_; }
  const String& typev() const { return typev_; }

  bool operator==(const plx_declaration_variables& other) const;
  // By name, then by type (byte order): the order of the LE exporter's sets.
  bool operator<(const plx_declaration_variables& other) const;

  // Item text in the chart file (defined with the chart file writer).
  void put_plx(std::ostream& out) const;
  // Declaration text in LE (defined with the LE exporter).
  void put_le(std::ostream& out) const;

private:
  String typev_ = "?"; // "pure" marks a signal without value; may be empty
  String nom_ = "?";
};

// A pre value: a name standing for the previous value of a signal.
class plx_declaration_pres {
public:
  plx_declaration_pres() = default;
  plx_declaration_pres(const String& prename, const String& actualname, const String& initialname);
  // No initial value: initialname is "---".
  plx_declaration_pres(const String& prename, const String& actualname);

  const String& prename() const { return prename_; }
  const String& actualname() const { return actualname_; }
  const String& initialname() const { return initialname_; }

  void put_plx(std::ostream& out) const;
  void put_le(std::ostream& out) const;

private:
  String prename_;
  String actualname_;
  String initialname_;
};

// A function (a method in the Light Esterel model).
class plx_declaration_functions {
public:
  plx_declaration_functions() = default;
  // Note the order: result type first.
  plx_declaration_functions(const String& result, const String& name,
                            const std::list<String>& arguments);

  const String& name() const { return name_; }
  const String& result() const { return result_; }
  // Argument types, in order.
  const std::list<String>& arguments() const { return arguments_; }

  void put_plx(std::ostream& out) const;

private:
  String name_ = "?";
  String result_ = "?";
  std::list<String> arguments_;
};

// A constant with one value text per target language.
class plx_declaration_constants {
public:
  // Value indexes.
  static constexpr int value_default = 0;
  static constexpr int value_c = 1;
  static constexpr int value_vhdl = 2;
  static constexpr int value_nusmv = 3;
  static constexpr int value_lustre = 4;
  static constexpr int value_esterel = 5;
  static constexpr int nbr_values = 6;
  // The name of each value: "default", then the target languages. The chart file
  // labels a value "<name>_assign:", the LE text ":<name>=".
  static constexpr std::array<const char*, nbr_values> value_names = {
      "default", "c", "vhdl", "nusmv", "lustre", "esterel"};

  plx_declaration_constants() = default;
  plx_declaration_constants(const String& type, const String& name);
  // Every pair whose index lies in 0..5 sets that value, in list order (a later
  // pair for the same index wins); other indexes are ignored.
  plx_declaration_constants(const String& type, const String& name,
                            const std::list<std::pair<int, String>>& values);

  const String& typev() const { return typev_; }
  const String& name() const { return name_; }
  // The value text of that index ("" when none is given); "???" and a line to the
  // sink (by default on std::cerr) for an index outside 0..5.
  String value(int index, const plx_warning_sink& warn = plx_warning_sink_cerr()) const;
  // Sets the value of that index; outside 0..5 changes nothing and writes a line
  // to the sink.
  void value(int index, const String& text, const plx_warning_sink& warn = plx_warning_sink_cerr());
  const std::array<String, nbr_values>& values() const { return values_; }

  void put_plx(std::ostream& out) const;
  // A constant without type or name writes nothing and tells `warn` instead.
  void put_le(std::ostream& out, const plx_warning_sink& warn = plx_warning_sink_cerr()) const;

private:
  String typev_ = "?";
  String name_ = "?";
  std::array<String, nbr_values> values_;
};

// A run: another chart used as a sub-module, with a copy of its interface taken
// when the run was declared. Its chart file is chemin + "/" + nom_fichier + ".plx".
class plx_declaration_progs {
public:
  plx_declaration_progs() = default;
  // Note the order: directory first, module name third.
  plx_declaration_progs(const String& chemin, const String& nom_fichier, const String& nom_module,
                        const std::list<plx_declaration_variables>& inputs,
                        const std::list<plx_declaration_variables>& sensors,
                        const std::list<plx_declaration_variables>& outputs);

  const String& nom_module() const { return nom_module_; }
  const String& nom_fichier() const { return nom_fichier_; }
  const String& chemin() const { return chemin_; }
  const std::list<plx_declaration_variables>& my_inputs_list() const { return inputs_; }
  const std::list<plx_declaration_variables>& my_sensors_list() const { return sensors_; }
  const std::list<plx_declaration_variables>& my_outputs_list() const { return outputs_; }

  // Same chemin, nom_fichier and nom_module; the interfaces are not compared, so
  // a run is found again after its interface was refreshed.
  bool operator==(const plx_declaration_progs& other) const;

  void put_plx(std::ostream& out) const;
  void put_le(std::ostream& out) const;

private:
  String nom_module_ = "?";
  String nom_fichier_ = "?";
  String chemin_ = "?";
  std::list<plx_declaration_variables> inputs_;
  std::list<plx_declaration_variables> sensors_; // always left empty by the editor
  std::list<plx_declaration_variables> outputs_;
};

// The run a state executes: an index into the chart's run table (-1: none) and
// the renaming of the run's signals, a text such as X1\A,Y\B (actual name,
// backslash, formal name; items separated by commas).
class plx_run_instance {
public:
  plx_run_instance() = default;
  plx_run_instance(int ident, const String& renaming);

  int ident() const { return ident_; }
  void ident(int ident) { ident_ = ident; }
  const String& renaming() const { return renaming_; }
  void renaming(const String& renaming) { renaming_ = renaming; }

  // The actual name that the renaming text gives to the run's signal `signal`;
  // `signal` itself when the text does not rename it.
  String renaming_signal(const String& signal) const;

private:
  int ident_ = -1;
  String renaming_;
};
