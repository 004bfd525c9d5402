// lines_ahead_test.cpp - lines made on a second thread reach the output whole and in order,
// and work that is not taken ends.

#include "host/lines_ahead.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <string>

#include "host/line_writer.h"

namespace veltrix {
namespace {

// Numbered lines of every length up to 99 characters, then one longer than a writer's buffer.
void WriteNumberedLines(LineWriter& out) {
  for (int i = 0; i < 20000; ++i) {
    out.Write(std::to_string(i));
    out.Write(std::string(static_cast<size_t>(i % 97), '.'));
    out.EndLine();
  }
  out.WriteLine(std::string(LineWriter::kBufferSize + 3, 'L'));
}

// However few bytes may wait, every line arrives once, in order; the memory writer shows
// exactly what a file would get.
TEST(LinesAhead, LinesArriveInOrderWhateverTheBound) {
  LineWriter direct;
  WriteNumberedLines(direct);
  for (size_t bound : {size_t{1}, LineWriter::kBufferSize, LinesAhead::kMostWaiting}) {
    LinesAhead ahead(bound);
    ASSERT_TRUE(ahead.Start(WriteNumberedLines));
    EXPECT_TRUE(ahead.started());
    LineWriter out;
    out.WriteLine("before");
    ahead.WriteTo(out);
    EXPECT_FALSE(ahead.started());
    out.WriteLine("after");
    EXPECT_TRUE(out.text() == "before\r\n" + direct.text() + "after\r\n") << "bound " << bound;
  }
}

// Work whose lines are never taken ends once the output refuses them: by Stop, by a new
// Start, or when the object goes.
TEST(LinesAhead, WorkThatIsNotTakenEnds) {
  std::atomic<int> lines{0};
  const auto endless = [&](LineWriter& out) {
    while (!out.failed()) {
      out.WriteLine("line " + std::to_string(lines++));
    }
  };
  {
    LinesAhead ahead(1);
    ASSERT_TRUE(ahead.Start(endless));
    ahead.Stop();
    EXPECT_FALSE(ahead.started());
    ahead.Stop();  // a second Stop has nothing to do

    // A new Start stops the work before; only the new work's lines arrive.
    ASSERT_TRUE(ahead.Start(endless));
    ASSERT_TRUE(ahead.Start([](LineWriter& out) { out.WriteLine("second"); }));
    LineWriter out;
    ahead.WriteTo(out);
    EXPECT_EQ(out.text(), "second\r\n");

    ASSERT_TRUE(ahead.Start(endless));
  }  // the object goes while its work waits for room
  EXPECT_GT(lines.load(), 0);

  LinesAhead never_started;
  LineWriter out;
  never_started.WriteTo(out);
  EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace veltrix
