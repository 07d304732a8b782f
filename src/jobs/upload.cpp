// The upload steps of a transfer job: the first packet under a temporary name, the further
// packets as long as the phone takes them, the attributes, the delete of the file it replaces and the move
// to the file's own name, which also renames an item for the rename job. The old file is
// deleted only once the new one is whole on the phone, so that an upload that fails or is
// cancelled leaves it as it was.
#include <QDateTime>
#include <QFileInfo>
#include <utility>

#include "jobs/transferjob.h"
#include "obex/connection.h"
#include "obex/packets.h"

namespace {

// The phone takes its time over the first packet of a file and over storing the last one.
constexpr int kPutStartWatchdogMs = 3500;
constexpr int kPutChunkWatchdogMs = 700;
constexpr int kAttributesWatchdogMs = 2500;
constexpr int kMoveOfSingleFileWatchdogMs = 15000;

const QString kTempSuffix = QStringLiteral(".tmp");

// A packet with more than 4 KiB of data takes longer to cross the line: the phone gets as long
// again for each further 4 KiB as it gets for one further packet. The first packet's time
// covers the line time of a longer one too, until the packet's own time passes it.
int watchdogForPacket(qsizetype dataBytes) {
  const qint64 beyond = std::max<qint64>(0, dataBytes - obex::kAssumedBlockBytes);
  return kPutChunkWatchdogMs + int(kPutChunkWatchdogMs * beyond / obex::kAssumedBlockBytes);
}

// The name of the temporary object without its leading "~" (the packets add it).
QString tempName(const QString& uploadName) { return uploadName + kTempSuffix; }

}  // namespace

QString TransferJob::temporaryObjectName() const { return u'~' + tempName(spec_.name); }

bool TransferJob::targetPathTooLong() {
  if (targetPath().size() <= kMaxTargetPath) return false;
  end(TransferResult::kPathLong);
  return true;
}

int TransferJob::uploadRoom(bool firstPacket, const QString& temporaryName) const {
  if (!phoneMaxPacket_) return obex::kAssumedBlockBytes;
  return firstPacket ? obex::putStartDataRoom(temporaryName, *phoneMaxPacket_)
                     : obex::putChunkDataRoom(*phoneMaxPacket_);
}

bool TransferJob::readBlock(QByteArray& block, int room) {
  // The message names the packet that would carry a single data byte.
  if (room <= 0) throw Chyba(obex::packetTooLargeText(*phoneMaxPacket_ - room + 1, *phoneMaxPacket_));
  block = uploadFile_.read(room);
  if (uploadFile_.error() != QFileDevice::NoError) return false;
  uploadAtEnd_ = uploadFile_.atEnd();
  return true;
}

void TransferJob::NahratObsah() {
  if (targetPathTooLong()) return;
  const QString path = spec_.pcFolder + spec_.name;
  jobStep("NahratObsah", [&] {
    QByteArray block;
    const QString temporary = tempName(QFileInfo(path).fileName());
    uploadFile_.setFileName(path);
    if (!uploadFile_.open(QIODevice::ReadOnly) || !readBlock(block, uploadRoom(true, temporary))) {
      uploadFile_.close();
      afterword_ = Afterword{Afterword::Kind::Message, host_.text(JobHost::Text::CannotOpenFile) + path};
      end(TransferResult::kCancel);
      return;
    }
    uploadSize_ = uploadFile_.size();
    sentBytes_ = block.size();
    const QByteArray packet =
        obex::PutStartPacket(temporary, quint32(uploadSize_), block, uploadAtEnd_, QDateTime::currentDateTime());
    uploading_ = true;
    sendJobRequest(packet, std::max(kPutStartWatchdogMs, watchdogForPacket(block.size())));
    showProgress(sentBytes_);
    if (uploadAtEnd_) uploadFile_.close();
    advance();
  });
}

void TransferJob::DokoncitObsah() {
  jobStep("DokoncitObsah", [&] {
    if (expiriesInARow_ > kMostExpiriesInARow) {
      end(TransferResult::kTooMuch);
      return;
    }
    host_.setLineReady(false);
    QByteArray block;
    if (!readBlock(block, uploadRoom(false, {})))
      throw Chyba(host_.text(JobHost::Text::CannotOpenFile) + uploadFile_.fileName());
    const QByteArray packet = obex::PutChunkPacket(block, uploadAtEnd_);
    // The phone stores the file before it answers the last packet, and may take its time.
    const int waitMs = watchdogForPacket(block.size());
    sendJobRequest(packet, uploadAtEnd_ ? std::max(kLastPacketWaitMs, waitMs) : waitMs);
    sentBytes_ += block.size();
    showProgress(sentBytes_);
    if (!uploadAtEnd_) return;
    uploadFile_.close();
    lastPacketOut_ = true;
    advance();
  });
}

// The phone answered the last packet without saying that it holds the file: it is given the
// designed pause to store it, timed by the watchdog, before the attributes go.
void TransferJob::pauseBeforeAttributes() {
  pausing_ = true;
  host_.setLineReady(false);
  watchdog_.setInterval(kLastPacketWaitMs);
  watchdog_.start();
}

void TransferJob::PoslatAtributy() {
  if (!host_.lineReady()) {
    watchdog_.start();
    return;
  }
  if (std::exchange(pauseDue_, false)) {
    pauseBeforeAttributes();
    return;
  }
  emit sendingAttributes();
  jobStep("PoslatAtributy", [&] {
    pausing_ = false;  // an answer that came meanwhile has ended the pause
    host_.setLineReady(false);
    watchdog_.stop();
    const QByteArray packet = obex::AttributesPacket(tempName(spec_.name));
    sendJobRequest(packet);
    showProgress(uploadSize_);
    watchdog_.setInterval(kAttributesWatchdogMs);
    watchdog_.start();
    advance();
  });
}

void TransferJob::presunout() {
  if (targetPathTooLong()) return;
  if (!host_.lineReady()) {
    watchdog_.start();
    return;
  }
  jobStep("presunout", [&] {
    host_.setLineReady(false);
    watchdog_.stop();
    if (spec_.kind == JobKind::Upload && spec_.replacing && !oldFileDeleted_)
      deleteReplacedFile();
    else if (spec_.kind == JobKind::Upload)
      moveUploadedObject();
    else
      renameObject();
  });
}

// The new file is whole under its temporary name: now the old one may go. The move follows
// on the delete's answer, at this same step.
void TransferJob::deleteReplacedFile() {
  oldFileDeleted_ = true;
  sendJobRequest(obex::DeletePacket(spec_.name), kAttributesWatchdogMs);
}

void TransferJob::removeTemporaryObject() {
  jobStep("removeTemporaryObject", [&] {
    uploading_ = false;
    advance();
    // Its answer is not examined: a temporary object the phone never stored is missing.
    host_.setLineReady(false);
    const QByteArray packet = obex::DeletePacket(temporaryObjectName());
    refuseOverPhoneLimit(packet);
    line_.send(packet, kAttributesWatchdogMs);
  });
}

void TransferJob::moveUploadedObject() {
  const QByteArray packet = obex::MovePacket(spec_.phonePath, temporaryObjectName(), spec_.name);
  sendJobRequest(packet);
  stepTimer_.start();
  advance();
  if (step_ != Step::Listing) return;
  watchdog_.setInterval(kMoveOfSingleFileWatchdogMs);
  watchdog_.start();
}

void TransferJob::renameObject() {
  const QByteArray packet = obex::MovePacket(spec_.phonePath, spec_.name, spec_.newName);
  sendJobRequest(packet);
  advance();
}
