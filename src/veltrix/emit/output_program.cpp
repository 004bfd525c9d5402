// output_program.cpp - writes the output program: kept lines and instructions merged in
// kernel line order, under the blank-line rule.

#include "veltrix/emit/output_program.h"

#include <memory>
#include <string_view>

#include "base/error.h"
#include "host/atomic_file.h"
#include "veltrix/emit/emitter.h"
#include "veltrix/program_writer.h"

namespace veltrix {
namespace {

// A label still waiting goes on a line of its own.
void FlushPendingLabel(RunContext& ctx, ProgramWriter& out) {
  if (ctx.Writer.PendingLabel.empty()) return;
  out.WriteLine(ctx.Writer.PendingLabel, FromTemplate(ctx.Writer.PendingLabelLine));
  ctx.Writer.PendingLabel.clear();
}

}  // namespace

void WriteKeptLine(RunContext& ctx, ProgramWriter& out, size_t index) {
  const KeptLine& kept = ctx.KeptLines[index];
  std::string_view text = ctx.Text(kept.text);
  if (text.empty()) {
    out.EndBlankLine(FromTemplate(kept.line_number));
    return;
  }
  // A label is never carried over a section keyword: beyond it the label would name a place
  // in another section, so it is written where the template put it.
  if (kept.section) FlushPendingLabel(ctx, out);
  out.WriteSpaces(static_cast<size_t>(kept.indent));
  out.Write(text);
  out.EndLine(FromTemplate(kept.line_number, true));
}

void WriteProgramLines(RunContext& ctx, LineWriter& lines) {
  ProgramWriter out(lines, ctx);
  // The empty first and last lines stand for the first and last line after the marker.
  out.EndLine(FromProgramEdge(ctx.LineNumber > 0 ? 1 : 0));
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
  out.EndBlankLine(FromProgramEdge(ctx.LineNumber));
  out.Finish();
}

bool WriteOutputProgram(RunContext& ctx, Error* err) {
  std::unique_ptr<AtomicFile> own;
  std::unique_ptr<AtomicFile>& file = ctx.FinishedProgram != nullptr ? *ctx.FinishedProgram : own;
  file = std::make_unique<AtomicFile>(ctx.host, ctx.SourceName + ".Spin");
  if (!file->ok()) {
    *err = {"Cannot write " + file->name(), file->name()};
    return false;
  }
  // A program opens in the editor of its template when it has the template's encoding.
  if (ctx.KernelUtf16Le) file->writer().EncodeUtf16Le();
  WriteProgramLines(ctx, file->writer());
  return ctx.FinishedProgram != nullptr ? file->Finish(err) : file->Commit(err);
}

}  // namespace veltrix
