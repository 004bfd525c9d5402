// emulator_run.cpp - the run of a built binary on spinsim, ended as the C program ended.

#include "cc/driver/emulator_run.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cc/fault_place.h"
#include "cc/machine_output.h"
#include "host/files.h"
#include "host/process.h"

namespace veltrix {
namespace {

// The first long of a Propeller binary: the clock frequency the program runs at.
uint32_t ClockFrequency(const std::string& binary) {
  if (binary.size() < 4) return 80000000;
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(binary[i]);
  return value == 0 ? 80000000 : value;
}

}  // namespace

int RunOnEmulator(StageRun& run, const CcEnvironment& env) {
  const std::string binary = run.plan.name + ".binary";
  std::string image;
  if (!ReadWholeFile(run.work / binary, &image)) {
    run.console.Screen("veltrix-cc: cannot read " + binary);
    return kCcFailed;
  }
  // spinsim steps four clock cycles at a time.
  const uint64_t steps =
      uint64_t{ClockFrequency(image)} / 4 * uint64_t(run.line.time_limit_ms) / 1000;
  const uint64_t max_steps = 0x7fffffff;
  // A program that reads input gets the run's standard input, read to its end; any other
  // program gets none, so a run from a terminal does not wait for one.
  std::string listing;
  ReadWholeFile(run.work / (run.plan.name + ".Lst"), &listing);
  std::string input;
  if (env.program_input != nullptr && listing.find("__input_ring") != std::string::npos) {
    char chunk[4096];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, env.program_input)) > 0) input.append(chunk, n);
    input = EncodeMachineInput(input);
  }
  std::ofstream(run.work / "input", std::ios::binary)
      .write(input.data(), std::streamsize(input.size()));
  Host host(run.work, run.console);
  ProcessEnd end;
  // The serial port goes to spinsim's standard output: its -B, which would name a file for
  // it, also turns on the trace of every instruction.
  const std::vector<std::string> args = {
      "-b", "-" + std::to_string(steps < max_steps ? steps : max_steps), binary};
  if (!RunAndWait(host, run.line.tools.spinsim, args, &end, {},
                  {"input", "serial.out", "spinsim.out"})) {
    run.console.Screen(CannotStart(run, run.line.tools.spinsim));
    return kCcFailed;
  }
  std::string stream;
  ReadWholeFile(run.work / "serial.out", &stream);
  std::string output;
  const MachineEnd machine = DecodeMachineOutput(stream, &output);
  run.console.Flush();
  if (!output.empty()) {
    std::fwrite(output.data(), 1, output.size(), env.program_output);
  }
  std::fflush(env.program_output);
  if (end.by_signal || end.number != 0) {
    ShowCaptured(run.console, run.work / "spinsim.out", run.layout.kernel);
    run.console.Screen("veltrix-cc: " + run.given.spinsim + " ended with " +
                       (end.by_signal ? "signal " : "status ") + std::to_string(end.number));
    return kCcFailed;
  }
  switch (machine.kind) {
    case MachineEnd::Kind::kExit:
      return machine.status & 0xFF;
    case MachineEnd::Kind::kFault: {
      char address[8];
      std::snprintf(address, sizeof address, "$%04X", static_cast<unsigned>(machine.address));
      const FaultPlace place = FindFaultPlace(listing, machine.address, run.plan.sources);
      const std::string where = place.file.empty() ? "veltrix-cc: " + binary
                                                   : place.file + ":" + std::to_string(place.line);
      run.console.Screen(where + ": error: the machine stopped on " + FaultText(machine.cause) +
                         " (image address " + address + ")");
      return kCcFault;
    }
    case MachineEnd::Kind::kBroken:
      run.console.Screen("veltrix-cc: " + binary +
                         ": the machine's serial output breaks off in an end marker");
      return kCcFault;
    case MachineEnd::Kind::kNone:
      break;
  }
  run.console.Screen("veltrix-cc: " + binary + ": the program did not end within " +
                     run.line.time_limit_text + " s of the emulated machine " +
                     "(--time-limit=SECONDS)");
  return kCcTimeLimit;
}

}  // namespace veltrix
