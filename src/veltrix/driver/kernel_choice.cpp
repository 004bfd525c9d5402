// kernel_choice.cpp - which kernel template a run reads: the naming rule of kernels.

#include "veltrix/driver/kernel_choice.h"

#include "veltrix/newest_version.h"
#include "veltrix/options.h"

namespace veltrix {
namespace {
constexpr std::string_view kDefaultKernel = "Kernel";
constexpr std::string_view kKernelPrefix = "Kernel_";
constexpr std::string_view kKernelExtension = ".Spin";

// Fills *err with text, an error about no file, and returns false.
bool Refuse(Error* err, std::string text) {
  err->text = std::move(text);
  return false;
}
}  // namespace

std::string KernelFileName(std::string_view kernel_name) {
  return std::string(kernel_name) + std::string(kKernelExtension);
}

bool ChooseKernel(const RunContext& ctx, std::string* kernel_name, Error* err) {
  const std::string& options = ctx.Options;
  constexpr std::string_view kKernelOption = "/KERNEL:";
  // The tests go through HasOption, so the run knows these options were read.
  size_t at = std::string::npos;
  if (HasOption(ctx, "KERNEL:")) {
    at = options.find(kKernelOption);
  } else if (HasOption(ctx, "KERNAL:")) {
    at = options.find("/KERNAL:");
  }
  if (at == std::string::npos) {
    if (HasOption(ctx, "KERNEL") || HasOption(ctx, "KERNAL")) {
      return Refuse(err, "Incorrect use of /KERNEL - Needs filename or version");
    }
    *kernel_name = FindNewestVersion(ctx.host, kDefaultKernel);
    if (kernel_name->empty()) *kernel_name = std::string(kDefaultKernel);
    return true;
  }
  // The name runs to the next "/"; it is upper case and has no spaces, as the options are.
  size_t begin = at + kKernelOption.size();
  size_t end = options.find('/', begin);
  std::string name = options.substr(begin, end == std::string::npos ? end : end - begin);
  if (name.empty()) return Refuse(err, "No /KERNEL: filename specified");
  if (name.find_first_of("*?") != std::string::npos) {
    return Refuse(err, "Wildcards not allowed in /KERNEL: filename");
  }
  if (ctx.host.FileMatches(KernelFileName(name))) {
    *kernel_name = name;
    return true;
  }
  std::string numbered = std::string(kKernelPrefix) + name;
  if (ctx.host.FileMatches(KernelFileName(numbered))) {
    *kernel_name = numbered;
    return true;
  }
  return Refuse(err, "Cannot find kernel '" + name + "'");
}

}  // namespace veltrix
