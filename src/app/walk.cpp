// The walk from the phone's root to the folder in phonePath, one folder per tick, each entered
// only once the phone has opened the one before, and the queries of a memory's free and total
// size that follow when the walk ends in "mmc" or "user".
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include "app/ComPort.h"
#include "app/channel.h"
#include "core/paths.h"
#include "jobs/steps.h"
#include "jobs/transferjob.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

constexpr int kWaitPassMs = 5;
// A memory answer that has not come within a watchdog period will not come.
constexpr int kGraceAfterWatchdogMs = 500;

const QString kMemoryQueryFailed = QStringLiteral("Chyba při čtení velikosti MMC");

struct MemoryMarkers {
  obex::Memory memory;
  quint8 freeMarker;
  quint8 totalMarker;
};

constexpr MemoryMarkers kCardMarkers{obex::Memory::Card, MemoryMarker::kCardFree, MemoryMarker::kCardTotal};
constexpr MemoryMarkers kPhoneMemoryMarkers{obex::Memory::Phone, MemoryMarker::kPhoneFree, MemoryMarker::kPhoneTotal};

// Lets timers and receive events run for a moment.
void processEventsBriefly() {
  QEventLoop pass;
  QTimer::singleShot(kWaitPassMs, &pass, &QEventLoop::quit);
  pass.exec();
}

class MemoryQuery {
 public:
  explicit MemoryQuery(TForm3& form) : form_(form), s_(form.state) {}

  // True when both figures arrived; false after the failure path ran.
  bool run(const MemoryMarkers& markers) {
    try {
      form_.Timer->stop();
      if (!s_.transferDialog) enableTimer(form_.Timer9);
      // The answer to the last folder change still has to come (or the watchdog frees the line).
      if (!waitFor([&] { return s_.phoneReady == 1; }, nullptr)) return fail();
      const quint8 remembered = s_.commandStep;
      if (!ask(markers.memory, obex::Figure::Free, markers.freeMarker)) return fail();
      if (!ask(markers.memory, obex::Figure::Total, markers.totalMarker)) return fail();
      s_.listingPending = 1;
      s_.commandStep = remembered;
      if (!s_.transferDialog) {
        form_.Timer->start();
        enableTimer(form_.Timer9);
      }
      return true;
    } catch (...) {
      return fail();
    }
  }

 private:
  bool ask(obex::Memory memory, obex::Figure figure, quint8 marker) {
    s_.listingPending = 1;
    s_.commandStep = marker;
    // The query arms no watchdog of its own: its wait is bounded instead.
    form_.lineInUse().session->send(obex::MemoryQueryPacket(memory, figure));
    return waitFor([&] { return s_.listingPending == 0; }, &marker);
  }

  // Processes events until `done`, handing whole answers to the receive handler on the way.
  // False when the wait expired or the failure path ended the exchange meanwhile.
  template <class Done>
  bool waitFor(Done done, const quint8* marker) {
    QElapsedTimer clock;
    clock.start();
    const int limitMs = form_.Timer9->interval() + kGraceAfterWatchdogMs;
    while (!done()) {
      if (aborted_ || !form_.lineInUse().port->isOpen()) return aborted();
      if (marker && s_.commandStep != *marker) return aborted();
      if (clock.elapsed() > limitMs) return false;
      processEventsBriefly();
      if (!form_.lineInUse().port->isOpen()) return aborted();
      // The port counts only a whole answer as waiting, so an answer is never cut in two.
      const int waiting = form_.lineInUse().port->waitingCount();
      if (waiting > 0) form_.PortRxChar(waiting);
    }
    return true;
  }

  bool aborted() {
    aborted_ = true;
    return false;
  }

  bool fail() {
    // The failure path has already run when the exchange was ended under the wait.
    if (!aborted_) form_.VyvolejVyjimku(kMemoryQueryFailed);
    return false;
  }

  TForm3& form_;
  SharedState& s_;
  bool aborted_ = false;
};

bool queryMemory(TForm3& form, const MemoryMarkers& markers) { return MemoryQuery(form).run(markers); }

}  // namespace

void TForm3::MOFolderListing() {
  if (state.phoneReady == 0) return;  // the next tick tries again
  try {
    if (state.pathWalkIndex == 0) state.folderRefused = false;  // a walk starts clean
    // With the line free and no answer taken, the watchdog freed it: the walk goes on.
    state.folderAnswerAwaited = false;
    if (state.folderRefused) {
      if (!stopWalkAtRefusedFolder()) return;  // the transfer dialog has ended
    } else if (phonePane->phonePath().isEmpty()) {
      phonePane->clearMemoryLabel();
      sequence->walkEnded();
      return;
    } else if (enterNextFolder()) {
      return;  // its answer comes first
    }
    endWalk();
  } catch (const Chyba& error) {
    VyvolejVyjimku(error.text() + QStringLiteral(" MOFolderListing ") + QString::number(state.commandStep));
  }
}

bool TForm3::enterNextFolder() {
  // A folder without a name is never entered: the walk steps over it.
  const QStringList& path = phonePane->phonePath();
  while (state.pathWalkIndex < path.size() && path.at(state.pathWalkIndex).isEmpty()) ++state.pathWalkIndex;
  if (state.pathWalkIndex >= path.size()) return false;
  PruchodOBEX(path.at(state.pathWalkIndex));
  return true;
}

bool TForm3::stopWalkAtRefusedFolder() {
  state.folderRefused = false;
  // PruchodOBEX has counted the refused folder: the phone is still in the one before it.
  const qsizetype refused = state.pathWalkIndex - 1;
  const QString label = phonePathLabel(phonePane->phonePath().mid(0, refused + 1));
  state.refusedFolders << label;
  if (TransferJob* job = state.transferJob) {
    // The job would act in the wrong folder: it ends here, and its starter says why. The
    // pane keeps its path, so that the next listing meets the refusal too.
    state.pathWalkIndex = 0;
    Timer->stop();
    job->folderRefused();
    return false;
  }
  cutPhonePath(refused);
  if (!state.gatherRefusedFolders) {
    // Said once the step is over, so that the step machine never waits in a message box.
    QTimer::singleShot(0, this, [this, label] {
      platform::prompts().message(line(kLinePhoneRefusedFolder) + label, platform::Icon::Warning);
    });
  }
  return true;
}

TForm3::RefusedFolderReport::RefusedFolderReport(TForm3& form) : form_(form) {
  form_.state.refusedFolders.clear();
  form_.state.gatherRefusedFolders = true;
}

TForm3::RefusedFolderReport::~RefusedFolderReport() {
  form_.state.gatherRefusedFolders = false;
  if (!form_.state.refusedFolders.isEmpty())
    platform::prompts().message(
        form_.line(kLinePhoneRefusedFolders) + form_.state.refusedFolders.join(QStringLiteral(", ")),
        platform::Icon::Warning);
  form_.state.refusedFolders.clear();
}

// The phone would not open a memory: the pane is at the root, with nothing above it.
void TForm3::showRootAfterRefusal() {
  phonePane->clearMemoryLabel();
  phonePane->setFolderButtonsEnabled(false);
}

void TForm3::endWalk() {
  state.pathWalkIndex = 0;
  if (TransferJob* job = state.transferJob) {
    Timer->stop();
    job->walkReachedFolder();  // the job's own steps follow
    return;
  }
  bool sizesRead = true;
  const QStringList& path = phonePane->phonePath();
  if (path.size() == 1 && path.first() == QStringLiteral("mmc"))
    sizesRead = queryMemory(*this, kCardMarkers);
  else if (path.size() == 1 && path.first() == QStringLiteral("user"))
    sizesRead = queryMemory(*this, kPhoneMemoryMarkers);
  else if (path.isEmpty())
    showRootAfterRefusal();
  if (sizesRead) sequence->walkEnded();
}

void TForm3::PruchodOBEX(const QString& name) {
  if (name.isEmpty()) return;
  const QByteArray packet = obex::EnterFolderPacket(name);  // a name too long is refused here
  phonePane->setFolderButtonsEnabled(true);
  state.phoneReady = 0;
  state.folderAnswerAwaited = true;
  sendOnLine(lineInUse(), packet);
  ++state.pathWalkIndex;
}

void TForm3::ZjistiMMCVelikost() { queryMemory(*this, kCardMarkers); }

void TForm3::ZjistiUSERVelikost() { queryMemory(*this, kPhoneMemoryMarkers); }
