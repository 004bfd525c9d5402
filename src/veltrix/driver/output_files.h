// output_files.h - the files one run writes, put in place all together or none of them.

#pragma once

#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "base/error.h"
#include "host/atomic_file.h"

namespace veltrix {

// Note [run commit]
// The files a run writes (the processing log, the dependency file, the line map, the program)
// are written in full to temporary files beside their targets and held until the run's end.
// CommitAll first prepares every one of them (closed, mode given, name and target checked);
// only when all are ready does it replace the first target, so any failure up to there keeps
// every old file. The program is added last and so replaced last: a crash between two
// replaces leaves the old program beside newer files, and a build tool that compares times
// runs the rule again. A replace that fails after the first one leaves the files replaced
// before it new and the rest old. From the first replace on an interruption no longer ends
// the run (see Note [commit window]). Runs that write into one folder at the same time take
// turns for their commits (a FolderLock on the run's folder), so each leaves a whole set: the
// folder ends with the files of the run that committed last, never a mix. Where no lock can be
// taken (Windows) runs at the same time may mix their files.
class OutputFiles {
 public:
  // The files of a run in folder, the run's own folder.
  explicit OutputFiles(std::filesystem::path folder) : folder_(std::move(folder)) {}
  OutputFiles(const OutputFiles&) = delete;
  OutputFiles& operator=(const OutputFiles&) = delete;
  ~OutputFiles() { DropAll(); }

  // Holds a finished file (see AtomicFile::Finish) for the commit.
  void Add(std::unique_ptr<AtomicFile> file);
  // Puts every held file in place, in the order added. False, with the message of the first
  // file that failed in *err, when any of them could not be (see Note [run commit]); no file
  // is held afterwards.
  bool CommitAll(Error* err);
  // Deletes every held file; every old file stays.
  void DropAll();

 private:
  std::filesystem::path folder_;
  std::vector<std::unique_ptr<AtomicFile>> files_;
};

}  // namespace veltrix
