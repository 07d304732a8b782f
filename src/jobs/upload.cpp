// The upload steps of a transfer job: the first packet under a temporary name, the further
// packets of 4096 data bytes, the attributes, the delete of the file it replaces and the move
// to the file's own name, which also renames an item for the rename job. The old file is
// deleted only once the new one is whole on the phone, so that an upload that fails or is
// cancelled leaves it as it was.
#include <QDateTime>
#include <QFileInfo>

#include "jobs/transferjob.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

constexpr qint64 kBlockBytes = 4096;  // the data one packet carries
// The phone takes its time over the first packet of a file and over storing the last one.
constexpr int kPutStartWatchdogMs = 3500;
constexpr int kPauseAfterLastPacketMs = 3500;
constexpr int kPutChunkWatchdogMs = 700;
constexpr int kAttributesWatchdogMs = 2500;
constexpr int kMoveOfSingleFileWatchdogMs = 15000;

const QString kTempSuffix = QStringLiteral(".tmp");

// The name of the temporary object without its leading "~" (the packets add it).
QString tempName(const QString& uploadName) { return uploadName + kTempSuffix; }

}  // namespace

bool TransferJob::targetPathTooLong() {
  if (targetPath().size() <= kMaxTargetPath) return false;
  end(TransferResult::kPathLong);
  return true;
}

bool TransferJob::readBlock(QByteArray& block) {
  block = uploadFile_.read(kBlockBytes);
  if (uploadFile_.error() != QFileDevice::NoError) return false;
  uploadAtEnd_ = uploadFile_.atEnd();
  return true;
}

void TransferJob::NahratObsah() {
  if (targetPathTooLong()) return;
  const QString path = spec_.pcFolder + spec_.name;
  jobStep("NahratObsah", [&] {
    QByteArray block;
    uploadFile_.setFileName(path);
    if (!uploadFile_.open(QIODevice::ReadOnly) || !readBlock(block)) {
      uploadFile_.close();
      platform::prompts().message(host_.text(JobHost::Text::CannotOpenFile) + path, platform::Icon::Error);
      end(TransferResult::kCancel);
      return;
    }
    uploadSize_ = uploadFile_.size();
    sentBytes_ = block.size();
    const QByteArray packet = obex::PutStartPacket(tempName(QFileInfo(path).fileName()), quint32(uploadSize_), block,
                                                   uploadAtEnd_, QDateTime::currentDateTime());
    uploading_ = true;
    sendJobRequest(packet, kPutStartWatchdogMs);
    showProgress(sentBytes_);
    if (uploadAtEnd_) uploadFile_.close();
    advance();
  });
}

void TransferJob::DokoncitObsah() {
  jobStep("DokoncitObsah", [&] {
    if (uploadAtEnd_) {
      // Nothing is sent: the attributes follow when this pause has run out.
      uploadFile_.close();
      host_.setLineReady(false);
      watchdog_.setInterval(kPauseAfterLastPacketMs);
      watchdog_.start();
      advance();
      return;
    }
    if (expiriesInARow_ > kMostExpiriesInARow) {
      end(TransferResult::kTooMuch);
      return;
    }
    host_.setLineReady(false);
    QByteArray block;
    if (!readBlock(block)) throw Chyba(host_.text(JobHost::Text::CannotOpenFile) + uploadFile_.fileName());
    const QByteArray packet = obex::PutChunkPacket(block, uploadAtEnd_);
    sendJobRequest(packet, kPutChunkWatchdogMs);
    sentBytes_ += block.size();
    showProgress(sentBytes_);
  });
}

void TransferJob::PoslatAtributy() {
  emit sendingAttributes();
  if (!host_.lineReady()) {
    watchdog_.start();
    return;
  }
  jobStep("PoslatAtributy", [&] {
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
    line_.send(obex::DeletePacket(u'~' + tempName(spec_.name)), kAttributesWatchdogMs);
  });
}

void TransferJob::moveUploadedObject() {
  const QString temporary = u'~' + tempName(spec_.name);
  const QByteArray packet = obex::MovePacket(spec_.phonePath, temporary, spec_.name);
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
