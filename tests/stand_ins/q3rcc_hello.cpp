// q3rcc_hello.cpp - a stand-in for the LCC compiler program Q3RCC, for the OBJECT golden test
// of examples/hello only; it is no compiler and is never installed. VELTRIX starts it as
//   Q3Rcc.Exe -target=symbolic -g hello.c -f hello.$sy
// and this program checks that call and writes the symbolic file that the compiler writes for
// hello.c: one "function" line per C function among lines about variables and parameters.

#include <fstream>

#include "stand_in.h"

int Main(const std::vector<std::string>& args) {
  if (args.size() != 6 || args[1] != "-target=symbolic" || args[2] != "-g" || args[4] != "-f") {
    std::string all;
    for (size_t i = 1; i < args.size(); ++i) all += (i > 1 ? " " : "") + args[i];
    std::fprintf(stderr, "Q3Rcc.Exe stand-in: unexpected arguments: %s\n", all.c_str());
    return 2;
  }
  if (!std::filesystem::is_regular_file(veltrix::stand_in::PathOf(args[3]))) {
    std::fprintf(stderr, "Q3Rcc.Exe stand-in: cannot read %s\n", args[3].c_str());
    return 1;
  }
  std::ofstream out(veltrix::stand_in::PathOf(args[5]), std::ios::binary | std::ios::trunc);
  for (const char* line : {
           "variable text type=array 7 of char sclass=auto scope=GLOBAL ref=2.000000",
           "variable count type=short sclass=auto scope=GLOBAL ref=1.000000",
           "variable total type=int sclass=auto scope=GLOBAL ref=3.000000",
           "function plus type=int function(int,int) sclass=auto scope=GLOBAL ref=1.000000 "
           "ncalls=0",
           "parameter a type=int sclass=auto scope=PARAM ref=1.000000",
           "parameter b type=int sclass=auto scope=PARAM ref=1.000000",
           "function main type=int function(void) sclass=auto scope=GLOBAL ref=0.000000 ncalls=1",
           "local i type=int sclass=auto scope=LOCAL ref=5.000000",
       }) {
    out << line << "\r\n";
  }
  return out ? 0 : 1;
}
