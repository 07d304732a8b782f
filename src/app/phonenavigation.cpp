// The phone pane's navigation, which the main window runs: starting the walk to the pane's
// folder, stopping it or the listing under way, and waiting for a listing asked for.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "app/ComPort.h"
#include "explorer/phonepane.h"
#include "jobs/steps.h"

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
  // Parts left over from a listing the phone never finished must not run into this one.
  state.listingBuffer.clear();
  startExchange(MainStep::kToAtMode);
}

bool TForm3::waitForPhoneListing() {
  // A navigation that has stopped (no step, no watchdog, no listing part for a while) will
  // bring no listing any more.
  constexpr int kStalledMs = 3000;
  QElapsedTimer quiet;
  quiet.start();
  qsizetype gathered = state.listingBuffer.size();
  while (state.listingPending != 0) {
    if (!port->isOpen()) return false;
    if (Timer->isActive() || Timer9->isActive() || state.listingBuffer.size() != gathered) {
      gathered = state.listingBuffer.size();
      quiet.restart();
    } else if (quiet.elapsed() > kStalledMs) {
      return false;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}
