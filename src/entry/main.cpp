#include <iostream>

#include "util/command_line.hpp"

int main(int argc, char** argv) {
  return pellox::pellox_main(argc, argv, std::cout, std::cerr);
}
