// kernel_choice.h - which kernel template a run reads: the naming rule of kernels.

#pragma once

#include <string>
#include <string_view>

#include "base/error.h"
#include "veltrix/run_context.h"

namespace veltrix {

// The file of the kernel template kernel_name: kernel_name + ".Spin".
std::string KernelFileName(std::string_view kernel_name);

// Chooses the kernel template from ctx.Options: the one named by /KERNEL:name (or
// /KERNAL:name), as name + ".Spin" or else "Kernel_" + name + ".Spin", otherwise the newest
// numbered default kernel, otherwise "Kernel". Sets *kernel_name to the base name without
// ".Spin"; the default need not exist. False, with the console line in err->text, when the
// options name no usable kernel.
bool ChooseKernel(const RunContext& ctx, std::string* kernel_name, Error* err);

}  // namespace veltrix
