#include <iostream>

#include "app/batch_mode.hpp"
#include "app/command_line.hpp"

int main(int argc, char** argv) {
  return pellox::pellox_main(argc, argv, std::cout, std::cerr, pellox::run_batch);
}
