// The run of a file command and its one transfer dialog.
#include "app/filecommand.h"

#include <QTimer>
#include <algorithm>
#include <functional>

#include "app/ComPort.h"
#include "jobs/phonelink.h"
#include "platform/guarded.h"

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

void FileCommand::start(Task<void> command, std::function<void(std::exception_ptr)> ended) {
  ended_ = std::move(ended);
  whole_.emplace(untilEnd(std::move(command), [this](std::exception_ptr error) {
    finish();
    ended_(error);
  }));
  whole_->start();
}

void FileCommand::stop() {
  if (whole_) whole_->cancel();
}

bool FileCommand::stopRequested() const {
  return (dialog_ && dialog_->stopRequested()) || (whole_ && whole_->stopRequested());
}

void FileCommand::finish() {
  form_.endCommandSession();
  // A listing asked for that no step waited for is the window's, after the command.
  if (takeOwedListing() && form_.connectedForFileWork()) form_.startWindowNavigation();
  if (!dialog_) return;
  dialog_->done(lastJobResult_);
  dialog_.reset();  // no receiver of its own is on the stack: the command goes on from timers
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

void TForm3::runCommand(Task<void> command, CommandEnded ended) {
  if (!ended) ended = rethrowIfAny;
  // A command asked for while one runs is not started: its starter goes on as after an end.
  if (command_) {
    runGuarded([&] { ended(nullptr); });
    return;
  }
  command_ = std::make_unique<FileCommand>(*this);
  command_->start(std::move(command), [this, ended = std::move(ended)](std::exception_ptr error) {
    // The command's last step is still on the stack: it goes on the loop's next turn.
    endedCommand_ = std::move(command_);
    QTimer::singleShot(0, this, [this] { endedCommand_.reset(); });
    runGuarded([&] { ended(error); });
  });
}

void TForm3::stopCommand() {
  if (command_) command_->stop();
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
