// stages_benchmark.cpp - Google Benchmark cases for the stages of a build on generated inputs:
// the listing read, the template read with its directives and assembly parsing, the output
// program write with the bytecode image, a whole run, and the host layer's line I/O.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/console.h"
#include "host/files.h"
#include "host/line_reader.h"
#include "host/line_writer.h"
#include "input_generator.h"
#include "veltrix/driver/run.h"
#include "veltrix/emit/instruction_parser.h"
#include "veltrix/emit/output_program.h"
#include "veltrix/kernel/template_reader.h"
#include "veltrix/listing/source_listing.h"
#include "veltrix/run_context.h"

namespace veltrix::bench {
namespace {

// Times the stages of a build one by one and together, on inputs that InputsFor generates once per
// size and keeps for all cases. The in-memory cases work on a Context, where the order is fixed:
// ReadListing fills the run context, ReadTemplate builds on it, and WriteProgramLines needs both.
// The whole run and the two line I/O cases use the files or the directory of the same inputs
// instead.
constexpr const char* kSourceName = "bench";
constexpr std::string_view kMarker = "<<KERNEL FOR LCC>>";

// The inputs for one size, in memory and in a directory of their own (the whole run reads
// them from there).
struct Inputs {
  std::string listing;
  std::string kernel;
  std::filesystem::path dir;
};

// Removes the directories of the inputs when the program ends.
struct InputStore {
  // The key is the size asked for; an entry holds null until InputsFor has filled it.
  std::map<int64_t, std::unique_ptr<Inputs>> by_size;
  ~InputStore() {
    for (auto& entry : by_size) {
      // With an error code remove_all reports failure without throwing, which in a destructor
      // would end the program.
      std::error_code ec;
      std::filesystem::remove_all(entry.second->dir, ec);
    }
  }
};

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(text.data(), 1, text.size(), file) != text.size()) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
  std::fclose(file);
}

const Inputs& InputsFor(int64_t n) {
  // Static, so the repeated calls Google Benchmark makes to settle its iteration count, and the
  // other cases, reuse the inputs.
  static InputStore store;
  // The reference is to the map's own slot, which operator[] creates as null for a new size, so
  // the assignment below stores the inputs.
  std::unique_ptr<Inputs>& inputs = store.by_size[n];
  if (inputs) return *inputs;
  inputs = std::make_unique<Inputs>();
  inputs->listing = GenerateListing(n);
  inputs->kernel = GenerateKernel(n);
  // mkdtemp overwrites the six X characters in place, so the path must be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "veltrix-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::fprintf(stderr, "cannot make a temporary directory\n");
    std::exit(1);
  }
  // Set before the files are written: if WriteFile exits, the static store is still destroyed and
  // removes this directory.
  inputs->dir = pattern;
  WriteFile(inputs->dir / (std::string(kSourceName) + ".Lst"), inputs->listing);
  WriteFile(inputs->dir / "Kernel.Spin", inputs->kernel);
  return *inputs;
}

// A run context over the inputs' directory with a console that keeps its lines.
struct Context {
  explicit Context(const Inputs& inputs) : host(inputs.dir, console), ctx(host) {
    ctx.SourceName = kSourceName;
    ctx.Options = kBenchOptions;
  }
  // The order of these members matters: host is built from console and ctx from host, and they are
  // destroyed in reverse.
  Console console{Console::Capture{}};
  Host host;
  RunContext ctx;
};

// What the build does between reading the listing and writing the program, on a template
// in memory: register the opcode names, find the marker, sort every later line.
void ReadTemplate(RunContext& ctx, std::string_view kernel) {
  ctx.HideStack.Clear();
  // Opcode numbers start at 1 and index the names directly; numbers without a name are skipped.
  // The names come from the listing, so ReadListing must run first.
  for (int n = 1; n <= ctx.MaxOpcode; ++n) {
    if (!ctx.OpcodeNames[static_cast<size_t>(n)].empty()) {
      ParseInstructionLine(ctx, " OPC " + ctx.OpcodeNames[static_cast<size_t>(n)]);
    }
  }
  ctx.LineNumber = 0;
  LineReader reader(kernel);
  std::string_view line;
  while (reader.Next(&line)) {
    // The marker constant is upper case, so an upper-cased copy of the line finds it in any
    // spelling, such as <<Kernel for LCC>>.
    std::string upper(line);
    for (char& c : upper) {
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (upper.find(kMarker) != std::string::npos) break;
  }
  ctx.HideStack.Push(Level::kSpin);
  // Goes on with the same reader, so the lines up to the marker are never classified; without a
  // marker nothing is left to read here.
  while (reader.Next(&line)) {
    ++ctx.LineNumber;
    ClassifyLine(ctx, line);
  }
}

void ReadListing(RunContext& ctx, const Inputs& inputs) {
  LineReader reader(inputs.listing);
  ReadSourceListing(ctx, reader);
}

void BM_ReadListing(benchmark::State& state) {
  const Inputs& inputs = InputsFor(state.range(0));
  for (auto _ : state) {
    // A new context for each iteration keeps one listing from piling onto another; making and
    // destroying it counts in the time.
    Context c(inputs);
    ReadListing(c.ctx, inputs);
    benchmark::DoNotOptimize(c.ctx.CodeLines.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inputs.listing.size()));
}

void BM_ReadTemplate(benchmark::State& state) {
  const Inputs& inputs = InputsFor(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Held by pointer so that reset can destroy it while the clock is stopped; only ReadTemplate
    // is timed.
    auto c = std::make_unique<Context>(inputs);
    ReadListing(c->ctx, inputs);
    state.ResumeTiming();
    ReadTemplate(c->ctx, inputs.kernel);
    benchmark::DoNotOptimize(c->ctx.Instructions.data());
    state.PauseTiming();
    c.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inputs.kernel.size()));
}

void BM_WriteOutput(benchmark::State& state) {
  const Inputs& inputs = InputsFor(state.range(0));
  // One context serves all iterations, and both reads are done before the clock starts.
  Context c(inputs);
  ReadListing(c.ctx, inputs);
  ReadTemplate(c.ctx, inputs.kernel);
  int64_t written = 0;
  for (auto _ : state) {
    LineWriter out;
    WriteProgramLines(c.ctx, out);
    // The last iteration's size stands for all of them in the throughput below.
    written = static_cast<int64_t>(out.text().size());
    benchmark::DoNotOptimize(out.text().data());
  }
  state.SetBytesProcessed(state.iterations() * written);
}

// A whole run through the driver, files included.
void BM_WholeRun(benchmark::State& state) {
  const Inputs& inputs = InputsFor(state.range(0));
  // Gives "bench /SPIN/HYDRA/XTAL1/PLL16X/80MHZ", the same name and options that Context sets
  // directly.
  std::string command_line = std::string(kSourceName) + " " + kBenchOptions;
  for (auto _ : state) {
    Console console{Console::Capture{}};
    Host host(inputs.dir, console);
    int status = Run(host, command_line);
    // A failed build is reported as an error, not as a timing.
    if (status != 0) state.SkipWithError(("exit status " + std::to_string(status)).c_str());
  }
  state.SetBytesProcessed(state.iterations() *
                          static_cast<int64_t>(inputs.listing.size() + inputs.kernel.size()));
}

void BM_LineReaderFile(benchmark::State& state) {
  const Inputs& inputs = InputsFor(state.range(0));
  std::filesystem::path path = inputs.dir / (std::string(kSourceName) + ".Lst");
  for (auto _ : state) {
    // Opening and closing the file are part of the measured time.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    LineReader reader(file);
    std::string_view line;
    size_t count = 0;
    while (reader.Next(&line)) count += line.size();
    std::fclose(file);
    benchmark::DoNotOptimize(count);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inputs.listing.size()));
}

void BM_LineWriterFile(benchmark::State& state) {
  const Inputs& inputs = InputsFor(state.range(0));
  std::filesystem::path path = inputs.dir / "written.tmp";
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    {
      LineWriter out(file);
      // The lines come from memory, so no file reading is mixed into the time.
      LineReader reader(inputs.listing);
      std::string_view line;
      while (reader.Next(&line)) out.WriteLine(line);
      // The writer must hand over its text and go out of scope before the file is closed.
      out.Flush();
    }
    std::fclose(file);
  }
  std::filesystem::remove(path);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(inputs.listing.size()));
}

void Sizes(benchmark::internal::Benchmark* b) {
  // Each Arg becomes state.range(0), the count of code lines and of template lines; all lie well
  // above the 120 lines GenerateKernel needs.
  b->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ReadListing)->Apply(Sizes);
BENCHMARK(BM_ReadTemplate)->Apply(Sizes);
BENCHMARK(BM_WriteOutput)->Apply(Sizes);
BENCHMARK(BM_WholeRun)->Apply(Sizes);
BENCHMARK(BM_LineReaderFile)->Apply(Sizes);
BENCHMARK(BM_LineWriterFile)->Apply(Sizes);

}  // namespace
}  // namespace veltrix::bench

BENCHMARK_MAIN();
