#include "view/view_reader.hpp"

#include <iostream>
#include <sstream>

#include "chartfile/reader.hpp"

std::unique_ptr<visusynccharts> parse_visusynccharts(const String& file) {
  std::cerr << "ouverture de " << file << '\n';
  // The reader's progress line is replaced by the one above.
  std::ostringstream progress;
  std::unique_ptr<plx_tpen_fichier> chart = parse(file, progress, std::cerr);
  if (!chart) {
    return nullptr;
  }
  return std::make_unique<visusynccharts>(std::move(*chart));
}
