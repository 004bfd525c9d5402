// interrupt_cleanup.h - removes the run's named temporary files when the run is interrupted.

#pragma once

#include <cstdio>
#include <filesystem>

#ifndef _WIN32
#include <signal.h>
#include <sys/types.h>
#endif

namespace veltrix {

// Note [interrupt record]
// An interruption (SIGINT, SIGTERM or SIGHUP; on Windows Ctrl-C, Ctrl-Break or a closed
// console) may come while a program is being written. The handler then deletes every named
// temporary file of the process and lets the interruption end the process as it would have
// without a handler, so a shell sees 128 + the signal number. Signals belong to the process,
// not to one run, so the record of those files is the one piece of process-wide state: a small
// fixed table of pointers to path strings owned by the files' AtomicFile objects, which the
// handler reads and passes to unlink, both safe inside a signal handler. The table changes
// only while InterruptsHeld keeps the interruption waiting, so the handler never sees a file
// without its entry or an entry whose string is gone. A file created unnamed (see AtomicFile)
// needs no entry: it vanishes with the process. The record also holds the child process that
// the run is waiting for, which the handler ends before it deletes anything.

// Installs the handlers, once per process. A signal that the process was started to ignore
// (SIGHUP under nohup, SIGINT for a background job) stays ignored.
void RemoveTempFilesOnInterrupt();

// Keeps interruptions waiting while it exists: on POSIX systems the signals are blocked for
// this thread, on Windows the handler waits for it. Not nested.
class InterruptsHeld {
 public:
  InterruptsHeld();
  ~InterruptsHeld();
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;
#ifndef _WIN32
  // The signal mask from before, which a process forked while this exists restores.
  const sigset_t& old_mask() const { return old_mask_; }
#endif

 private:
#ifndef _WIN32
  sigset_t old_mask_;
#endif
};

// Note [commit window]
// Once a run begins to put its files in place, an interruption no longer ends it: the run
// finishes the commit and the process ends with the status of what it did, so no status says
// "stopped" while new files are in place. An interruption that came before and still waits
// (while InterruptsHeld exists) keeps its effect: BeginCommit says so, and the run drops its
// files, so the old ones stay. The window lasts to the end of the process.

// Starts the commit window: false, with nothing changed, when an interruption already waits.
// Only a process with the handlers installed (RemoveTempFilesOnInterrupt) has a window to
// keep. Call while InterruptsHeld exists.
bool BeginCommit();

// Enters path, open as file (null for a file the run does not hold open), in the record, to be
// deleted on interruption; path must stay unchanged until ForgetTempFile. Returns the entry's
// number, or -1 when the record is full (that file is then left behind by an interruption). Call
// while InterruptsHeld exists.
int RecordTempFile(const std::filesystem::path::value_type* path, std::FILE* file);
// Removes entry (from RecordTempFile; -1 does nothing). Call while InterruptsHeld exists.
void ForgetTempFile(int entry);

// The child process that the run waits for, or none (0, or a null handle on Windows). An
// interruption ends that child first (the same signal; on Windows TerminateProcess), waits
// until it has ended, and only then deletes the recorded files, so the child cannot make one
// again. Call while InterruptsHeld exists.
#ifdef _WIN32
void RecordChild(void* process_handle);
#else
void RecordChild(pid_t pid);
#endif

}  // namespace veltrix
