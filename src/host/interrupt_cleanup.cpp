// interrupt_cleanup.cpp - removes the run's named temporary files when the run is interrupted.

#include "host/interrupt_cleanup.h"

#include <atomic>

#ifdef _WIN32
#include <io.h>
#include <windows.h>

#include <mutex>
#else
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace veltrix {
namespace {

// More AtomicFile objects than this are never open at once in a run.
constexpr int kEntries = 8;

// Set once the handlers are installed, and once the run has begun its commit (see Note
// [commit window]).
std::atomic<bool> installed{false};
std::atomic<bool> committing{false};
static_assert(std::atomic<bool>::is_always_lock_free);

#ifndef _WIN32

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The record of Note [interrupt record]. Lock-free atomics, so the handler may read them.
std::atomic<const char*> temp_paths[kEntries];
static_assert(std::atomic<const char*>::is_always_lock_free);
std::atomic<pid_t> child{0};
static_assert(std::atomic<pid_t>::is_always_lock_free);

sigset_t InterruptSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : kSignals) sigaddset(&set, sig);
  return set;
}

// Ends the recorded child and waits for it, deletes the recorded files, then ends the process
// by the same signal with its default action: raised while the handler blocks it, it arrives
// as the handler returns.
void OnInterrupt(int sig) {
  // See Note [commit window].
  if (committing.load()) return;
  const pid_t pid = child.load();
  if (pid > 0) {
    kill(pid, sig);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  for (std::atomic<const char*>& entry : temp_paths) {
    const char* path = entry.load();
    if (path != nullptr) unlink(path);
  }
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(sig, &action, nullptr);
  raise(sig);
}

#else

// The record of Note [interrupt record]. The console handler runs in a thread of its own, so a
// mutex orders it with the run; the handler also closes the file, as Windows deletes no file
// that is open.
struct Entry {
  const wchar_t* path = nullptr;
  HANDLE file = INVALID_HANDLE_VALUE;
};
std::mutex record_mutex;
Entry entries[kEntries];
HANDLE child_process = nullptr;
std::atomic<bool> interrupt_waiting{false};

// Ends the recorded child, deletes the recorded files and keeps the record locked, so the run
// stops at its next change of a temporary file, and hands the event on to the default handler,
// which ends the process.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  interrupt_waiting.store(true);
  record_mutex.lock();
  // See Note [commit window]: the commit has ended when the lock is taken, and it stands.
  if (committing.load()) {
    record_mutex.unlock();
    return TRUE;
  }
  if (child_process != nullptr) {
    TerminateProcess(child_process, 1);
    WaitForSingleObject(child_process, INFINITE);
  }
  for (Entry& entry : entries) {
    if (entry.path == nullptr) continue;
    if (entry.file != INVALID_HANDLE_VALUE) CloseHandle(entry.file);
    DeleteFileW(entry.path);
    entry.path = nullptr;
  }
  return FALSE;
}

#endif

}  // namespace

#ifndef _WIN32

void RemoveTempFilesOnInterrupt() {
  if (installed.exchange(true)) return;
  for (int sig : kSignals) {
    struct sigaction old {};
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    // One handler at a time: a second signal waits until the first has ended the process.
    action.sa_mask = InterruptSignals();
    sigaction(sig, &action, nullptr);
  }
}

InterruptsHeld::InterruptsHeld() {
  sigset_t set = InterruptSignals();
  pthread_sigmask(SIG_BLOCK, &set, &old_mask_);
}

InterruptsHeld::~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &old_mask_, nullptr); }

int RecordTempFile(const char* path, std::FILE*) {
  for (int i = 0; i < kEntries; ++i) {
    if (temp_paths[i].load() != nullptr) continue;
    temp_paths[i].store(path);
    return i;
  }
  return -1;
}

void ForgetTempFile(int entry) {
  if (entry >= 0) temp_paths[entry].store(nullptr);
}

void RecordChild(pid_t pid) { child.store(pid); }

bool BeginCommit() {
  sigset_t waiting;
  sigemptyset(&waiting);
  if (sigpending(&waiting) != 0) return false;
  for (int sig : kSignals) {
    if (sigismember(&waiting, sig) == 1) return false;
  }
  if (installed.load()) committing.store(true);
  return true;
}

#else

void RemoveTempFilesOnInterrupt() {
  if (installed.exchange(true)) return;
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

InterruptsHeld::InterruptsHeld() { record_mutex.lock(); }

InterruptsHeld::~InterruptsHeld() { record_mutex.unlock(); }

int RecordTempFile(const wchar_t* path, std::FILE* file) {
  for (int i = 0; i < kEntries; ++i) {
    if (entries[i].path != nullptr) continue;
    entries[i].path = path;
    entries[i].file = file == nullptr ? INVALID_HANDLE_VALUE
                                      : reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return i;
  }
  return -1;
}

void ForgetTempFile(int entry) {
  if (entry >= 0) entries[entry].path = nullptr;
}

void RecordChild(void* process_handle) { child_process = static_cast<HANDLE>(process_handle); }

bool BeginCommit() {
  if (interrupt_waiting.load()) return false;
  if (installed.load()) committing.store(true);
  return true;
}

#endif

}  // namespace veltrix
