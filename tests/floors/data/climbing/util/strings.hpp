// The lowest floor reaching one above it, and out of its folder.
// clang-format off
#pragma once
  #  include "chartfile/reader.hpp"
#include "../model/fine.hpp"
