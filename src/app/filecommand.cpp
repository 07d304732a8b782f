// The run of a file command and its one transfer dialog.
#include "app/filecommand.h"

#include <QEventLoop>
#include <algorithm>
#include <functional>

#include "app/ComPort.h"
#include "jobs/phonelink.h"

namespace {

// The command, and then word of its end: nothing, or what it threw.
Task<void> untilEnd(Task<void> command, std::function<void(std::exception_ptr)> ended) {
  std::exception_ptr error;
  try {
    co_await command;
  } catch (...) {
    error = std::current_exception();
  }
  ended(error);
}

}  // namespace

FileCommand::FileCommand(TForm3& form) : form_(form) {}

FileCommand::~FileCommand() = default;

void FileCommand::run(Task<void> command) {
  std::exception_ptr error;
  bool ended = false;
  // The command's one wait: its jobs go on from the timers and signals this loop runs, the
  // way a modal dialog's loop runs them while it is open.
  QEventLoop untilCommandEnds;
  Task<void> whole = untilEnd(std::move(command), [&](std::exception_ptr thrown) {
    error = thrown;
    ended = true;
    untilCommandEnds.quit();
  });
  whole.start();
  if (!ended) untilCommandEnds.exec();
  form_.endCommandSession();
  // A listing asked for that no step waited for is the window's, after the command.
  if (takeOwedListing() && form_.connectedForFileWork()) form_.startWindowNavigation();
  if (dialog_) dialog_->done(lastJobResult_);
  if (error) std::rethrow_exception(error);
}

TForm6& FileCommand::dialog() {
  if (!dialog_) {
    dialog_ = std::make_unique<TForm6>(&form_, form_.state.languageLines);
    dialog_->setModal(true);
    showPlace();
  }
  return *dialog_;
}

void FileCommand::count(int files, qint64 bytes, bool several) {
  place_.files += files;
  place_.bytes += bytes;
  place_.several = place_.several || several || place_.files > 1;
  showPlace();
}

void FileCommand::fileBegins() {
  place_.number = std::min(place_.number + 1, std::max(place_.files, 1));
  showPlace();
}

void FileCommand::fileEnds(qint64 bytes) {
  place_.bytesBefore += bytes;
  showPlace();
}

void FileCommand::showPlace() {
  if (dialog_) dialog_->showCommand(place_);
}

void TForm3::runCommand(Task<void> command) {
  if (command_) return;
  FileCommand run(*this);
  command_ = &run;
  const auto ended = qScopeGuard([this] { command_ = nullptr; });
  run.run(std::move(command));
}

TForm6& TForm3::commandDialog() { return command_->dialog(); }

void TForm3::endCommandSession() {
  if (!command_ || !command_->endSession()) return;
  // The window's own exchanges start from the escape again, on the port opened afresh.
  link_->startAfresh();
  port->close();
  reopenMainPort(false);
}

bool TForm3::lineOpen() const { return port->isOpen() || (command_ && command_->sessionLive()); }
