// The command channel: the two sends through the phone session, the line in use, the answer
// watchdog, the failure path and HexToInt.
#include "app/channel.h"

#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <limits>
#include <stdexcept>

#include "app/ComPort.h"
#include "app/Unit5.h"
#include "app/filecommand.h"
#include "app/smsroute.h"
#include "contacts/contactspage.h"
#include "jobs/steps.h"
#include "jobs/transferjob.h"
#include "obex/listing.h"
#include "platform/Prompts.h"
#include "platform/Text.h"
#include "sms/smspage.h"

namespace {

constexpr int kGiveUpAfterUnanswered = 2;

const QString kPhoneErrorText = QStringLiteral("Received Error from phone");

const QByteArray kEscape = QByteArrayLiteral("+++");

int hexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

int HexToInt(const QString& text) {
  if (text.isEmpty()) throw std::invalid_argument("'' is not a valid hexadecimal number");
  qint64 value = 0;
  for (QChar c : text) {
    const int digit = hexDigit(c);
    value = value * 16 + digit;
    if (digit < 0 || value > std::numeric_limits<int>::max())
      throw std::invalid_argument(QStringLiteral("'%1' is not a valid hexadecimal number").arg(text).toStdString());
  }
  return static_cast<int>(value);
}

void armWatchdog(const PhoneLine& line) { enableTimer(line.watchdog); }

void sendOnLine(const PhoneLine& line, const QByteArray& bytes) {
  armWatchdog(line);
  line.session->send(bytes);
}

PhoneLine TForm3::mainLine() {
  session->setLine(port);
  return {port, Timer9, session};
}

// Every request goes out on the window's one line, whatever runs on it.
PhoneLine TForm3::lineInUse() { return mainLine(); }

void TForm3::escapeToAtMode() { mainLine().session->send(kEscape); }

// The escape goes before the first line of connecting; every line waits out the designed pause
// after it, a timer of the session, and whatever is sent meanwhile follows the line.
LineLead TForm3::connectLead() const {
  return LineLead{sequence->step() == ConnectSequence::Step::ToAtMode, PhoneSession::kPauseBeforeLineMs};
}

void TForm3::posliStr(const QByteArray& command) {
  if (state.phoneReady == 0) return;  // the line is taken: dropped, never queued
  state.phoneReady = 0;
  // While the connecting dialog is open the main port is the one being connected.
  const PhoneLine out = state.connectDialog ? mainLine() : lineInUse();
  if (!state.connectDialog && !state.transferDialog && !port->isOpen()) {
    VyvolejVyjimku(line(kLinePortClosed));
    return;
  }
  armWatchdog(out);
  lastCommandLine_ = command;
  out.session->sendLine(command, connectLead());
  if (state.connectDialog) ++state.unansweredCount;
  sequence->commandLineSent();
}

void TForm3::sendConnectLine(const QByteArray& command) {
  if (state.phoneReady == 0) return;  // the line is taken: the next tick tries again
  // While the connecting dialog is open the main port is the one being connected.
  const PhoneLine out = state.connectDialog ? mainLine() : lineInUse();
  // A watchdog other than the session's may have freed the line: the session still waits.
  if (out.session->awaitingAnswer()) return;
  state.phoneReady = 0;
  if (!state.connectDialog && !state.transferDialog && !port->isOpen()) {
    VyvolejVyjimku(line(kLinePortClosed));
    return;
  }
  // The main window's period stands: the first answer may take longer.
  const int periodMs = Timer9->interval();
  lastCommandLine_ = command;
  out.session->command(
      command, periodMs, [this](const SessionAnswer& answer) { connectLineEnded(answer); }, connectLead());
  if (state.connectDialog) ++state.unansweredCount;
  sequence->commandLineSent();
}

void TForm3::connectLineEnded(const SessionAnswer& answer) {
  if (!answer.lineError.isEmpty()) {
    // The line would not take it after its pause: the default report, as of a write that fails
    // at once; the line stays taken until an operation frees it.
    showUnhandledError(answer.lineError);
    return;
  }
  if (!answer.answered()) {
    // Its watchdog freed the line, as the design has it; its result may still come, and is
    // then passed over.
    if (!state.transferDialog) Timer9->setInterval(PhoneSession::kLaterMs);
    state.phoneReady = 1;
    return;
  }
  state.unansweredCount = 0;
  if (obex::isErrorReport(answer.bytes, QByteArray())) {
    VyvolejVyjimku(kPhoneErrorText);
    return;
  }
  state.phoneReady = 1;
}

void TForm3::Posli(const QByteArray& packet, int highIndex) {
  const PhoneLine out = lineInUse();
  if (state.phoneReady == 0) {
    armWatchdog(out);  // armed whether or not anything is written
    return;
  }
  state.phoneReady = 0;

  if (state.unansweredCount == kGiveUpAfterUnanswered) {
    // Both AT lines of the connection went unanswered: the phone is not there.
    sequence->stop();
    Timer9->stop();
    if (state.connectDialog) state.connectDialog->reject();
    state.unansweredCount = 0;
    return;
  }
  if (sequence->step() == ConnectSequence::Step::Connect) {
    phonePane->setFolderButtonsEnabled(false);
  }
  sendOnLine(out, packet.left(highIndex + 1));
  sequence->packetSent();
}

void TForm3::Timer9Timer() {
  if (port->answerUnderWay()) {
    // The phone has begun to answer: its answer ends whole or cut short, not by this timer.
    Timer9->setInterval(PhoneSession::kLaterMs);
    Timer9->stop();
    return;
  }
  const int waiting = port->waitingCount();
  PortRxChar(waiting);
  Timer9->setInterval(PhoneSession::kLaterMs);
  Timer9->stop();
  if (waiting == 0 && listingUnanswered()) {
    state.listingAwaited = false;
    state.listingBuffer.clear();
    VyvolejVyjimku(line(kLinePhoneSilent));
  }
}

// The navigation's last request, for the listing or for its next part, has had its watchdog
// period without a byte: the pane would stay empty with nothing to say why.
bool TForm3::listingUnanswered() const {
  if (state.connectDialog || state.transferDialog || !port->isOpen()) return false;
  return state.listingAwaited && Page->currentWidget() == TabSheet1;
}

void TForm3::answerCutShort() {
  state.listingBuffer.clear();
  const QString what = line(kLineAnswerIncomplete);
  if (state.connectDialog) {
    session->answerLost();
    state.connectDialog->giveUp(what);
  } else if (smsPage().composing()) {
    // The compose window is only told, as of an error answer; its line then ends unanswered.
    platform::prompts().message(what, platform::Icon::Error);
    session->answerLost();
  } else {
    smsPage().lineClosed();  // the failure path speaks for the page's request
    session->answerLost();
    VyvolejVyjimku(what);
  }
}

void TForm3::answerGivenUp() {
  if (contactsPage().busy()) return;  // the contacts' route ends its own command with the word
  const QString what = line(kLineAnswerTooLong).arg(QString::fromLatin1(lastCommandLine_));
  if (state.connectDialog) {
    session->answerLost();
    state.listingBuffer.clear();
    state.connectDialog->giveUp(what);
    return;
  }
  // The SMS page's request, or the compose window's, ends with the word that names its command.
  if (smsRoute_->giveUpAnswer()) return;
  // Nothing is owed any more: the port passes over the rest of the answer up to its end. An
  // answer nobody waited for is named all the same, so that the line's silence afterwards has
  // its reason.
  session->answerLost();
  state.listingBuffer.clear();
  Timer9->stop();
  state.phoneReady = 1;
  platform::prompts().message(what, platform::Icon::Error);
}

void TForm3::VyvolejVyjimku(const QString& message) {
  setStatusPanel(0, line(kLineNotConnected));
  setStatusPanel(1, line(kLineOffline));
  Pipojit1->setTitle(line(kLineConnect));

  clearPhonePane();
  sequence->stop();
  // A request still waiting for its answer ends with the exchange, and the contacts' work and
  // the SMS page's request with it, without a word of their own.
  contactsPage().lineClosed();
  smsPage().lineClosed();
  session->answerLost();

  QPointer<TransferJob> transfer = state.transferJob;
  if (transfer) transfer->linkFailed();
  state.skipAllExisting = 0;
  state.askOverwrite = 1;

  Timer->stop();
  Timer9->stop();
  if (state.transferDialog) state.transferDialog->closeForFailure();
  platform::prompts().message(line(kLineErrorPrefix) + message, platform::Icon::Error);
  // The job ends once the box is dismissed.
  if (transfer) transfer->cancel();

  if (port->isOpen()) port->close();
  if (command_) command_->endSession();  // the command's next job, if any, starts afresh
  state.connectedForFiles = false;
  activatePCPane();
}
