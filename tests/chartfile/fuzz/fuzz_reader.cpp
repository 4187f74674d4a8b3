// libFuzzer target for the chart file reader: any bytes as a chart file. The read
// may fail but must end cleanly (no crash, hang or leak), and a chart it accepts
// must hold only identifiers that designate something.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "chartfile/reader.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream log;
  std::ostringstream err;
  const std::unique_ptr<plx_tpen_fichier> chart = parse_stream(in, log, err, "fuzz.plx");
  if (chart != nullptr) {
    if (!chart->identifiers_valid()) {
      std::abort();
    }
    // Every state belongs to at most one component, and each transition is listed
    // by the states it leaves and enters.
    std::size_t listed = 0;
    for (const std::vector<int>& component : chart->mes_composantes()) {
      listed += component.size();
    }
    if (listed > static_cast<std::size_t>(chart->nbr_etats())) {
      std::abort();
    }
    std::size_t post = 0;
    for (const plx_tpen_etat& s : chart->ma_table_etats()) {
      post += s.mes_transitions_post().size();
    }
    std::size_t leaving = 0;
    for (const plx_tpen_transition& t : chart->ma_table_transitions()) {
      leaving += t.mon_ident_etat_amont() >= 0 ? 1 : 0;
    }
    if (post != leaving) {
      std::abort();
    }
  }
  return 0;
}
