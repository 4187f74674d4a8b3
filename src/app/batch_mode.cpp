#include "app/batch_mode.hpp"

#include <iostream>

#include "app/sim_mode.hpp"
#include "chartfile/reader.hpp"
#include "checks/check_menu.hpp"
#include "codegen/c_module.hpp"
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

} // namespace

int run_batch(const command_request& request, std::ostream& out, std::ostream& err) {
  if (request.sim) {
    return run_simulation(request, std::cin, out, err);
  }
  const std::unique_ptr<plx_tpen_fichier> chart = parse(request.chart_name, out, err);
  if (!chart) {
    return batch_failed;
  }
  const String& module = chart->mon_nom_module();
  bool all_written = true;

  if (request.xfig) {
    String why;
    if (written(chart->put_xfig(request.fig_name, module, &why), request.fig_name, why, err)) {
      out << "generation of " << request.fig_name << std::endl;
    } else {
      all_written = false;
    }
  }
  if (request.le) {
    String why;
    const plx_warning_sink warn = [&err](const String& text) { err << text << std::endl; };
    if (written(chart->put_le(request.le_name, module, warn, &why), request.le_name, why, err)) {
      out << "generation of " << request.le_name << std::endl;
    } else {
      all_written = false;
    }
  }
  if (request.plx) {
    String why;
    bool ok = false;
    if (chart->encapsulated() != 0) {
      // The writer has no form for an interface-only body: writing the chart would
      // turn it into an empty automaton.
      why = "the chart holds an interface only (\"Encapsulation:\"), which the chart file "
            "writer has no form for; the file is left as it is";
    } else {
      ok = chart->put_plx(request.chart_name, module, &why);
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

} // namespace pellox
