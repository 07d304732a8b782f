// TransferJob: its course from step to step, its timers and the answers it reads. The steps
// of an upload and a rename are in upload.cpp, the download's in download.cpp, the delete
// and the new folder in phoneops.cpp.
#include "jobs/transferjob.h"

#include <optional>
#include <utility>

#include "core/paths.h"
#include "obex/connection.h"
#include "platform/guarded.h"

namespace {

constexpr int kWatchdogAfterExpiryMs = 700;
constexpr quint8 kContinueCode = 0x90;
constexpr quint8 kSuccessCode = 0xA0;

// The code of a whole OBEX response (its length field counts exactly its bytes).
std::optional<quint8> responseCode(QByteArrayView answer) {
  if (answer.size() < 3) return std::nullopt;
  const auto byte = [&](qsizetype i) { return static_cast<quint8>(answer[i]); };
  if ((byte(1) << 8 | byte(2)) != answer.size()) return std::nullopt;
  return byte(0);
}

// A code that is neither "continue" nor "success": the phone will not do what was asked.
bool isRefusal(std::optional<quint8> code) { return code && *code != kContinueCode && *code != kSuccessCode; }

}  // namespace

TransferJob::TransferJob(JobSpec spec, JobLine& line, JobHost& host, QObject* parent)
    : QObject(parent),
      spec_(std::move(spec)),
      line_(line),
      host_(host),
      phoneMaxPacket_(spec_.phoneMaxPacket > 0 ? std::optional<int>(spec_.phoneMaxPacket) : std::nullopt) {
  stepTimer_.setInterval(kStepMs);
  watchdog_.setInterval(kFirstWatchdogMs);
  // The watchdog also times the wait for an upload's last answer and the pause after it: a
  // coarse timer would end them up to 5 % early or late.
  watchdog_.setTimerType(Qt::PreciseTimer);
  connect(&stepTimer_, &QTimer::timeout, this, guarded([this] { tick(); }));
  connect(&watchdog_, &QTimer::timeout, this, guarded([this] { watchdogExpired(); }));
}

TransferJob::~TransferJob() = default;

void TransferJob::start() {
  started_ = true;
  host_.setLineReady(true);
  watchdog_.start();
  stepTimer_.start();
  stepSoon();  // the line is free: the first step need not wait for the first tick
}

void TransferJob::cancel() {
  if (ended_) return;
  if (cancelling() || linkFailed_ || !line_.isOpen() || !transferUnderWay()) {
    end(TransferResult::kCancel);
    return;
  }
  abortTransfer();
}

void TransferJob::linkFailed() {
  linkFailed_ = true;
  stepTimer_.stop();
  watchdog_.stop();
}

void TransferJob::walkReachedFolder() {
  host_.walkDone();
  reachedFolder_ = true;
  step_ = stepAfter(Step::Connecting);
  stepSoon();  // the job's first request goes out now, not on the next tick
}

bool TransferJob::leavesSession() const {
  return ended_ && result_ == TransferResult::kOk && reachedFolder_ && !answerMissed_ && !linkFailed_;
}

// Every step's successor in the job's normal course. A step that waits (an upload's next
// packet, the delete of a replaced file before the move) stays where it is until it is done.
TransferJob::Step TransferJob::stepAfter(Step from) const {
  switch (from) {
    case Step::Connecting:
      switch (spec_.kind) {
        case JobKind::Upload:
          return Step::UploadFirst;
        case JobKind::Download:
          return Step::Download;
        case JobKind::Delete:
          return Step::Delete;
        case JobKind::Rename:
          return Step::Move;
        case JobKind::NewFolder:
          return Step::NewFolder;
        case JobKind::List:
          return Step::Listing;
      }
      return Step::Done;
    case Step::UploadFirst:
      return uploadAtEnd_ ? Step::UploadAttributes : Step::UploadNext;
    case Step::UploadNext:
      return Step::UploadAttributes;
    case Step::UploadAttributes:
      return Step::Move;
    case Step::Move:
    case Step::Delete:
      // A folder's files and a selection of several go one job each: only the job for a
      // single one, and a rename, shows the phone folder again.
      return spec_.kind == JobKind::Rename || spec_.listAfter ? Step::Listing : Step::Done;
    case Step::NewFolder:
      return Step::Listing;
    case Step::RemoveTemporary:
      return Step::RefusedEnd;
    case Step::Download:
    case Step::Listing:
    case Step::RefusedEnd:
    case Step::Done:
      return Step::Done;
  }
  return Step::Done;
}

// The rest of the job is not sent. Once a replaced file is gone, the temporary object is the
// only copy left, and it stays.
TransferJob::Step TransferJob::stepAfterRefusal() const {
  return uploading_ && !oldFileGone_ ? Step::RemoveTemporary : Step::RefusedEnd;
}

void TransferJob::tick() {
  stepQueued_ = false;
  if (!host_.lineReady()) return;
  watchdog_.stop();
  runStep();
}

void TransferJob::runStep() {
  switch (step_) {
    case Step::Connecting:
      // The window's steps: the connection and the walk, which ends in walkReachedFolder.
      // None is due when the window has put its step counter to rest without reaching the
      // folder: there is nothing left to do, and the job ends as done.
      if (!host_.runConnectionStep()) end(TransferResult::kOk);
      break;
    case Step::Done:
      stepTimer_.stop();
      end(TransferResult::kOk);
      break;
    case Step::Listing: {
      if (listingAsked_) return;  // the memory queries wait for their answers meanwhile
      listingAsked_ = true;
      // A delete asks for the memory figures again before the listing; an upload has put its
      // mark down with the move of its last step, and lists the folder alone. A listing job
      // asks for them where the window's own listing would.
      const bool withFigures =
          spec_.kind == JobKind::Delete || (spec_.kind == JobKind::List && host_.memoryFiguresWanted());
      const bool asked = host_.listPhoneFolder(withFigures);
      listingAsked_ = false;
      if (asked) advance();
      break;
    }
    case Step::UploadFirst:
      NahratObsah();
      break;
    case Step::UploadNext:
      DokoncitObsah();
      break;
    case Step::UploadAttributes:
      PoslatAtributy();
      break;
    case Step::Move:
      presunout();
      break;
    case Step::Delete:
      MOSmazat();
      break;
    case Step::Download:
      StahnoutSoubor();
      break;
    case Step::NewFolder:
      NovyFolder();
      break;
    case Step::RemoveTemporary:
      removeTemporaryObject();
      break;
    case Step::RefusedEnd:
      end(TransferResult::kRefused);
      break;
  }
}

void TransferJob::stepSoon() {
  if (stepQueued_ || !stepTimer_.isActive()) return;
  stepQueued_ = true;
  QTimer::singleShot(0, this, guarded([this] {
                       if (stepQueued_ && stepTimer_.isActive()) tick();
                     }));
}

void TransferJob::takeAnswer(int count) {
  if (count == 0) return;
  if (cancelling()) {
    takeCancelAnswer(count);
    return;
  }
  expiriesInARow_ = 0;
  watchdog_.stop();
  if (receivingFile_) {
    takeDownloadAnswer(count);
    return;
  }
  const bool answered = host_.takeAnswer(count);
  if (ended_ || !line_.isOpen()) return;  // the failure path ran and the job is over
  watchdog_.stop();
  if (!answered || host_.listingUnderWay()) {
    watchdog_.start();  // with the interval last set
  } else {
    host_.setLineReady(true);
    stepSoon();
  }
}

void TransferJob::sendJobRequest(const QByteArray& packet, int watchdogMs) {
  refuseOverPhoneLimit(packet);
  host_.setLineReady(false);
  awaitingJobAnswer_ = true;
  line_.send(packet, watchdogMs);
}

void TransferJob::refuseOverPhoneLimit(const QByteArray& packet) const {
  if (phoneMaxPacket_ && packet.size() > *phoneMaxPacket_)
    throw Chyba(obex::packetTooLargeText(packet.size(), *phoneMaxPacket_));
}

void TransferJob::takeJobAnswer(QByteArrayView answer) {
  // The connect's answer says how long the job's packets may be.
  if (step_ == Step::Connecting)
    if (const std::optional<int> max = obex::connectAnswerMaxPacket(answer)) phoneMaxPacket_ = *max;
  if (!awaitingJobAnswer_) return;  // the walk's and the listing's answers are not the job's
  awaitingJobAnswer_ = false;
  const bool lastPacket = std::exchange(lastPacketOut_, false);
  const std::optional<quint8> code = responseCode(answer);
  if (isRefusal(code)) {
    // The step timer goes on from the freed line.
    step_ = stepAfterRefusal();
    return;
  }
  if (oldFileDeleted_) oldFileGone_ = true;
  // A final success to the last packet: the phone holds the file, and the attributes go at once.
  if (lastPacket) pauseDue_ = code != kSuccessCode;
}

void TransferJob::watchdogExpired() {
  if (cancelling()) {
    cancelWaitOver();
    return;
  }
  if (std::exchange(pausing_, false)) {
    // The job's own pause, not a request's: nothing was missed.
    watchdog_.stop();
    host_.setLineReady(true);
    stepSoon();
    return;
  }
  if (spec_.kind == JobKind::Download) {
    const int waiting = line_.waiting();
    if (waiting > 0) {
      watchdog_.stop();
      takeAnswer(waiting);
    }
    return;  // a download's wait is not counted and goes on
  }
  if (line_.answerUnderWay()) {
    // The phone has begun to answer: its answer ends whole or cut short, not by this timer.
    watchdog_.stop();
    return;
  }
  ++expiriesInARow_;
  answerMissed_ = true;
  lastPacketOut_ = false;  // its wait was the pause: the attributes follow at once
  watchdog_.setInterval(kWatchdogAfterExpiryMs);
  host_.setLineReady(true);
  takeAnswer(line_.waiting());
  watchdog_.stop();
  stepSoon();
}

void TransferJob::end(int result) {
  if (ended_) return;  // the first end is the job's result
  ended_ = true;
  result_ = pcWriteResult_.value_or(result);
  stepTimer_.stop();
  watchdog_.stop();
  uploadFile_.close();
  downloadFile_.reset();  // an unfinished download's temporary file goes with its data
  receivingFile_ = false;
  line_.close();
  host_.jobEnded();
  emit finished(result);
}

void TransferJob::fail(const QString& message) { emit failed(message); }

void TransferJob::showProgress(qint64 position) { emit progress(position, std::max(uploadSize_, downloadSize_)); }

QString TransferJob::phoneFolderLabel() const { return phonePathLabel(spec_.phonePath); }

QString TransferJob::targetPath() const {
  const QString folder = phoneFolderLabel();
  if (spec_.kind == JobKind::Upload) return folder + spec_.name;
  if (spec_.kind == JobKind::Rename) return folder + spec_.newName;
  return folder;
}

void TransferJob::enterStepForTesting(Step step, bool fileRequestOut) {
  step_ = step;
  host_.setLineReady(false);
  receivingFile_ = fileRequestOut;
}
