#include "chartfile/user_read.hpp"

#include <filesystem>
#include <string>

#include "chartfile/reader.hpp"

plx_user_read plx_read_for_user(const String& file) {
  plx_user_read result;
  std::error_code ec;
  // Found, but no chart: the heading says so, the line after it what it is.
  if (std::filesystem::is_directory(file, ec)) {
    result.message = "NOT A CHART FILE!\n" + file + " is a folder, not a chart file";
    result.failure = plx_read_failure::unreadable;
    return result;
  }
  if (const String why = plx_not_a_chart_file(file); !why.empty()) {
    result.message = "NOT A CHART FILE!\n" + why;
    result.failure = plx_read_failure::unreadable;
    return result;
  }
  // The reader's reasons, as batch mode prints them, become the message; a
  // syntax error also says on which line of the file it is.
  String reasons;
  plx_read_options options;
  options.messages = [&reasons](const String& line) { reasons += line + "\n"; };
  plx_read_result read = parse(file, options);
  if (!read) {
    result.failure = read.failure;
    if (read.failure == plx_read_failure::syntax && read.line > 0) {
      reasons = "line " + std::to_string(read.line) + ": " + reasons;
    }
    while (!reasons.empty() && (reasons.back() == '\n' || reasons.back() == ' ')) {
      reasons.pop_back();
    }
    if (read.failure == plx_read_failure::unreadable) {
      // The reader's "FILE NOT FOUND !" does not say which file: the message does.
      std::error_code ec;
      result.message = "FILE NOT FOUND!\n" + file +
                       (std::filesystem::exists(file, ec) ? " cannot be read" : " does not exist");
      return result;
    }
    result.message =
        reasons.empty()
            ? (read.message.empty() ? "FILE NOT FOUND!\n" + file + " cannot be read" : read.message)
            : reasons;
    return result;
  }
  result.chart = std::move(read.chart);
  return result;
}
