// What the C target's tests share: the engine run as "-sim -" runs it (output
// trace, error line, status), the generated files compiled by a real compiler, and
// several charts' drivers linked into one program so that a batch of charts costs
// one compiler run.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "codegen/c_module.hpp"
#include "sim/esi.hpp"
#include "sim/eso.hpp"
#include "sim/reactor.hpp"
#include "test_files.hpp"

namespace codegen_test {

struct run_result {
  std::string out;
  std::string err;
  int status = -1;
  bool operator==(const run_result&) const = default;
};

inline std::ostream& operator<<(std::ostream& o, const run_result& r) {
  return o << "status " << r.status << "\n--- out\n" << r.out << "--- err\n" << r.err;
}

// `pellox chart -sim -` for a chart the engine loads, in process.
inline run_result engine_run(pellox::sim::reactor& engine, const plx_tpen_fichier& chart,
                             const std::string& esi) {
  run_result r;
  std::vector<String> names;
  for (const auto& s : chart.ma_table_inputs()) {
    names.push_back(s.nom());
  }
  const pellox::sim::esi_trace trace = pellox::sim::read_esi(esi, names);
  if (!trace.ok) {
    r.err = "standard input:" + std::to_string(trace.line) + ": " + trace.message + "\n";
    r.status = 2;
    return r;
  }
  engine.reset();
  std::ostringstream out;
  r.status = 0;
  for (const auto& instant : trace.instants) {
    if (instant.reset) {
      engine.reset();
      pellox::sim::write_eso_reset(out);
      continue;
    }
    const pellox::sim::instant_report report = engine.step(instant.inputs);
    if (report.failed) {
      pellox::sim::write_eso_error(out, report.failure);
      r.status = 3;
      break;
    }
    pellox::sim::write_eso_instant(out, engine, report);
  }
  r.out = out.str();
  return r;
}

inline std::string quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) {
    out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  }
  return out + "'";
}

// Runs a shell command with `input` on its standard input.
inline run_result run_command(const std::string& command, const std::string& input,
                              const std::filesystem::path& scratch) {
  const std::string in = (scratch / "stdin.txt").string();
  const std::string out = (scratch / "stdout.txt").string();
  const std::string err = (scratch / "stderr.txt").string();
  test_files::write_file(in, input);
  const int raw =
      std::system((command + " <" + quote(in) + " >" + quote(out) + " 2>" + quote(err)).c_str());
  run_result r;
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = test_files::read_file(out);
  r.err = test_files::read_file(err);
  return r;
}

// The compiler's diagnostics for a command line; "" when it succeeded quietly.
inline std::string compile(const std::string& command, const std::filesystem::path& scratch) {
  const run_result r = run_command(command, "", scratch);
  if (r.status != 0 || !r.err.empty() || !r.out.empty()) {
    return "`" + command + "` gave status " + std::to_string(r.status) + ":\n" + r.out + r.err;
  }
  return "";
}

inline const std::string strict_c =
    "-std=c99 -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror";

// Several charts' modules and drivers in a few programs, each compiled as one unit
// (every name the files declare starts with its module's prefix, so modules of
// different prefixes cannot clash): "<program> K" runs the driver of the K-th
// chart of that program.
class batch {
public:
  explicit batch(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // The files written by export_c for a chart at `base` (without ".plx"), of the
  // module prefix `prefix`.
  int add(const std::string& base, const std::string& prefix) {
    std::size_t group = 0;
    while (group < groups_.size() && groups_[group].prefixes.count(prefix) != 0) {
      ++group;
    }
    if (group == groups_.size()) {
      groups_.emplace_back();
    }
    groups_[group].prefixes.insert(prefix);
    groups_[group].bases.push_back(base);
    where_.emplace_back(group, groups_[group].bases.size() - 1);
    return static_cast<int>(where_.size()) - 1;
  }

  // Compiles and links everything with `cc` and `flags`; the diagnostics, or "".
  std::string build(const std::string& cc, const std::string& flags) {
    std::string all;
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      const std::vector<std::string>& bases = groups_[g].bases;
      std::string unit = "#include <stdlib.h>\n";
      std::string table = "static int (*const batch_mains[])(void) = {";
      for (std::size_t k = 0; k < bases.size(); ++k) {
        const std::string n = std::to_string(k);
        unit += "#include \"" + bases[k] + ".c\"\n#define main batch_main_" + n + "\n#include \"" +
                bases[k] + "_main.c\"\n#undef main\n";
        table += "batch_main_" + n + ", ";
      }
      unit += table + "0};\nint main(int argc, char **argv) {\n"
                      "  return argc > 1 ? batch_mains[atoi(argv[1])]() : 1;\n}\n";
      const std::string file = (folder_ / ("batch" + std::to_string(g) + ".c")).string();
      test_files::write_file(file, unit);
      all += compile(cc + " " + flags + " -o " + quote(program(g)) + " " + quote(file), folder_);
    }
    return all;
  }

  run_result run(int k, const std::string& esi) const {
    const auto& [group, index] = where_[static_cast<std::size_t>(k)];
    return run_command(quote(program(group)) + " " + std::to_string(index), esi, folder_);
  }

private:
  std::string program(std::size_t group) const {
    return (folder_ / ("batch" + std::to_string(group))).string();
  }
  struct group {
    std::set<std::string> prefixes;
    std::vector<std::string> bases;
  };
  std::filesystem::path folder_;
  std::vector<group> groups_;
  std::vector<std::pair<std::size_t, std::size_t>> where_;
};

} // namespace codegen_test
