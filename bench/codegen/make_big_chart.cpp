// Writes the C target benchmark's 2,000-state chart: make_big_chart FILE.plx
#include <iostream>

#include "big_chart.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_big_chart FILE.plx\n";
    return 2;
  }
  String why;
  if (!codegen_bench::big_chart(100, 20).put_plx(argv[1], "big", &why)) {
    std::cerr << why << "\n";
    return 2;
  }
  return 0;
}
