// messages.cpp - the run's messages with the place each is about: a template line, the
// listing, a file, or none.

#include "veltrix/messages.h"

#include <string>

namespace veltrix {

int64_t TemplateFileLine(const RunContext& ctx, int32_t kernel_line) {
  if (kernel_line <= 0) return 0;
  return ctx.Places.MarkerLine + kernel_line;
}

int64_t ShownLine(const RunContext& ctx, int32_t kernel_line) {
  if (ctx.host.console().format() == MessageFormat::kPlain) return kernel_line;
  return TemplateFileLine(ctx, kernel_line);
}

std::string NameShownInMessages(const RunContext& ctx, const std::string& name) {
  if (ctx.host.console().format() == MessageFormat::kPlain) return name;
  return ctx.host.FindFile(name).value_or(name);
}

void ReportAtTemplate(const RunContext& ctx, Severity severity, int32_t kernel_line,
                      std::string_view text) {
  ctx.host.console().Report(severity, ctx.Places.Template, TemplateFileLine(ctx, kernel_line),
                            text);
}

void ReportAtListing(const RunContext& ctx, Severity severity, int64_t listing_line,
                     std::string_view text, PlainChannel channel) {
  ctx.host.console().Report(severity, ctx.Places.Listing, listing_line, text, channel);
}

void ReportAtFile(const RunContext& ctx, Severity severity, std::string_view file,
                  std::string_view text) {
  Console& console = ctx.host.console();
  // The name is looked up only for a message that shows it.
  if (file.empty() || console.format() == MessageFormat::kPlain) {
    console.Report(severity, file, 0, text);
    return;
  }
  console.Report(severity, ctx.host.NameForWriting(file), 0, text);
}

void ReportNoPlace(const RunContext& ctx, Severity severity, std::string_view text) {
  ctx.host.console().Report(severity, {}, 0, text);
}

}  // namespace veltrix
