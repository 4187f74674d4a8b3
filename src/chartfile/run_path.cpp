#include "chartfile/run_path.hpp"

#include <filesystem>

String run_chart_path(const String& declaring_chart_file, const plx_declaration_progs& run) {
  const String file = run.chemin() + "/" + run.nom_fichier() + ".plx";
  if (!file.empty() && file[0] == '/') {
    return file;
  }
  const std::filesystem::path folder = std::filesystem::path(declaring_chart_file).parent_path();
  if (folder.empty()) {
    return file;
  }
  return (folder / file).lexically_normal().string();
}
