#include "chartfile/run_path.hpp"

#include <filesystem>

#include "chartfile/storable.hpp"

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

namespace {

// A folder as the system finds it: absolute, its links followed as far as it
// exists, without "." or "..".
std::filesystem::path real_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
  if (ec) {
    return folder.lexically_normal();
  }
  const std::filesystem::path real = std::filesystem::weakly_canonical(absolute, ec);
  return ec ? absolute.lexically_normal() : real;
}

// The folder of a chart file, "." for a name without one (the current folder).
std::filesystem::path folder_of(const String& chart_file) {
  const std::filesystem::path folder = std::filesystem::path(chart_file).parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

} // namespace

std::optional<String> moved_run_folder(const String& old_chart_file, const String& new_chart_file,
                                       const plx_declaration_progs& run) {
  // An absolute folder (an empty one is the root) names its file from anywhere.
  if (run.chemin().empty() || run.chemin()[0] == '/') {
    return run.chemin();
  }
  const std::filesystem::path before = std::filesystem::path(run_chart_path(old_chart_file, run));
  // Compared as folders: the run's file itself may be a link, which stays one.
  const std::filesystem::path run_folder =
      real_folder(before.parent_path().empty() ? std::filesystem::path(".") : before.parent_path());
  const std::filesystem::path after =
      std::filesystem::path(run_chart_path(new_chart_file, run)).parent_path();
  if (real_folder(after.empty() ? std::filesystem::path(".") : after) == run_folder) {
    return run.chemin();
  }
  const String folder =
      run_folder.lexically_relative(real_folder(folder_of(new_chart_file))).string();
  // An empty folder would name the root.
  if (folder.empty() || !plx_text_storable(plx_field::quoted, folder)) {
    return std::nullopt;
  }
  return folder;
}
