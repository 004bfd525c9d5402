// program_writer.cpp - writes the lines of the output program, each with the place it comes
// from.

#include "veltrix/program_writer.h"

namespace veltrix {

ProgramWriter::ProgramWriter() : own_(std::make_unique<LineWriter>()), out_(*own_) {}

ProgramWriter::ProgramWriter(LineWriter& out) : out_(out) {}

ProgramWriter::ProgramWriter(LineWriter& out, const RunContext& ctx)
    : out_(out),
      map_(ctx.Map),
      template_file_(ctx.MapKernel),
      listing_file_(ctx.MapListing),
      marker_line_(ctx.Places.MarkerLine) {}

void ProgramWriter::Record(LineSource from) {
  // A block's source is its INSERT line, so two blocks in a row differ by it.
  if (from.kind == LineSource::Kind::kBlock) from.line = block_line_;
  if (started_ && from == last_) return;
  started_ = true;
  last_ = from;
  LineOrigin origin;
  if (from.kind == LineSource::Kind::kListing) {
    origin = {listing_file_, from.line, false};
  } else {
    origin = {template_file_, marker_line_ + from.line, from.keeps_columns};
  }
  map_->SetOrigin(out_.LinesEnded() + 1, origin);
}

}  // namespace veltrix
