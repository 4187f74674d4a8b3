/*
 * Defines the constructors, comparisons and lookups of the chart's declaration records. Most of
 * them only store what they are given. A constant keeps one value text per target index and
 * ignores indexes outside that range. A run instance reads an actual signal name back out of its
 * renaming text. Signals compare by name and type, and runs by their three location strings only.
 */
#include "model/declarations.hpp"

plx_declaration_variables::plx_declaration_variables(const String& type, const String& name)
    : typev_(type), nom_(name) {}

bool plx_declaration_variables::operator==(const plx_declaration_variables& other) const {
  return typev_ == other.typev_ && nom_ == other.nom_;
}

// Example: (int a) sorts before (bool b) because "a" < "b"; two signals both named x sort by type,
// so "bool" comes before "int".
bool plx_declaration_variables::operator<(const plx_declaration_variables& other) const {
  if (nom_ != other.nom_) {
    return nom_ < other.nom_;
  }
  return typev_ < other.typev_;
}

plx_declaration_pres::plx_declaration_pres(const String& prename, const String& actualname,
                                           const String& initialname)
    : prename_(prename), actualname_(actualname), initialname_(initialname) {}

// The initial name "---" is the record's mark for having no initial value.
plx_declaration_pres::plx_declaration_pres(const String& prename, const String& actualname)
    : prename_(prename), actualname_(actualname), initialname_("---") {}

plx_declaration_functions::plx_declaration_functions(const String& result, const String& name,
                                                     const std::list<String>& arguments)
    : name_(name), result_(result), arguments_(arguments) {}

plx_declaration_constants::plx_declaration_constants(const String& type, const String& name)
    : typev_(type), name_(name) {}

plx_declaration_constants::plx_declaration_constants(
    const String& type, const String& name, const std::list<std::pair<int, String>>& values)
    : typev_(type), name_(name) {
  for (const auto& [index, text] : values) {
    // Out-of-range indexes are dropped without a warning, unlike the two value setters below,
    // which report them to the sink.
    if (index >= 0 && index < nbr_values) {
      values_[index] = text;
    }
  }
}

String plx_declaration_constants::value(int index, const plx_warning_sink& warn) const {
  if (index < 0 || index >= nbr_values) {
    warn("internal error in plx_declaration_constants::value(int)! ");
    return "???";
  }
  return values_[index];
}

void plx_declaration_constants::value(int index, const String& text, const plx_warning_sink& warn) {
  if (index < 0 || index >= nbr_values) {
    warn("internal error in plx_declaration_constants::value(int,String)! ");
    return;
  }
  values_[index] = text;
}

plx_declaration_progs::plx_declaration_progs(const String& chemin, const String& nom_fichier,
                                             const String& nom_module,
                                             const std::list<plx_declaration_variables>& inputs,
                                             const std::list<plx_declaration_variables>& sensors,
                                             const std::list<plx_declaration_variables>& outputs)
    : nom_module_(nom_module), nom_fichier_(nom_fichier), chemin_(chemin), inputs_(inputs),
      sensors_(sensors), outputs_(outputs) {}

bool plx_declaration_progs::operator==(const plx_declaration_progs& other) const {
  return chemin_ == other.chemin_ && nom_fichier_ == other.nom_fichier_ &&
         nom_module_ == other.nom_module_;
}

plx_run_instance::plx_run_instance(int ident, const String& renaming)
    : ident_(ident), renaming_(renaming) {}

String plx_run_instance::renaming_signal(const String& signal) const {
  // The text is a list of actual\formal items separated by commas; the formal
  // name is found as a whole word, and the actual name is what lies between the
  // backslash before it and the comma (or the start) before that.
  const int at = find_token(renaming_, signal);
  // At zero or below the name is left as it is: at zero nothing precedes it, so no backslash can.
  if (at <= 0) {
    return signal;
  }
  int backslash = at - 1;
  // The scan stops at position 0 without testing it, and the check below also treats a backslash
  // found there as no renaming.
  while (backslash > 0 && renaming_[backslash] != '\\') {
    --backslash;
  }
  if (backslash <= 0) {
    return signal;
  }
  int comma = backslash - 1;
  while (comma >= 0 && renaming_[comma] != ',') {
    --comma;
  }
  // Example with "X1\A,Y\B" and B: at 7, backslash 6, comma 4, substr(5, 1) is "Y". With A:
  // backslash 2, comma runs to -1, substr(0, 2) is "X1".
  return renaming_.substr(comma + 1, backslash - comma - 1);
}
