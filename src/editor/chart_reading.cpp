#include "editor/chart_reading.hpp"

#include <filesystem>
#include <sstream>

#include "chartfile/reader.hpp"

namespace pellox {

editor_read read_chart_for_editor(const String& file) {
  editor_read result;
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    result.message = "FILE NOT FOUND!\n" + file + " is a folder, not a chart file";
    return result;
  }
  std::ostringstream progress;
  std::ostringstream reasons;
  result.chart = parse(file, progress, reasons);
  if (result.chart == nullptr) {
    result.message = reasons.str();
    while (!result.message.empty() &&
           (result.message.back() == '\n' || result.message.back() == ' ')) {
      result.message.pop_back();
    }
    if (result.message.empty()) {
      result.message = "FILE NOT FOUND!";
    }
  }
  return result;
}

} // namespace pellox
