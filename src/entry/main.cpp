#include <iostream>

#include "export/batch_mode.hpp"
#include "util/command_line.hpp"

int main(int argc, char** argv) {
  return pellox::pellox_main(argc, argv, std::cout, std::cerr, pellox::run_batch);
}
