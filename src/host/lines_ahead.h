// lines_ahead.h - a block of lines made on a second thread, ahead of the place where it is
// written.

#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#else
#include <thread>
#endif

#include "host/line_writer.h"

namespace veltrix {

// Note [lines laid out ahead]
// A block whose lines depend only on what is known early in the run can be made on a second
// thread while the run goes on, and written when the output reaches its place. The thread
// writes whole lines to a LineWriter of its own, whose full buffers wait here, in order, until
// the output takes them (WriteTo). At most most_waiting bytes wait; beyond that the thread
// waits until the output has taken some, so a block of any size costs bounded memory. What
// the thread reads must not change while it runs, and what it makes besides its lines is read
// once it has ended, which WriteTo and Stop wait for.
class LinesAhead {
 public:
  static constexpr size_t kMostWaiting = 1 << 20;

  // The thread's work: whole lines to the writer. It should return early once the writer has
  // failed(), which is what Stop makes it.
  using Work = std::function<void(LineWriter&)>;

  explicit LinesAhead(size_t most_waiting = kMostWaiting) : pipe_(most_waiting) {}
  LinesAhead(const LinesAhead&) = delete;
  LinesAhead& operator=(const LinesAhead&) = delete;
  ~LinesAhead() { Stop(); }

  // The processors this process may run on: work ahead pays only with two or more.
  static int Processors();

  // Starts work on a thread of its own, first stopping work still running. False when the
  // system would not start a thread.
  bool Start(Work work);
  // True from Start until WriteTo or Stop.
  bool started() const { return started_; }
  // Writes every line of the work to out, as they come, and returns once the work has
  // returned and its thread has ended.
  void WriteTo(LineWriter& out);
  // Ends the work without taking its lines, and waits for its thread.
  void Stop();

 private:
  // A LineWriter's full buffers on their way from the thread to the output, in order.
  class Pipe final : public LineSink {
   public:
    explicit Pipe(size_t most_waiting) : most_waiting_(most_waiting) {}
    bool Take(std::string_view bytes) override;
    // The next buffer into *chunk, after giving back the one *chunk held; false after the
    // last one.
    bool Next(std::string* chunk);
    void Finish();  // the work has returned
    void Refuse();  // nothing more is taken
    void Reset();

   private:
    const size_t most_waiting_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> waiting_;
    std::vector<std::string> spare_;  // buffers given back, for reuse
    size_t waiting_bytes_ = 0;
    bool finished_ = false;
    bool refused_ = false;
  };

  // The thread's part: the work into the pipe.
  void Run();
  void Join();

  Pipe pipe_;
  Work work_;
  bool started_ = false;
#if defined(__linux__)
  pthread_t thread_{};
#else
  std::thread thread_;
#endif
};

}  // namespace veltrix
