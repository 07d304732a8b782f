// PortRxChar: the receive handler of the main window. On the explorer page it reads the
// phone's OBEX answers (memory sizes, listing parts, readiness, error reports) and fills
// the phone pane from a complete folder listing.
#include <QTabWidget>
#include <QTimer>

#include "app/ComPort.h"
#include "app/Unit5.h"
#include "app/channel.h"
#include "core/PaneRow.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "obex/protocol.h"
#include "platform/Prompts.h"
#include "session/framing.h"

namespace {

const QString kPhoneError = QStringLiteral("Received Error from phone");
const QByteArray kErrorText = QByteArrayLiteral("ERROR");

void showListing(TForm3& form, const QByteArray& listing) {
  SharedState& s = form.state;
  if (s.connectDialog) s.connectDialog->accept();
  s.phoneReady = 1;
  form.sequence->stop();
  form.phonePane->ListMO()->clearRows();
  form.Timer->start();  // it switches itself off at step 0

  PhonePane::Listing read = form.phonePane->readListing(listing);
  s.phoneReady = 1;
  if (!read.rows.empty()) {
    s.lastListing = SharedState::Listed{form.phonePane->phonePath(), read.rows};
    s.listingPending = 0;
    form.phonePane->showRows(std::move(read.rows));
    s.pathWalkIndex = 0;
  }
  form.FormResize();
  if (read.damaged) platform::prompts().message(form.line(kLineListingDamaged), platform::Icon::Warning);
}

// After a listing was broken off, the phone's answer to the last request for more may still
// come: it is dropped, until an answer of the next exchange shows the line has moved on.
bool isLateListingPart(TForm3& form, const QByteArray& answer) {
  SharedState& s = form.state;
  if (!s.listingStopped) return false;
  QByteArray scratch;
  if (obex::takeListingAnswer(answer, scratch) != obex::ListingStep::NotListing) return true;
  s.listingStopped = false;
  return false;
}

void stopTooLongListing(TForm3& form) {
  SharedState& s = form.state;
  s.listingStopped = true;
  form.sequence->stop();
  s.phoneReady = 1;
  form.phonePane->ListMO()->unsetCursor();
  platform::prompts().message(form.line(kLineListingTooLong), platform::Icon::Error);
}

// The answer to a folder change: anything but success means the phone stayed where it was.
// The walk takes the refusal on its next tick.
void takeFolderAnswer(SharedState& s, const QByteArray& answer) {
  if (!s.folderAnswerAwaited || answer.isEmpty() || isCommandEcho(answer)) return;
  if (obex::isErrorReport(answer, s.listingBuffer)) return;  // the failure path takes it
  s.folderAnswerAwaited = false;
  s.folderRefused = quint8(answer.at(0)) != obex::kResponseSuccess;
}

void explorerAnswer(TForm3& form, const QByteArray& answer) {
  SharedState& s = form.state;
  const PhoneLine in = form.lineInUse();
  form.Timer9->stop();
  takeFolderAnswer(s, answer);

  // While a listing is being gathered its last part may be 17 bytes long too, and begins
  // with the same success code: it is the listing's, not a memory figure. A figure that
  // comes here was asked for by no query that still waits: it only frees the line.
  if (s.listingBuffer.isEmpty() && obex::MemorySizeAnswer(answer)) {
    s.listingPending = 0;
    s.phoneReady = 1;
    return;
  }
  if (isCommandEcho(answer)) {
    armWatchdog(in);
  } else if (!s.transferDialog) {
    s.phoneReady = 1;
  }

  if (obex::isErrorReport(answer, s.listingBuffer)) {
    form.VyvolejVyjimku(kPhoneError);
    return;
  }
  if (isLateListingPart(form, answer)) return;
  switch (obex::takeListingAnswer(answer, s.listingBuffer)) {
    case obex::ListingStep::Part:
      // The phone has more: ask for it, and wait for it as for any request (the transfer
      // dialog keeps its own watchdog running while a listing is gathered).
      form.Timer->stop();
      if (!s.transferDialog) {
        s.listingAwaited = true;
        armWatchdog(in);
      }
      in.session->send(obex::ContinueGetPacket());
      s.phoneReady = 0;
      return;
    case obex::ListingStep::Complete: {
      const QByteArray listing = s.listingBuffer;
      s.listingBuffer.clear();
      showListing(form, listing);
      return;
    }
    case obex::ListingStep::TooLong:
      stopTooLongListing(form);  // no more is asked for
      return;
    case obex::ListingStep::NotListing:
      return;  // the answer only freed the line
  }
}

}  // namespace

void TForm3::showPhoneListing(const QByteArray& listingText) { showListing(*this, listingText); }

// The line in use has `count` bytes waiting whole: a request of the session's own takes them,
// else takeUnpairedAnswer does.
bool TForm3::PortRxChar(int count) { return lineInUse().session->answerWaiting(count); }

bool TForm3::fileExchangeUnderWay() const {
  return (state.connectDialog && sequence->step() != ConnectSequence::Step::SmsConnect) || state.transferJob ||
         sequence->underWay() || state.listingAwaited || state.folderAnswerAwaited || !state.listingBuffer.isEmpty();
}

bool TForm3::takeUnpairedAnswer(int count) {
  if (fileExchangeUnderWay() || Page->currentWidget() == TabSheet1) {
    return takeAnswer(lineInUse().session->line()->readText(count));
  } else if (Page->currentWidget() == TabSheet2) {
    return takeAnswer(session->line()->readText(count));
  } else if (count > 0) {
    // Any other page: the bytes stay waiting.
    state.unansweredCount = 0;
    state.listingAwaited = false;
  }
  return true;
}

bool TForm3::takeAnswer(const QByteArray& answer) {
  const bool fileWork = fileExchangeUnderWay();
  if (!answer.isEmpty()) {
    state.unansweredCount = 0;
    state.listingAwaited = false;  // an answer came; a listing part asks again below
  }
  // The file work's answers are the explorer's on any page: a backup connects from the
  // messages or the contacts. The SMS page and its compose window ask through the session,
  // which hands them their replies: what comes unasked on that page is passed over.
  if (fileWork || Page->currentWidget() == TabSheet1) explorerAnswer(*this, answer);
  return !isCommandEcho(answer);
}
