// output_files.cpp - the files one run writes, put in place all together or none of them.

#include "veltrix/driver/output_files.h"

#include <utility>

#include "host/folder_lock.h"
#include "host/interrupt_cleanup.h"

namespace veltrix {

void OutputFiles::Add(std::unique_ptr<AtomicFile> file) { files_.push_back(std::move(file)); }

bool OutputFiles::CommitAll(Error* err) {
  bool ok = true;
  if (files_.empty()) return true;
  {
    // The lock is waited for while an interruption still ends the run.
    FolderLock lock(folder_);
    InterruptsHeld held;
    for (std::unique_ptr<AtomicFile>& file : files_) {
      if (!file->Prepare(err)) {
        ok = false;
        break;
      }
    }
    // An interruption that came while the files were made ready still keeps the old ones:
    // it ends the run as soon as it is no longer held.
    if (ok && !BeginCommit()) {
      err->text = "Interrupted";
      ok = false;
    }
    for (std::unique_ptr<AtomicFile>& file : files_) {
      if (ok && !file->Replace(err)) ok = false;
      file->Drop();
    }
  }
  files_.clear();
  return ok;
}

void OutputFiles::DropAll() {
  if (files_.empty()) return;
  {
    InterruptsHeld held;
    for (std::unique_ptr<AtomicFile>& file : files_) file->Drop();
  }
  files_.clear();
}

}  // namespace veltrix
