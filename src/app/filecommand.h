// FileCommand: one command of the file panes (a copy, a delete, a rename, a new folder, an
// install) from its start to its end. Its transfer jobs run one after another, each started
// when the one before has finished, under one transfer dialog that opens with the first job
// and closes when the command ends. Its jobs share one phone session: the first connects,
// and each that ends well leaves the port open and the phone connected for the next, which
// walks on from the folder the phone stands in. A job that fails ends the session, and the
// next starts from scratch. The command runs from the event loop the program runs (its jobs'
// timers and signals); its end runs when its task ends.
#pragma once
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "core/task.h"
#include "explorer/Unit6.h"

class TForm3;

class FileCommand {
 public:
  explicit FileCommand(TForm3& form);
  ~FileCommand();
  FileCommand(const FileCommand&) = delete;
  FileCommand& operator=(const FileCommand&) = delete;

  // Starts the command; once it has ended, and its end has closed its dialog, `ended` gets
  // what it threw (null when it ended well).
  void start(Task<void> command, std::function<void(std::exception_ptr)> ended);
  // Asks the command to stop: the job or the wait under way ends, and no job starts after it.
  void stop();
  // The command's transfer dialog, modal; its first job shows it.
  TForm6& dialog();
  // The command holds `files` more files of `bytes` bytes, counted before it starts or found
  // as it lists a folder; `several`: it moves several files or a folder.
  void count(int files, qint64 bytes, bool several);
  // The files counted so far, and their bytes.
  int filesCounted() const { return place_.files; }
  qint64 bytesCounted() const { return place_.bytes; }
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
  bool stopRequested() const;

  // The phone session its last job left: the phone connected in OBEX mode on the window's
  // line and standing in that job's folder, for the next job to walk on from.
  bool sessionLive() const { return sessionLive_; }
  void setSessionLive(bool live) { sessionLive_ = live; }
  // The next job connects from scratch. True when a session was live.
  bool endSession() { return std::exchange(sessionLive_, false); }
  // The phone pane's folder is to be listed again: by the next wait for a listing, or at the
  // command's end.
  void oweListing() { listingOwed_ = true; }
  bool takeOwedListing() { return std::exchange(listingOwed_, false); }

 private:
  TForm3& form_;
  void showPlace();
  // The command has ended: the session closes, the listing owed is asked for, the dialog
  // closes with the last job's result.
  void finish();

  bool sessionLive_ = false;
  bool listingOwed_ = false;

  std::unique_ptr<TForm6> dialog_;
  int lastJobResult_ = 0;
  TForm6::CommandPlace place_{0, 0, 0, 0, false};

  // Declared last, destroyed first: a command destroyed while it waits goes before what its
  // steps use, the starter's end among them.
  std::function<void(std::exception_ptr)> ended_;
  std::optional<Task<void>> whole_;
};
