// many_sets_benchmark.cpp - the template's reading with a hundred thousand distinct SETs, each
// followed by a test of its option: the cost of option tests over long options.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/console.h"
#include "host/files.h"
#include "veltrix/kernel/directives.h"
#include "veltrix/run_context.h"

namespace veltrix::bench {
namespace {

void BM_ManySets(benchmark::State& state) {
  const int sets = static_cast<int>(state.range(0));
  std::vector<std::string> lines;
  for (int i = 0; i < sets; ++i) {
    const std::string name = "OPTION" + std::to_string(i);
    lines.push_back("' <<SET " + name + ">>");
    lines.push_back("' <<IFN " + name + ">>");
    lines.push_back("' <<END>>");
  }
  for (auto _ : state) {
    Console console{Console::Capture{}};
    Host host(console);
    RunContext ctx(host);
    ctx.HideStack.Push(Level::kSpin);
    for (const std::string& line : lines) ProcessDirective(ctx, line);
    benchmark::DoNotOptimize(ctx.Options.size());
  }
  state.SetItemsProcessed(state.iterations() * sets);
}

BENCHMARK(BM_ManySets)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace veltrix::bench
