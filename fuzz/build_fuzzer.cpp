// build_fuzzer.cpp - fuzzes a whole run: options, a source listing and a kernel template
// (see fuzz_input.h) are written into a scratch directory and built there through the run
// driver, with the console kept in memory.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_dir.h"
#include "fuzz_input.h"
#include "host/console.h"
#include "host/files.h"
#include "host/utf16.h"
#include "veltrix/driver/run.h"

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  FUZZ_CHECK(static_cast<bool>(out));
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using veltrix::fuzz::kSourceName;
  veltrix::fuzz::BuildInput input =
      veltrix::fuzz::SplitBuildInput(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::filesystem::path& dir = veltrix::fuzz::ScratchDir();
  veltrix::fuzz::EmptyDir(dir);
  const std::string listing_name = std::string(kSourceName) + ".Lst";
  const std::string program_name = std::string(kSourceName) + ".Spin";
  const std::string log_name = std::string(kSourceName) + ".Log";
  WriteFile(dir / listing_name, input.listing);
  WriteFile(dir / "Kernel.Spin", input.kernel);

  veltrix::Console console{veltrix::Console::Capture{}};
  veltrix::Host host(dir, console);
  int status = veltrix::Run(host, std::string(kSourceName) + " " + input.options);

  // A run ends with status 0 or 1, ends every console line with CR LF, leaves nothing but
  // its inputs, the program and the log behind, and leaves the inputs unchanged.
  FUZZ_CHECK(status == 0 || status == 1);
  FUZZ_CHECK(veltrix::fuzz::EndsWithCrLf(console.out()));
  FUZZ_CHECK(veltrix::fuzz::EndsWithCrLf(console.err()));
  const std::set<std::string> allowed = {listing_name, "Kernel.Spin", program_name, log_name};
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    FUZZ_CHECK(allowed.count(entry.path().filename().string()) == 1);
  }
  FUZZ_CHECK(ReadFile(dir / listing_name) == input.listing);
  FUZZ_CHECK(ReadFile(dir / "Kernel.Spin") == input.kernel);
  if (std::filesystem::exists(dir / program_name)) {
    // The program of a UTF-16LE template is UTF-16LE with the mark; its lines are those of
    // its UTF-8 form.
    std::string program = ReadFile(dir / program_name);
    if (input.kernel.starts_with(veltrix::kUtf16LeMark)) {
      FUZZ_CHECK(program.starts_with(veltrix::kUtf16LeMark));
      program = veltrix::Utf16LeToUtf8(std::string_view(program).substr(2));
    }
    FUZZ_CHECK(veltrix::fuzz::IsCrLfLines(program));
  }
  if (std::filesystem::exists(dir / log_name)) {
    FUZZ_CHECK(veltrix::fuzz::IsCrLfLines(ReadFile(dir / log_name)));
  }
  return 0;
}
