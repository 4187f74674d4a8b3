// Where the model and the exporters send the warnings they meet (an operation on
// an element that does not exist, a transition whose target state does not exist
// while exporting). The editor shows them in a message window; batch mode and
// tests pass their own sink. The sink type and the terminal defaults are the
// utilities' (util/text_sink.hpp).
#pragma once

#include "util/text_sink.hpp"
