#include "app/batch_mode.hpp"

#include <iostream>
#include <thread>
#include <vector>

#include "app/prove_mode.hpp"
#include "app/sim_mode.hpp"
#include "chartfile/reader.hpp"
#include "checks/check_menu.hpp"
#include "codegen/c_module.hpp"
#include "layout/chart_layout.hpp"
#include "model/plx_tpen_fichier.hpp"
#include "picture/picture.hpp"

namespace pellox {

namespace {

// Reports an output that could not be written, in one line naming the file; says
// nothing of a success here, the caller prints the "generation of " line.
bool written(bool ok, const String& file, const String& why, std::ostream& err) {
  if (!ok) {
    if (why.find(file) == String::npos) {
      err << "\"" << file << "\" not written: " << why << std::endl;
    } else {
      err << why << std::endl;
    }
  }
  return ok;
}

int run_checks(const plx_tpen_fichier& chart, std::ostream& out) {
  int status = 0;
  for (const chart_check& check : checks_for_model(chart.mon_modele())) {
    // The heading goes first: a check may print progress of its own (the runs'
    // charts being read).
    out << "check: " << check.name << std::endl;
    String report;
    const int passed = (chart.*check.run)(report);
    if (passed == 1) {
      out << "No error detected ...\n";
    } else {
      for (const String& line : report_lines(report)) {
        out << line << "\n";
      }
      status = batch_findings;
    }
    out << "\n";
  }
  out << std::flush;
  return status;
}

// The drawing and the LE text, each written when asked for. With both asked for,
// the drawing is written on a second thread while the LE text is written on this
// one: the chart is only read, and each export writes a file of its own. What
// the two print is held back and printed in the fixed order (the drawing's line,
// then the LE warnings and line), as if one had run after the other.
bool write_exports(const command_request& request, const plx_tpen_fichier& chart, std::ostream& out,
                   std::ostream& err) {
  const String& module = chart.mon_nom_module();
  bool fig_ok = false;
  String fig_why;
  const auto write_fig = [&] { fig_ok = chart.put_xfig(request.fig_name, module, &fig_why); };
  const auto report_fig = [&] {
    if (!written(fig_ok, request.fig_name, fig_why, err)) {
      return false;
    }
    out << "generation of " << request.fig_name << std::endl;
    return true;
  };
  if (!request.le) {
    if (request.xfig) {
      write_fig();
      return report_fig();
    }
    return true;
  }

  std::vector<String> warnings;
  const bool both = request.xfig;
  const plx_warning_sink warn = [&](const String& text) {
    if (both) {
      warnings.push_back(text);
    } else {
      err << text << std::endl;
    }
  };
  String le_why;
  bool le_ok = false;
  {
    std::jthread fig_thread;
    if (both) {
      fig_thread = std::jthread(write_fig);
    }
    le_ok = chart.put_le(request.le_name, module, warn, &le_why);
  }
  bool all_written = !both || report_fig();
  for (const String& text : warnings) {
    err << text << std::endl;
  }
  if (written(le_ok, request.le_name, le_why, err)) {
    out << "generation of " << request.le_name << std::endl;
  } else {
    all_written = false;
  }
  return all_written;
}

// The chart read by the program's batch run, kept until the process ends: the
// operating system takes its memory back at once, where freeing its records one
// by one would take a good part of a large chart's reading time. Still reachable
// from here, it is not a leak to a leak checker.
const plx_tpen_fichier* chart_kept_until_exit = nullptr;

int run_batch_keeping(const command_request& request, std::ostream& out, std::ostream& err,
                      bool keep_until_exit) {
  if (request.sim) {
    return run_simulation(request, std::cin, out, err);
  }
  if (request.prove) {
    return run_prove(request, out, err);
  }
  std::unique_ptr<plx_tpen_fichier> read = parse(request.chart_name, out, err);
  if (!read) {
    return batch_failed;
  }
  // With -layout the drawing and the pictures show the arranged chart; the
  // chart file itself (-plx) keeps its own positions.
  std::unique_ptr<plx_tpen_fichier> arranged;
  if (request.layout) {
    arranged = std::make_unique<plx_tpen_fichier>();
    String why;
    if (!layout::arrange(*read, layout::arrange_options{}, *arranged, why)) {
      err << "\"" << request.layout_name << "\" not written: \"" << request.chart_name
          << "\" cannot be arranged: " << why << "; nothing else was written" << std::endl;
      return batch_failed;
    }
    if (!written(arranged->put_plx(request.layout_name, arranged->mon_nom_module(), &why),
                 request.layout_name, why, err)) {
      return batch_failed;
    }
    out << "generation of " << request.layout_name << std::endl;
  }
  const plx_tpen_fichier* const original = read.get();
  const plx_tpen_fichier* const chart = arranged ? arranged.get() : original;
  if (keep_until_exit && chart_kept_until_exit == nullptr) {
    chart_kept_until_exit = read.release();
  }
  const String& module = chart->mon_nom_module();
  bool all_written = write_exports(request, *chart, out, err);

  if (request.plx) {
    String why;
    bool ok = false;
    if (chart->encapsulated() != 0) {
      // The writer has no form for an interface-only body: writing the chart would
      // turn it into an empty automaton.
      why = "the chart holds an interface only (\"Encapsulation:\"), which the chart file "
            "writer has no form for; the file is left as it is";
    } else {
      ok = original->put_plx(request.chart_name, module, &why);
    }
    if (written(ok, request.chart_name, why, err)) {
      out << "generation of " << request.chart_name << std::endl;
    } else {
      all_written = false;
    }
  }
  if (request.c) {
    // Refused exactly as -sim refuses the chart, in its words.
    const codegen::c_export c = codegen::export_c(*chart, request.chart_name);
    if (c.ok) {
      for (const String& file : c.files) {
        out << "generation of " << file << std::endl;
      }
    } else {
      err << c.message << std::endl;
      all_written = false;
    }
  }
  const std::pair<bool, const String*> pictures[] = {{request.svg, &request.svg_name},
                                                     {request.pdf, &request.pdf_name},
                                                     {request.png, &request.png_name}};
  for (const auto& [asked, name] : pictures) {
    String why;
    if (!asked) {
      continue;
    }
    if (written(picture::export_picture(*chart, *name, request.scale, &why), *name, why, err)) {
      out << "generation of " << *name << std::endl;
    } else {
      all_written = false;
    }
  }
  if (!all_written) {
    if (request.check) {
      run_checks(*chart, out);
    }
    return batch_failed;
  }
  return request.check ? run_checks(*chart, out) : 0;
}

} // namespace

int run_batch(const command_request& request, std::ostream& out, std::ostream& err) {
  return run_batch_keeping(request, out, err, false);
}

int run_batch_to_exit(const command_request& request, std::ostream& out, std::ostream& err) {
  return run_batch_keeping(request, out, err, true);
}

} // namespace pellox
