// The command channel: the two sends, the answer watchdog, the failure path and HexToInt.
#include "link/channel.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <limits>
#include <stdexcept>

#include "app/ComPort.h"
#include "link/Unit5.h"
#include "obex/Unit6.h"
#include "platform/Prompts.h"
#include "platform/Text.h"

namespace {

constexpr int kPauseBeforeCommandMs = 20;
constexpr int kDialogWatchdogMs = 2500;
constexpr int kWatchdogLaterMs = 3000;
constexpr int kGiveUpAfterUnanswered = 2;

const QByteArray kEscape = QByteArrayLiteral("+++");
const QByteArray kCarriageReturn = QByteArrayLiteral("\r");

int hexDigit(QChar c) {
  if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
  if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
  return -1;
}

}  // namespace

// Unlike a lenient parser it takes no sign, space or "0x": one bad character rejects the whole
// text.
int HexToInt(const QString& text) {
  if (text.isEmpty()) throw std::invalid_argument("'' is not a valid hexadecimal number");
  qint64 value = 0;
  for (QChar c : text) {
    const int digit = hexDigit(c);
    value = value * 16 + digit;
    // Checked after every digit, so value is at most the int maximum before the next
    // multiplication and the qint64 cannot overflow. "7FFFFFFF" passes; "80000000" makes
    // 2147483648 and throws.
    if (digit < 0 || value > std::numeric_limits<int>::max())
      throw std::invalid_argument(
          QStringLiteral("'%1' is not a valid hexadecimal number").arg(text).toStdString());
  }
  return static_cast<int>(value);
}

// Starting a running QTimer would begin its countdown again; a send during a wait must not
// lengthen that wait.
void enableTimer(QTimer* timer) {
  if (!timer->isActive()) timer->start();
}

void showUnhandledError(const QString& text) {
  QString shown = text;
  if (!shown.endsWith(u'.')) shown += u'.';
  platform::prompts().message(shown, platform::Icon::Error);
}

platform::TComPort* TForm3::portInUse() const {
  return state.transferDialog ? state.transferDialog->ComPort1 : port;
}

// Sends one AT line through the port of whichever dialog is open, the connecting dialog taking
// precedence, and marks the line busy first. At step 1 the escape goes out ahead of the command,
// with the pause between them.
void TForm3::posliStr(const QByteArray& command) {
  if (state.phoneReady == 0) return;  // the line is taken: dropped, never queued
  state.phoneReady = 0;
  const bool escapeFirst = state.commandStep == 1;
  TForm6* const transfer = state.transferDialog;

  if (state.connectDialog == nullptr && transfer == nullptr) {
    if (!port->isOpen()) {
      VyvolejVyjimku(line(58));
      return;
    }
    if (escapeFirst) port->writeText(kEscape);
    platform::blockingPause(kPauseBeforeCommandMs);
    enableTimer(Timer9);
    port->writeText(command + kCarriageReturn);
  } else if (state.connectDialog == nullptr) {
    if (escapeFirst) transfer->ComPort1->writeText(kEscape);
    platform::blockingPause(kPauseBeforeCommandMs);
    transfer->ComPort1->writeText(command + kCarriageReturn);
    transfer->TimerOK->setInterval(kDialogWatchdogMs);
    transfer->TimerOK->start();
  } else {
    if (escapeFirst) port->writeText(kEscape);
    platform::blockingPause(kPauseBeforeCommandMs);
    enableTimer(Timer9);
    port->writeText(command + kCarriageReturn);
    // Counted only while connecting; Posli gives up when it finds two.
    ++state.unansweredCount;
  }
  ++state.commandStep;  // a byte: 255 becomes 0
}

// Sends the bytes 0 to highIndex of a packet, so a highIndex of 6 writes 7 bytes. On a busy line
// nothing is written and the step stays where it is.
void TForm3::Posli(const QByteArray& packet, int highIndex) {
  // The watchdog is armed whether or not anything is written.
  if (TForm6* transfer = state.transferDialog) {
    transfer->TimerOK->setInterval(kDialogWatchdogMs);
    transfer->TimerOK->start();
  } else {
    enableTimer(Timer9);
  }
  if (state.phoneReady == 0) return;
  state.phoneReady = 0;

  if (state.unansweredCount == kGiveUpAfterUnanswered) {
    // Both AT lines of the connection went unanswered: the phone is not there.
    state.commandStep = 0;
    Timer9->stop();
    if (state.connectDialog) state.connectDialog->reject();
    state.unansweredCount = 0;
    return;
  }
  if (state.commandStep == 3) {
    Button3->setEnabled(false);
    Button5->setEnabled(false);
  }
  portInUse()->writeBytes(packet.left(highIndex + 1));
  // Step 5 is the listing, the last of the connection's steps, so the counter goes to rest instead
  // of running on into the job starters.
  state.commandStep = state.commandStep == 5 ? 0 : state.commandStep + 1;
}

// Hands over whatever has arrived by the time the wait runs out, even if that is nothing. The stop
// comes last, so a timer started again while the bytes were handled is stopped too; its next start
// waits 3000 ms.
void TForm3::Timer9Timer() {
  PortRxChar(port->waitingCount());
  Timer9->setInterval(kWatchdogLaterMs);
  Timer9->stop();
}

// The failure path: puts the window back to its unconnected state, drops the pending jobs, tells
// the user and then closes the port.
void TForm3::VyvolejVyjimku(const QString& message) {
  // These three texts stay Czech whatever the interface language.
  setStatusPanel(0, QStringLiteral("Nepřipojeno"));
  setStatusPanel(1, QStringLiteral("Offline"));
  Pipojit1->setTitle(QStringLiteral("Připojit"));

  ListMO->clearRows();
  state.commandStep = 0;

  // A QPointer, because the dialog may be destroyed while the message box is open; it then reads
  // as null and the reject below is skipped.
  QPointer<TForm6> transfer = state.transferDialog;
  if (transfer) {
    transfer->Timer1->stop();
    transfer->TimerOK->stop();
  }
  state.deleteJob = state.uploadJob = state.downloadJob = 0;
  state.phoneDeleteName.clear();
  state.downloadName.clear();
  state.uploadName.clear();
  state.skipAllExisting = 0;
  state.askOverwrite = 1;

  // Both timers stop before the box opens, since its event loop would let them fire and send on a
  // failed link.
  Timer->stop();
  Timer9->stop();
  platform::prompts().message(line(47) + message, platform::Icon::Error);
  // The transfer dialog stays visible under the box and closes once it is dismissed.
  if (transfer) transfer->reject();

  if (port->isOpen()) port->close();
  activatePCPane();
}
