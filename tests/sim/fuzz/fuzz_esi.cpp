// libFuzzer target for the input trace reader: any bytes as a trace of a chart
// with a few inputs. The read may refuse the trace but must end cleanly, and a
// trace it accepts holds only known, distinct inputs per instant; a refusal names
// a line of the text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "sim/esi.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  static const std::vector<String> inputs = {"a", "b", "speed", "go_1", "a"};
  const pellox::sim::esi_trace trace = pellox::sim::read_esi(text, inputs);
  const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
  if (!trace.ok) {
    if (trace.message.empty() || trace.line < 1 || trace.line > lines || !trace.instants.empty()) {
      std::abort();
    }
    return 0;
  }
  for (const pellox::sim::esi_instant& instant : trace.instants) {
    if (instant.line < 1 || instant.line > lines || (instant.reset && !instant.inputs.empty())) {
      std::abort();
    }
    for (std::size_t i = 0; i < instant.inputs.size(); ++i) {
      const int input = instant.inputs[i].input;
      if (input < 0 || input > 3) { // the second "a" is the first one
        std::abort();
      }
      for (std::size_t j = 0; j < i; ++j) {
        if (instant.inputs[j].input == input) {
          std::abort();
        }
      }
      if (instant.inputs[i].value && (instant.inputs[i].value->find('\n') != String::npos ||
                                      instant.inputs[i].value->find(';') != String::npos)) {
        std::abort();
      }
    }
  }
  return 0;
}
