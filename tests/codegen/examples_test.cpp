// Every example chart and every chart of the tests' data that the engine accepts:
// its module and driver compile without a warning under gcc and clang as strict
// C99 and under g++ as C++, and the driver gives the engine's output traces and
// statuses for the hand-worked traces and for random ones. A chart the engine
// refuses is refused by the export with the engine's message, nothing written.
#include <random>

#include <gtest/gtest.h>

#include "../util/temp_dir.hpp"
#include "chartfile/reader.hpp"
#include "codegen_support.hpp"

namespace {

namespace fs = std::filesystem;

// Holds one accepted chart: its base path inside the copy, a copy of the parsed chart, the engine
// loaded from it, and the index the batch gave its program, which stays -1 until the chart is
// added.
struct example {
  std::string base; // in the copy, without ".plx"
  std::unique_ptr<plx_tpen_fichier> chart;
  std::unique_ptr<pellox::sim::reactor> engine;
  int program = -1;
};

// The source examples folder comes first, so its copy is always "f0", which the tests'
// find("f0/...") calls rely on; the data folders follow in the directory iterator's order, which
// is unspecified.
std::vector<std::string> chart_folders() {
  std::vector<std::string> out = {std::string(PELLOX_SOURCE_DIR) + "/examples"};
  for (const auto& entry : fs::directory_iterator(PELLOX_TEST_DATA)) {
    const fs::path data = entry.path() / "data";
    // Only a directory of the test data that holds a "data" subfolder counts; plain files and
    // other directories are passed over.
    if (entry.is_directory() && fs::is_directory(data)) {
      out.push_back(data.string());
    }
  }
  return out;
}

// Random traces over the chart's inputs.
std::string random_trace(const plx_tpen_fichier& chart, std::mt19937& gen, int instants) {
  std::string text;
  for (int i = 0; i < instants; ++i) {
    std::set<std::string> given;
    for (const auto& s : chart.ma_table_inputs()) {
      // Each input is given with chance one in three; insert(...).second is false for a name
      // already written this instant, so an input the chart lists twice appears at most once per
      // instant, though each listing still draws a number.
      if (gen() % 3 == 0 && given.insert(s.nom()).second) {
        text += s.nom() + " ";
      }
    }
    // About one instant in eleven ends with "! reset" instead of a plain ";".
    text += gen() % 11 == 0 ? "! reset;\n" : ";\n";
  }
  return text;
}

class CodegenExamples : public testing::Test {
protected:
  // For each .plx in each copy: a chart the engine refuses must be refused by the export with the
  // same message and none of the three files; a chart it accepts must export and is added to the
  // batch.
  void SetUp() override {
    // The folders are copied: the files are written beside the charts, and the
    // runs are found from there.
    int n = 0;
    for (const std::string& folder : chart_folders()) {
      const fs::path copy = dir.path() / ("f" + std::to_string(n++));
      fs::copy(folder, copy, fs::copy_options::recursive);
      for (const auto& entry : fs::recursive_directory_iterator(copy)) {
        if (entry.path().extension() != ".plx") {
          continue;
        }
        plx_read_options quiet;
        quiet.names = std::make_shared<plx_name_generator>();
        const plx_read_result read = parse(entry.path().string(), quiet);
        // A chart the reader cannot parse is skipped without any check.
        if (!read) {
          continue;
        }
        const std::string file = entry.path().string();
        auto loaded = pellox::sim::reactor::load(*read.chart, file);
        const pellox::codegen::c_export e = pellox::codegen::export_c(*read.chart, file);
        // Drops the four characters of ".plx", so ".../f0/lift.plx" gives ".../f0/lift", the base
        // of lift.c, lift.h and lift_main.c.
        const std::string base = file.substr(0, file.size() - 4);
        if (!loaded) {
          EXPECT_FALSE(e.ok) << file;
          EXPECT_EQ(e.message, loaded.message);
          EXPECT_FALSE(fs::exists(base + ".c")) << file;
          EXPECT_FALSE(fs::exists(base + ".h")) << file;
          EXPECT_FALSE(fs::exists(base + "_main.c")) << file;
          continue;
        }
        EXPECT_TRUE(e.ok) << e.message;
        if (!e.ok) {
          continue;
        }
        example x;
        x.base = base;
        // The chart is copied because read goes out of scope at the end of this iteration, while
        // the engine is moved out of the load result.
        x.chart = std::make_unique<plx_tpen_fichier>(*read.chart);
        x.engine = std::move(loaded.engine);
        x.program =
            programs.add(base, pellox::codegen::c_prefix(read.chart->mon_nom_module(), nullptr));
        examples.push_back(std::move(x));
      }
    }
  }

  // Returns the first example whose base ends with tail, in the order of examples, or nullptr if
  // none does.
  example* find(const std::string& tail) {
    for (example& x : examples) {
      if (x.base.size() >= tail.size() &&
          x.base.compare(x.base.size() - tail.size(), tail.size(), tail) == 0) {
        return &x;
      }
    }
    return nullptr;
  }

  // dir is declared before programs so the batch is built from an existing path and destroyed
  // before the folder.
  temp_dir dir;
  codegen_test::batch programs{dir.path()};
  std::vector<example> examples;
};

TEST_F(CodegenExamples, CompileWithoutWarningsAsC99UnderGccAndClangAndAsCpp) {
  // At least ten charts must have loaded, so an empty or misread folder cannot pass with nothing
  // built.
  ASSERT_GE(examples.size(), 10u);
  EXPECT_EQ(programs.build("gcc", codegen_test::strict_c), "");
  EXPECT_EQ(programs.build("clang", codegen_test::strict_c), "");
  EXPECT_EQ(programs.build("g++", "-x c++ -Wall -Wextra -Werror"), "");
}

TEST_F(CodegenExamples, CppcheckFindsNothing) {
  const example* lift = find("f0/lift");
  const example* runs = find("f0/uses_run");
  ASSERT_NE(lift, nullptr);
  ASSERT_NE(runs, nullptr);
  std::string files;
  for (const example* x : {lift, runs}) {
    files +=
        " " + codegen_test::quote(x->base + ".c") + " " + codegen_test::quote(x->base + "_main.c");
  }
  const codegen_test::run_result r = codegen_test::run_command(
      "cppcheck --quiet --std=c99 --enable=warning,style,performance,portability "
      "--error-exitcode=1" +
          files,
      "", dir.path());
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out + r.err, "");
}

TEST_F(CodegenExamples, DriversGiveTheEnginesTraces) {
  // A plain -O0 build is enough here; the strict flags are checked in the test above.
  ASSERT_EQ(programs.build("gcc", "-std=c99 -O0"), "");
  // The lift and uses_run traces have hand-worked .esi inputs and .eso expected outputs in the sim
  // test data.
  const std::string data = std::string(PELLOX_TEST_DATA) + "/sim/data/";
  for (const char* name : {"lift", "uses_run"}) {
    const example* x = find(std::string("f0/") + name);
    ASSERT_NE(x, nullptr) << name;
    const std::string esi = test_files::read_file(data + name + ".esi");
    const codegen_test::run_result got = programs.run(x->program, esi);
    EXPECT_EQ(got.out, test_files::read_file(data + name + ".eso"));
    EXPECT_EQ(got.status, 0);
  }
  // The fixed seed makes the random traces repeatable; each example gets four traces of 1 to 20
  // instants, and the whole run result, output and status, must match the engine's.
  std::mt19937 gen(31);
  for (example& x : examples) {
    for (int t = 0; t < 4; ++t) {
      const std::string esi = random_trace(*x.chart, gen, 1 + static_cast<int>(gen() % 20));
      EXPECT_EQ(programs.run(x.program, esi), codegen_test::engine_run(*x.engine, *x.chart, esi))
          << x.base << " on\n"
          << esi;
    }
  }
}

// The trace reader's corners, on the lift: accepted and refused alike, with the
// same message and line.
TEST_F(CodegenExamples, TracesAreReadAndRefusedAsTheEngineReadsThem) {
  ASSERT_EQ(programs.build("gcc", "-std=c99 -O0"), "");
  example* lift = find("f0/lift");
  ASSERT_NE(lift, nullptr);
  // Empty text, comments, stray and unbalanced brackets, unknown names, a missing final semicolon,
  // CRLF, form feeds and reset placements are each run through driver and engine.
  const char* const traces[] = {
      "",
      "% only a comment",
      ";;;",
      "call;\ncall target_above ; % two\n",
      "call(3);\ncall((x) y) door_open();",
      "call(3)door_open;",
      "call(3;\n",
      "call(3\n);",
      "(3) call;",
      "call) ;",
      "call call;",
      "floor;",
      "call;\ndoor_open",
      "call;\r\ndoor_open;\r\n! reset;\r\ncall;",
      "! reset ;\n!reset;",
      "call ! reset;",
      "! reset call;",
      "!\treset\t;",
      "! stop;",
      "call;\f\vdoor_open;",
      "call;  door_open % not closed\n",
      "\n\n\ncall door_open alarm target_above target_below at_floor door_closed;",
  };
  for (const char* esi : traces) {
    EXPECT_EQ(programs.run(lift->program, esi),
              codegen_test::engine_run(*lift->engine, *lift->chart, esi))
        << "on\n"
        << esi;
  }
}

} // namespace
