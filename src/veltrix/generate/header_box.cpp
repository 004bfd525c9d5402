// header_box.cpp - INSERT HEADER: the box that names the generated program.

#include <string>
#include <string_view>

#include "veltrix/generate/generators.h"

namespace veltrix {
namespace {

// The header box: a frame of 79 characters around SourceName + ".Spin".
constexpr std::string_view kBoxEdge =
    "' *****************************************************************************";
constexpr std::string_view kBoxSide =
    "' *                                                                           *";
constexpr std::string_view kBoxNameStart = "' *     ";
constexpr std::string_view kBoxNameEnd = ".Spin   *";
// SourceName starts at position kBoxNameTab - its length, so that the star of kBoxNameEnd
// stands under the right edge; a longer name starts right after kBoxNameStart.
constexpr int kBoxNameTab = 71;

}  // namespace

void WriteHeaderBox(const RunContext& ctx, ProgramWriter& out) {
  out.WriteLine(kBoxEdge, kFromBlock);
  out.WriteLine(kBoxSide, kFromBlock);
  const int length = static_cast<int>(ctx.SourceName.size());
  const int start = static_cast<int>(kBoxNameStart.size()) + 1;  // next position on the line
  const int tab = kBoxNameTab - length;
  out.Write(kBoxNameStart);
  // A name too long for its place follows the start of the line at once: the box's line stays
  // one comment line, whatever the name's length.
  if (tab >= start) out.Write(std::string(static_cast<size_t>(tab - start), ' '));
  out.Write(ctx.SourceName);
  out.Write(kBoxNameEnd);
  out.EndLine(kFromBlock);
  out.WriteLine(kBoxSide, kFromBlock);
  out.WriteLine(kBoxEdge, kFromBlock);
}

}  // namespace veltrix
