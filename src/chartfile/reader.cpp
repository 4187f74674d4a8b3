#include "chartfile/reader.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "chartfile/plx_scanner.hpp"
#include "plx_parser.hpp"
#include "util/background_file.hpp"

namespace {

const char* const not_found = "FILE NOT FOUND !";

plx_read_result failed(plx_read_failure kind, const String& message, int line = 0) {
  plx_read_result result;
  result.failure = kind;
  result.message = message;
  result.line = line;
  return result;
}

plx_read_options stream_options(std::ostream* out, std::ostream& err) {
  plx_read_options options;
  if (out != nullptr) {
    options.progress = plx_line_sink(*out);
  }
  options.messages = plx_line_sink(err);
  return options;
}

} // namespace

String plx_not_a_chart_file(const String& file) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status) || std::filesystem::is_regular_file(status) ||
      std::filesystem::is_directory(status)) {
    return "";
  }
  const char* kind = "a special file";
  if (std::filesystem::is_character_file(status) || std::filesystem::is_block_file(status)) {
    kind = "a device";
  } else if (std::filesystem::is_fifo(status)) {
    kind = "a named pipe";
  } else if (std::filesystem::is_socket(status)) {
    kind = "a socket";
  }
  return file + " is " + kind + ", not a chart file: it is not read";
}

plx_read_options plx_read_options_terminal() {
  plx_read_options options;
  options.progress = plx_warning_sink_cout();
  options.messages = plx_warning_sink_cerr();
  return options;
}

plx_read_result parse(const String& file) {
  return parse(file, plx_read_options_terminal());
}

plx_read_result parse(const String& file, std::ostream& out, std::ostream& err) {
  return parse(file, stream_options(&out, err));
}

plx_read_result parse(const String& file, const plx_read_options& options) {
  if (options.progress) {
    options.progress("reading " + file);
  }
  // A device or a pipe would be read forever, or block, before the parser saw a
  // byte: only a regular file (or a folder, refused below as unreadable) is opened.
  // Nothing is written next to it either: its folder (/dev) is not the user's.
  if (const String why = plx_not_a_chart_file(file); !why.empty()) {
    if (options.messages) {
      options.messages(why);
    }
    return failed(plx_read_failure::unreadable, why);
  }
  std::ifstream in(file, std::ios::in | std::ios::binary);
  // The log is rewritten even when the chart cannot be opened, so that it never
  // shows the trace of an earlier read. It is written on a thread of its own
  // while the file is parsed, and complete when this returns.
  std::optional<pellox::background_file> log_file;
  std::ostringstream unkept;
  if (options.write_log) {
    log_file.emplace(file + ".log");
  }
  std::ostream log(log_file ? static_cast<std::streambuf*>(&*log_file) : unkept.rdbuf());
  if (!in.is_open()) {
    if (options.messages) {
      options.messages(not_found);
    }
    return failed(plx_read_failure::unreadable, not_found);
  }
  plx_read_result read = parse_stream(in, log, file, options);
  if (log_file) {
    log_file->finish();
  }
  if (read.chart != nullptr) {
    read.chart->set_chart_file(file);
  }
  return read;
}

plx_read_result parse_stream(std::istream& in, std::ostream& log, std::ostream& err,
                             const String& name) {
  return parse_stream(in, log, name, stream_options(nullptr, err));
}

plx_read_result parse_stream(std::istream& in, std::ostream& log, const String& name,
                             const plx_read_options& options) {
  pellox::plx_log_writer writer(log);
  pellox::plx_lexer scanner(in, writer);
  pellox::plx_parse_context ctx{scanner, writer, options.messages,
                                options.names != nullptr ? *options.names
                                                         : plx_name_generator::process()};
  const int code = pellox::plxparse(ctx);
  writer.flush();
  log.flush();
  if (ctx.failure == plx_read_failure::unreadable && scanner.input_failed()) {
    // Nothing of the file can be trusted: no more than for a missing file.
    ctx.say(not_found);
    return failed(ctx.failure, ctx.reason);
  }
  if (code == 0 && ctx.result != nullptr && options.refuse_encapsulated &&
      ctx.result->encapsulated() != 0) {
    ctx.result.reset();
    plxerror(ctx, plx_read_failure::encapsulated,
             "the chart holds an interface only (\"Encapsulation:\"), no states or transitions");
  }
  if (code != 0 || ctx.result == nullptr) {
    ctx.say("ERROR about loading file : " + name);
    if (ctx.failure == plx_read_failure::none) {
      ctx.fail(plx_read_failure::syntax, "the chart file was not read");
    }
    return failed(ctx.failure, ctx.reason, ctx.line);
  }
  plx_read_result result;
  result.chart = std::move(ctx.result);
  if (options.names != nullptr) {
    result.chart->set_name_generator(options.names);
  }
  return result;
}
