// FileCommand: one command of the file panes (a copy, a delete, a rename, a new folder, an
// install) from its start to its end. Its transfer jobs run one after another, each started
// when the one before has finished, under one transfer dialog that opens with the first job
// and closes when the command ends.
#pragma once
#include <memory>

#include "core/task.h"
#include "explorer/Unit6.h"

class TForm3;

class FileCommand {
 public:
  explicit FileCommand(TForm3& form);
  ~FileCommand();
  FileCommand(const FileCommand&) = delete;
  FileCommand& operator=(const FileCommand&) = delete;

  // Runs the command until it ends, while the event loop runs its jobs and their timers;
  // rethrows what it threw.
  void run(Task<void> command);
  // The command's transfer dialog, modal; its first job shows it.
  TForm6& dialog();
  // The command holds `files` more files of `bytes` bytes, counted before it starts or found
  // as it lists a folder; `several`: it moves several files or a folder.
  void count(int files, qint64 bytes, bool several);
  // A job on the command's next file begins.
  void fileBegins();
  // A file is done with (moved, or passed over): its bytes count as gone.
  void fileEnds(qint64 bytes);
  // A file the command passes over (the user kept the one at the target).
  void passOver(qint64 bytes) {
    fileBegins();
    fileEnds(bytes);
  }
  // The dialog closes with the result of the command's last job.
  void jobEnded(int result) { lastJobResult_ = result; }
  // The close box or Escape of its dialog while no job ran: the command stops before its
  // next step.
  bool stopRequested() const { return dialog_ && dialog_->stopRequested(); }

 private:
  TForm3& form_;
  void showPlace();

  std::unique_ptr<TForm6> dialog_;
  int lastJobResult_ = 0;
  TForm6::CommandPlace place_{0, 0, 0, 0, false};
};
