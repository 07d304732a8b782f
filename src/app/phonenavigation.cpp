// The phone pane's navigation, which the main window runs: starting the walk to the pane's
// folder, stopping it or the listing under way, and waiting for a listing asked for.
#include <QElapsedTimer>
#include <QTimer>
#include <optional>

#include "app/ComPort.h"
#include "app/filecommand.h"
#include "explorer/phonepane.h"
#include "jobs/steps.h"
#include "jobs/transferresult.h"

void TForm3::stopPhoneListing() {
  const bool underWay = Timer->isActive() || Timer9->isActive() || !state.listingBuffer.isEmpty();
  if (!underWay) return;
  Timer->stop();
  Timer9->stop();
  state.listingBuffer = QByteArray();  // its memory goes back at once
  state.listingStopped = true;         // the answer to the last request for more is dropped
  sequence->stop();
  state.phoneReady = 1;
  phonePane->ListMO()->unsetCursor();
}

void TForm3::startNavigation() {
  if (command_) {
    state.listingBuffer.clear();
    command_->oweListing();
    return;
  }
  startWindowNavigation();
}

void TForm3::startWindowNavigation() {
  // Parts left over from a listing the phone never finished must not run into this one.
  state.listingBuffer.clear();
  startExchange(MainStep::kToAtMode);
}

namespace {

// Awaiting it ends when the listing asked for has come (true), or when the link has failed,
// the navigation has stopped without one or the command was asked to stop (false). It looks
// every few milliseconds, on timers of the command's context; the event loop runs the walk
// meanwhile.
class ListingAwaiter {
 public:
  explicit ListingAwaiter(TForm3& form) : form_(form), gathered_(form.state.listingBuffer.size()) { quiet_.start(); }
  bool await_ready() {
    outcome_ = outcome();
    return outcome_.has_value();
  }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> command) {
    context_ = &command.promise().context();
    lookSoon(command);
  }
  bool await_resume() const { return *outcome_; }

 private:
  static constexpr int kLookEveryMs = 5;
  // A navigation that has stopped (no step, no watchdog, no listing part for a while) will
  // bring no listing any more.
  static constexpr int kStalledMs = 3000;

  void lookSoon(std::coroutine_handle<> command) {
    QTimer::singleShot(kLookEveryMs, context_->receiver(), [this, command] {
      outcome_ = outcome();
      if (outcome_)
        command.resume();
      else
        lookSoon(command);
    });
  }

  std::optional<bool> outcome() {
    const SharedState& s = form_.state;
    if (s.listingPending == 0) return true;
    if (context_ && context_->stopRequested()) return false;
    if (!form_.port->isOpen()) return false;
    if (form_.Timer->isActive() || form_.Timer9->isActive() || s.listingBuffer.size() != gathered_) {
      gathered_ = s.listingBuffer.size();
      quiet_.restart();
    } else if (quiet_.elapsed() > kStalledMs) {
      return false;
    }
    return std::nullopt;
  }

  TForm3& form_;
  TaskContext* context_ = nullptr;
  QElapsedTimer quiet_;
  qsizetype gathered_;
  std::optional<bool> outcome_;
};

}  // namespace

Task<bool> TForm3::waitForPhoneListing() {
  if (command_ && command_->takeOwedListing()) co_return co_await listInCommandSession();
  co_return co_await ListingAwaiter(*this);
}

Task<bool> TForm3::listInCommandSession() {
  const qsizetype refusedBefore = state.refusedFolders.size();
  const int result = co_await runTransferJob(jobHere(JobKind::List, QString()));
  if (result == TransferResult::kOk) co_return true;
  if (result != TransferResult::kFolderRefused || !lineOpen()) co_return false;
  // The window's walk notes the refusal itself, once.
  state.refusedFolders.resize(refusedBefore);
  startWindowNavigation();
  co_return co_await ListingAwaiter(*this);
}
