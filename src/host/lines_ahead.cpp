// lines_ahead.cpp - a block of lines made on a second thread. See Note [lines laid out ahead].

#include "host/lines_ahead.h"

#include <system_error>
#include <thread>
#include <utility>

#if defined(__linux__)
#include <sched.h>
#endif

namespace veltrix {

bool LinesAhead::Pipe::Take(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  // One buffer always gets through, so a buffer larger than the bound cannot wait forever.
  changed_.wait(lock, [&] {
    return refused_ || waiting_.empty() || waiting_bytes_ + bytes.size() <= most_waiting_;
  });
  if (refused_) return false;
  std::string chunk;
  if (!spare_.empty()) {
    chunk = std::move(spare_.back());
    spare_.pop_back();
  }
  chunk.assign(bytes);
  waiting_bytes_ += chunk.size();
  waiting_.push_back(std::move(chunk));
  changed_.notify_all();
  return true;
}

bool LinesAhead::Pipe::Next(std::string* chunk) {
  std::unique_lock lock(mutex_);
  if (!chunk->empty()) {
    chunk->clear();
    spare_.push_back(std::move(*chunk));
    chunk->clear();
  }
  changed_.wait(lock, [&] { return finished_ || !waiting_.empty(); });
  if (waiting_.empty()) return false;
  *chunk = std::move(waiting_.front());
  waiting_.pop_front();
  waiting_bytes_ -= chunk->size();
  changed_.notify_all();
  return true;
}

void LinesAhead::Pipe::Finish() {
  std::lock_guard lock(mutex_);
  finished_ = true;
  changed_.notify_all();
}

void LinesAhead::Pipe::Refuse() {
  std::lock_guard lock(mutex_);
  refused_ = true;
  changed_.notify_all();
}

void LinesAhead::Pipe::Reset() {
  std::lock_guard lock(mutex_);
  waiting_.clear();
  spare_.clear();
  waiting_bytes_ = 0;
  finished_ = false;
  refused_ = false;
}

int LinesAhead::Processors() {
#if defined(__linux__)
  cpu_set_t allowed;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) return CPU_COUNT(&allowed);
#endif
  return static_cast<int>(std::thread::hardware_concurrency());
}

void LinesAhead::Run() {
  {
    LineWriter out(pipe_);
    work_(out);
    out.Flush();
  }
  pipe_.Finish();
}

bool LinesAhead::Start(Work work) {
  Stop();
  work_ = std::move(work);
#if defined(__linux__)
  // Linux puts a new thread on the processor of the thread that makes it, where it takes
  // over until the load is next balanced, milliseconds later: as long as a small run. So the
  // thread is made to start on one of the other processors that the run may use.
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  const int current = sched_getcpu();
  cpu_set_t others;
  if (current >= 0 && current < CPU_SETSIZE && sched_getaffinity(0, sizeof others, &others) == 0) {
    CPU_CLR(current, &others);
    if (CPU_COUNT(&others) > 0) pthread_attr_setaffinity_np(&attributes, sizeof others, &others);
  }
  const auto run = [](void* self) -> void* {
    static_cast<LinesAhead*>(self)->Run();
    return nullptr;
  };
  started_ = pthread_create(&thread_, &attributes, run, this) == 0;
  pthread_attr_destroy(&attributes);
#else
  try {
    thread_ = std::thread([this] { Run(); });
    started_ = true;
  } catch (const std::system_error&) {
    started_ = false;
  }
#endif
  if (!started_) work_ = nullptr;
  return started_;
}

void LinesAhead::Join() {
#if defined(__linux__)
  pthread_join(thread_, nullptr);
#else
  thread_.join();
#endif
  started_ = false;
  work_ = nullptr;
  pipe_.Reset();
}

void LinesAhead::WriteTo(LineWriter& out) {
  if (!started()) return;
  std::string chunk;
  while (pipe_.Next(&chunk)) out.WriteLineBlock(chunk);
  Join();
}

void LinesAhead::Stop() {
  if (!started()) return;
  pipe_.Refuse();
  Join();
}

}  // namespace veltrix
