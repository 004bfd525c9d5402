// output_program.cpp - writes the output program: kept lines and instructions merged in
// kernel line order, under the blank-line rule.

#include "veltrix/emit/output_program.h"

#include <memory>
#include <string_view>

#include "base/error.h"
#include "host/atomic_file.h"
#include "veltrix/emit/emitter.h"
#include "veltrix/map_lines.h"

namespace veltrix {
namespace {

// A label still waiting goes on a line of its own.
void FlushPendingLabel(RunContext& ctx, LineWriter& out) {
  if (ctx.Writer.PendingLabel.empty()) return;
  MapKernelLine(ctx, out, ctx.Writer.PendingLabelLine);
  out.WriteLine(ctx.Writer.PendingLabel);
  ctx.Writer.PendingLabel.clear();
}

}  // namespace

void WriteKeptLine(RunContext& ctx, LineWriter& out, size_t index) {
  const KeptLine& kept = ctx.KeptLines[index];
  std::string_view text = ctx.Text(kept.text);
  if (text.empty()) {
    MapKernelLine(ctx, out, kept.line_number);
    // See Note [blank line rule].
    if (!out.BlankPending()) out.EndLine();
    return;
  }
  // A label is never carried over a section keyword: beyond it the label would name a place
  // in another section, so it is written where the template put it.
  if (kept.section) FlushPendingLabel(ctx, out);
  MapKernelLine(ctx, out, kept.line_number, true);
  out.WriteSpaces(static_cast<size_t>(kept.indent));
  out.Write(text);
  out.EndLine();
}

void WriteProgramLines(RunContext& ctx, LineWriter& out) {
  // The empty first and last lines stand for the first and last line after the marker.
  MapKernelLine(ctx, out, ctx.LineNumber > 0 ? 1 : 0);
  out.EndLine();
  ctx.Writer.PendingLabel.clear();
  const size_t kept_count = ctx.KeptLines.size();
  const size_t instruction_count = ctx.Instructions.size();
  size_t i = 0;
  size_t j = 0;
  while (i < kept_count || j < instruction_count) {
    // On equal line numbers the kept line goes first.
    bool instruction_next =
        i >= kept_count ||
        (j < instruction_count && ctx.Instructions[j].line_number < ctx.KeptLines[i].line_number);
    if (instruction_next) {
      EmitInstruction(ctx, out, j);
      ++j;
    } else {
      WriteKeptLine(ctx, out, i);
      ++i;
    }
  }
  // A label at the very end of the kernel (an end-of-code label, say) still belongs to the
  // program.
  FlushPendingLabel(ctx, out);
  MapKernelLine(ctx, out, ctx.LineNumber);
  if (!out.BlankPending()) out.EndLine();
  if (ctx.Map != nullptr) ctx.Map->Finish(out.LinesEnded());
}

bool WriteOutputProgram(RunContext& ctx, std::string* err) {
  std::unique_ptr<AtomicFile> own;
  std::unique_ptr<AtomicFile>& file = ctx.FinishedProgram != nullptr ? *ctx.FinishedProgram : own;
  file = std::make_unique<AtomicFile>(ctx.host, ctx.SourceName + ".Spin");
  if (!file->ok()) {
    *err = "Cannot write " + file->name();
    return false;
  }
  // A program opens in the editor of its template when it has the template's encoding.
  if (ctx.KernelUtf16Le) file->writer().EncodeUtf16Le();
  WriteProgramLines(ctx, file->writer());
  Error error;
  if (ctx.FinishedProgram != nullptr ? !file->Finish(&error) : !file->Commit(&error)) {
    *err = error.text;
    return false;
  }
  return true;
}

}  // namespace veltrix
