#include "chartfile/reader.hpp"

#include <fstream>
#include <iostream>

#include "chartfile/plx_scanner.hpp"
#include "plx_parser.hpp"

namespace {

void report_not_found(std::ostream& err) {
  err << "FILE NOT FOUND !" << std::endl;
}

} // namespace

std::unique_ptr<plx_tpen_fichier> parse(const String& file) {
  return parse(file, std::cout, std::cerr);
}

std::unique_ptr<plx_tpen_fichier> parse(const String& file, std::ostream& out, std::ostream& err) {
  out << "reading " << file << std::endl;
  std::ifstream in(file, std::ios::in | std::ios::binary);
  // The log is rewritten even when the chart cannot be opened, so that it never
  // shows the trace of an earlier read.
  std::ofstream log(file + ".log", std::ios::out | std::ios::trunc | std::ios::binary);
  if (!in.is_open()) {
    report_not_found(err);
    return nullptr;
  }
  return parse_stream(in, log, err, file);
}

std::unique_ptr<plx_tpen_fichier> parse_stream(std::istream& in, std::ostream& log,
                                               std::ostream& err, const String& name) {
  pellox::plx_lexer scanner(in, log);
  pellox::plx_parse_context ctx{scanner, log, err};
  const int code = pellox::plxparse(ctx);
  log.flush();
  if (ctx.input_failed) {
    report_not_found(err);
    return nullptr;
  }
  if (code != 0 || ctx.result == nullptr) {
    err << "ERROR about loading file : " << name << std::endl;
    return nullptr;
  }
  return std::move(ctx.result);
}
