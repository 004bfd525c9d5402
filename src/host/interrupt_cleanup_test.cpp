// interrupt_cleanup_test.cpp - an interruption deletes the named temporary file of a program
// being written and ends the process by its signal; while held, it waits.

// These tests send POSIX signals to a process of their own. Windows has console events in
// their place, which wine cannot send to a program without a console; there the console
// handler is left to the Windows build itself.
#ifndef _WIN32

#include "host/interrupt_cleanup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/atomic_file.h"
#include "test_support.h"

namespace veltrix {
namespace {

// Runs body in a child process with the handlers installed and returns its wait status.
// body returns the exit status for the case that the signal did not end the child.
template <typename Body>
int InChild(Body body) {
  std::fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    RemoveTempFilesOnInterrupt();
    _exit(body());
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return status;
}

// Each signal, raised while a named temporary file is being written, and raised while an
// interruption is held: the file goes, the old program stays, the process ends by the signal.
// The marker file shows that the held signal waited for the end of the held part.
TEST(RemoveTempFilesOnInterrupt, DeletesTheNamedFileAndEndsBySignal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    for (bool held : {false, true}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + (held ? ", held" : ""));
      test::TempDir dir;
      dir.Write("prog.Spin", "old");
      int status = InChild([&] {
        Console console(Console::Capture{});
        Host host(dir.path(), console);
        AtomicFile file(host, "prog.Spin", AtomicFile::TempFile::kNamed);
        if (!file.ok()) return 2;
        file.writer().WriteLine("half");
        if (!file.writer().Flush() || dir.Files().size() != 2) return 3;
        if (!held) {
          raise(sig);
          return 4;
        }
        {
          InterruptsHeld hold;
          raise(sig);
          dir.Write("marker", "");
        }
        return 4;
      });
      ASSERT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
      EXPECT_EQ(WTERMSIG(status), sig);
      std::vector<std::string> want = {"prog.Spin"};
      if (held) want.insert(want.begin(), "marker");
      EXPECT_EQ(dir.Files(), want);
      EXPECT_EQ(dir.Read("prog.Spin"), "old");
    }
  }
}

// Once the commit has begun, an interruption no longer ends the process, which ends with its
// own status; one that came before and waits makes BeginCommit refuse, and then ends it.
TEST(BeginCommit, InterruptionsEndTheProcessOnlyBeforeTheCommit) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    int status = InChild([&] {
      {
        InterruptsHeld hold;
        if (!BeginCommit()) return 2;
        raise(sig);
      }
      raise(sig);
      return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    status = InChild([&] {
      InterruptsHeld hold;
      raise(sig);
      return BeginCommit() ? 3 : 4;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "wait status " << status;
    EXPECT_EQ(WTERMSIG(status), sig);
  }
}

}  // namespace
}  // namespace veltrix

#endif  // _WIN32
