// The walk from the phone's root to the folder in phonePath, one folder per tick, each entered
// only once the phone has opened the one before, and the queries of a memory's free and total
// size that follow when the walk ends in "mmc" or "user".
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <memory>

#include <algorithm>
#include <utility>

#include "app/ComPort.h"
#include "app/channel.h"
#include "core/digits.h"
#include "core/paths.h"
#include "jobs/steps.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

// A memory answer that has not come within a watchdog period will not come.
constexpr int kGraceAfterWatchdogMs = 500;

// The free and then the total size of one memory, each a request of the session, the next
// sent from the answer to the one before. The label shows the figures as they come; `then`
// hears whether both came. The query is over when the failure path has run, or when the
// exchange was ended under it: the line it began on closed, or the connecting step moved.
class MemoryQuery : public std::enable_shared_from_this<MemoryQuery> {
 public:
  MemoryQuery(TForm3& form, obex::Memory memory, TForm3::MemoryFiguresDone then)
      : form_(form), s_(form.state), memory_(memory), then_(std::move(then)) {}

  void start() {
    form_.Timer->stop();
    line_ = form_.lineInUse().port;
    stepAtStart_ = form_.sequence->step();
    ask(obex::Figure::Free);
  }

 private:
  void ask(obex::Figure figure) {
    s_.listingPending = 1;  // the listing that follows the figures clears it
    // The wait for each figure is bounded by the watchdog period and a little more. The
    // session's timer keeps the window's period for the requests after the query.
    watchdogPeriodMs_ = form_.Timer9->interval();
    try {
      form_.lineInUse().session->request(
          obex::MemoryQueryPacket(memory_, figure), watchdogPeriodMs_ + kGraceAfterWatchdogMs,
          [self = shared_from_this(), figure](const SessionAnswer& answer) { self->take(figure, answer); });
    } catch (...) {
      fail();
    }
  }

  void take(obex::Figure figure, const SessionAnswer& answer) {
    form_.Timer9->setInterval(watchdogPeriodMs_);
    try {
      if (!answer.answered()) return expired();
      if (!stillUnderWay()) {
        form_.takeAnswer(answer.bytes);  // the exchange that ended it reads its answers
        return end(false);
      }
      // While a listing is being gathered its last part may be 17 bytes long too.
      const std::optional<quint32> bytes =
          s_.listingBuffer.isEmpty() ? obex::MemorySizeAnswer(answer.bytes) : std::nullopt;
      if (!bytes) return notAFigure(answer.bytes);
      show(figure, *bytes);
      if (figure == obex::Figure::Free) return ask(obex::Figure::Total);
      finished();
    } catch (...) {
      fail();
    }
  }

  void show(obex::Figure figure, quint32 bytes) {
    form_.showMemoryFigure(memory_, figure, bytes);
    s_.phoneReady = 1;
  }

  // The phone's error report takes the failure path; any other answer is no figure either.
  void notAFigure(const QByteArray& answer) {
    form_.takeAnswer(answer);
    if (stillUnderWay()) return fail();
    end(false);
  }

  // The failure path of a cut-short answer runs after the session has ended the request:
  // it speaks for the query then, which says nothing more.
  void expired() {
    QTimer::singleShot(0, &form_, [self = shared_from_this()] {
      if (self->stillUnderWay()) return self->fail();
      self->end(false);
    });
  }

  void finished() {
    s_.listingPending = 1;
    form_.Timer->start();
    enableTimer(form_.Timer9);
    end(true);
  }

  bool stillUnderWay() const { return line_ && line_->isOpen() && form_.sequence->step() == stepAtStart_; }

  void fail() {
    if (ended_) return;  // the query has spoken already
    form_.VyvolejVyjimku(form_.line(kLineMemoryReadFailed));
    end(false);
  }

  void end(bool read) {
    if (ended_) return;
    ended_ = true;
    if (then_) then_(read);
  }

  TForm3& form_;
  SharedState& s_;
  const obex::Memory memory_;
  const TForm3::MemoryFiguresDone then_;
  QPointer<platform::TComPort> line_;
  ConnectSequence::Step stepAtStart_ = ConnectSequence::Step::Idle;
  int watchdogPeriodMs_ = 0;
  bool ended_ = false;
};

void queryMemory(TForm3& form, obex::Memory memory, TForm3::MemoryFiguresDone then) {
  std::make_shared<MemoryQuery>(form, memory, std::move(then))->start();
}

}  // namespace

void TForm3::MOFolderListing() {
  if (state.phoneReady == 0) return;  // the next tick tries again
  try {
    if (state.pathWalkIndex == 0) state.folderRefused = false;  // a walk starts clean
    // With the line free and no answer taken, the watchdog freed it. The walk goes on, and
    // its next request meets what the phone says.
    state.folderAnswerAwaited = false;
    if (state.folderRefused) {
      stopWalkAtRefusedFolder();
    } else if (phonePane->phonePath().isEmpty()) {
      phonePane->clearMemoryLabel();
      sequence->walkEnded();
      return;
    } else if (enterNextFolder()) {
      return;  // its answer comes first
    }
    endWalk();
  } catch (const Chyba& error) {
    VyvolejVyjimku(error.text() + QStringLiteral(" MOFolderListing ") + QString::number(quint8(sequence->step())));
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

void TForm3::stopWalkAtRefusedFolder() {
  state.folderRefused = false;
  // PruchodOBEX has counted the refused folder: the phone is still in the one before it.
  const qsizetype refused = state.pathWalkIndex - 1;
  const QString label = phonePathLabel(phonePane->phonePath().mid(0, refused + 1));
  state.refusedFolders << label;
  cutPhonePath(refused);
  if (!state.gatherRefusedFolders) {
    // Said once the step is over, so that the step machine never waits in a message box.
    QTimer::singleShot(0, this, [this, label] {
      platform::prompts().message(line(kLinePhoneRefusedFolder) + label, platform::Icon::Warning);
    });
  }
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
  // In a memory its figures come first; the listing follows once both have come.
  const auto listAfterFigures = [this](bool read) {
    if (read) sequence->walkEnded();
  };
  if (const std::optional<obex::Memory> memory = memoryFiguresToAsk())
    return queryMemoryFigures(*memory, listAfterFigures);
  if (phonePane->phonePath().isEmpty()) showRootAfterRefusal();
  sequence->walkEnded();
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

void TForm3::showMemoryFigure(obex::Memory memory, obex::Figure figure, quint32 bytes) {
  SharedState::MemoryFigures& known = state.memoryFigures[static_cast<int>(memory)];
  if (figure == obex::Figure::Free) {
    phonePane->showFreeMemory(bytes);
    known = {false, bytes, 0};
  } else {
    phonePane->showTotalMemory(bytes);
    known.totalBytes = bytes;
    known.known = true;
  }
}

void TForm3::ZjistiMMCVelikost(MemoryFiguresDone then) { queryMemoryFigures(obex::Memory::Card, std::move(then)); }

void TForm3::ZjistiUSERVelikost(MemoryFiguresDone then) { queryMemoryFigures(obex::Memory::Phone, std::move(then)); }

void TForm3::queryMemoryFigures(obex::Memory memory, MemoryFiguresDone then) {
  queryMemory(*this, memory, std::move(then));
}

// Deeper in a memory the figures it last gave are shown; they are asked for only where none
// are known yet (a favourite opened first thing).
std::optional<obex::Memory> TForm3::memoryFiguresToAsk() {
  const QStringList& path = phonePane->phonePath();
  const std::optional<obex::Memory> memory = obex::memoryHolding(path);
  if (!memory || (path.size() > 1 && showKnownFigures(*memory))) return std::nullopt;
  return memory;
}

bool TForm3::showKnownFigures(obex::Memory memory) {
  const SharedState::MemoryFigures& known = state.memoryFigures[static_cast<int>(memory)];
  if (!known.known) return false;
  phonePane->showFreeMemory(static_cast<quint32>(std::clamp<qint64>(known.freeBytes, 0, UINT32_MAX)));
  phonePane->showTotalMemory(static_cast<quint32>(known.totalBytes));
  return true;
}

void TForm3::noteUploaded(qint64 bytes, qint64 replacedBytes) {
  const std::optional<obex::Memory> memory = obex::memoryHolding(phonePane->phonePath());
  if (!memory) return;
  SharedState::MemoryFigures& known = state.memoryFigures[static_cast<int>(*memory)];
  if (!known.known) return;
  known.freeBytes = std::max<qint64>(0, known.freeBytes - bytes + replacedBytes);
  showKnownFigures(*memory);
}
