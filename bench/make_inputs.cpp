// make_inputs.cpp - writes a generated source listing and kernel template into a directory:
// make_inputs DIR N [SEED] gives DIR/bench.Lst with N code lines and DIR/Kernel.Spin with N
// lines.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "input_generator.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0) ok = false;
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: make_inputs DIR N [SEED]\n");
    return 2;
  }
  std::string dir = argv[1];
  long long n = std::atoll(argv[2]);
  unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 1;
  if (n < 1) {
    std::fprintf(stderr, "make_inputs: N must be at least 1\n");
    return 2;
  }
  std::string listing = veltrix::bench::GenerateListing(n, seed);
  std::string kernel = veltrix::bench::GenerateKernel(n, seed);
  if (!WriteFile(dir + "/bench.Lst", listing) || !WriteFile(dir + "/Kernel.Spin", kernel)) {
    std::fprintf(stderr, "make_inputs: cannot write into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
