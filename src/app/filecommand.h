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
  // The dialog closes with the result of the command's last job.
  void jobEnded(int result) { lastJobResult_ = result; }
  // The close box or Escape of its dialog while no job ran: the command stops before its
  // next step.
  bool stopRequested() const { return dialog_ && dialog_->stopRequested(); }

 private:
  TForm3& form_;
  std::unique_ptr<TForm6> dialog_;
  int lastJobResult_ = 0;
};
