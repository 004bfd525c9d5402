// messages.h - the run's messages with the place each is about: a template line, the
// listing, a file, or none.

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/console.h"
#include "veltrix/run_context.h"

namespace veltrix {

// The line of the template file on which kernel line kernel_line stands: the marker's file
// line plus the kernel line. 0 for kernel line 0 (no template line, as while opcode names are
// registered).
int64_t TemplateFileLine(const RunContext& ctx, int32_t kernel_line);

// The line number that a message text shows for kernel line kernel_line: the kernel line in
// the plain format, the file line in a message format, which names that line as its place.
int64_t ShownLine(const RunContext& ctx, int32_t kernel_line);

// The name under which messages show the file name: as found in the run's directory where a
// message form shows names; as given in the plain form, which shows none, so a plain run
// reads the directory no more often for its messages.
std::string NameShownInMessages(const RunContext& ctx, const std::string& name);

// A message about kernel line kernel_line of the template.
void ReportAtTemplate(const RunContext& ctx, Severity severity, int32_t kernel_line,
                      std::string_view text);

// A message about line listing_line of the source listing (0: the listing as a whole).
void ReportAtListing(const RunContext& ctx, Severity severity, int64_t listing_line,
                     std::string_view text, PlainChannel channel = PlainChannel::kOut);

// A message about file (empty for none), named as found in the run's directory.
void ReportAtFile(const RunContext& ctx, Severity severity, std::string_view file,
                  std::string_view text);

// A message about no file.
void ReportNoPlace(const RunContext& ctx, Severity severity, std::string_view text);

}  // namespace veltrix
