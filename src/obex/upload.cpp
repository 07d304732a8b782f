// The upload steps of the transfer dialog: the first packet under a temporary name, the
// further packets of 4096 data bytes, the attributes, the delete of the file it replaces and
// the move to the file's own name, which also renames an item for the rename job. The old
// file is deleted only once the new one is whole on the phone, so that an upload that fails
// or is cancelled leaves it as it was.
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>

#include "app/ComPort.h"
#include "link/channel.h"
#include "link/steps.h"
#include "obex/Unit6.h"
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
constexpr int kMostExpiriesInARow = 10;

const QString kTempSuffix = QStringLiteral(".tmp");

// The name of the temporary object without its leading "~" (the packets add it).
QString tempName(const QString& uploadName) { return uploadName + kTempSuffix; }

}  // namespace

bool TForm6::targetPathTooLong() {
  if (form_.state.phoneTargetPath.size() <= kMaxTargetPath) return false;
  endRun(TransferResult::kPathLong);
  return true;
}

bool TForm6::readBlock(QByteArray& block) {
  block = uploadFile_.read(kBlockBytes);
  if (uploadFile_.error() != QFileDevice::NoError) return false;
  uploadAtEnd_ = uploadFile_.atEnd();
  return true;
}

void TForm6::NahratObsah(const QString& path) {
  SharedState& s = form_.state;
  if (targetPathTooLong()) return;
  jobStep("NahratObsah", [&] {
    QByteArray block;
    uploadFile_.setFileName(path);
    if (!uploadFile_.open(QIODevice::ReadOnly) || !readBlock(block)) {
      uploadFile_.close();
      platform::prompts().message(form_.line(kLineCannotOpenFile) + path, platform::Icon::Error);
      endRun(TransferResult::kCancel);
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
    s.commandStep = uploadAtEnd_ ? DialogStep::kUploadAttributes : DialogStep::kUploadNext;
  });
}

void TForm6::DokoncitObsah() {
  SharedState& s = form_.state;
  jobStep("DokoncitObsah", [&] {
    if (uploadAtEnd_) {
      // Nothing is sent: the attributes follow when this pause has run out.
      uploadFile_.close();
      s.phoneReady = 0;
      TimerOK->setInterval(kPauseAfterLastPacketMs);
      TimerOK->start();
      s.commandStep = DialogStep::kUploadAttributes;
      return;
    }
    if (s.timeoutCount > kMostExpiriesInARow) {
      endRun(TransferResult::kTooMuch);
      return;
    }
    s.phoneReady = 0;
    QByteArray block;
    if (!readBlock(block)) throw Chyba(form_.line(kLineCannotOpenFile) + uploadFile_.fileName());
    const QByteArray packet = obex::PutChunkPacket(block, uploadAtEnd_);
    sendJobRequest(packet, kPutChunkWatchdogMs);
    sentBytes_ += block.size();
    showProgress(sentBytes_);
  });
}

void TForm6::PoslatAtributy() {
  SharedState& s = form_.state;
  setWindowTitle(form_.line(kLineSendingAttributes));
  if (s.phoneReady == 0) {
    TimerOK->start();
    return;
  }
  jobStep("PoslatAtributy", [&] {
    s.phoneReady = 0;
    TimerOK->stop();
    const QByteArray packet = obex::AttributesPacket(tempName(s.uploadName));
    sendJobRequest(packet);
    showProgress(uploadSize_);
    TimerOK->setInterval(kAttributesWatchdogMs);
    TimerOK->start();
    s.commandStep = DialogStep::kMove;
  });
}

void TForm6::presunout() {
  SharedState& s = form_.state;
  if (targetPathTooLong()) return;
  if (s.phoneReady == 0) {
    TimerOK->start();
    return;
  }
  jobStep("presunout", [&] {
    s.phoneReady = 0;
    TimerOK->stop();
    if (s.uploadJob && replacing_ && !oldFileDeleted_)
      deleteReplacedFile();
    else if (s.uploadJob)
      moveUploadedObject();
    else
      renameObject();
  });
}

// The new file is whole under its temporary name: now the old one may go. The move follows
// on the delete's answer, at this same step.
void TForm6::deleteReplacedFile() {
  oldFileDeleted_ = true;
  sendJobRequest(obex::DeletePacket(form_.state.uploadName), kAttributesWatchdogMs);
}

void TForm6::removeTemporaryObject() {
  SharedState& s = form_.state;
  jobStep("removeTemporaryObject", [&] {
    uploading_ = false;
    s.commandStep = DialogStep::kRefusedEnd;
    // Its answer is not examined: a temporary object the phone never stored is missing.
    s.phoneReady = 0;
    sendOnLine(form_.lineInUse(), obex::DeletePacket(u'~' + tempName(s.uploadName)), kAttributesWatchdogMs);
  });
}

void TForm6::moveUploadedObject() {
  SharedState& s = form_.state;
  const QString temporary = u'~' + tempName(s.uploadName);
  const QByteArray packet = obex::MovePacket(form_.phonePane->phonePath(), temporary, s.uploadName);
  s.uploadJob = 0;
  sendJobRequest(packet);
  // A folder's files and a selection of several are uploaded one a dialog: only the
  // upload of a single file shows the phone folder again.
  const int current = form_.pcPane->listPC()->currentRowIndex();
  const bool severalOrFolder = form_.pcPane->listPC()->selectedItems().size() > 1 ||
                               (current >= 0 && form_.pcPane->listPC()->rowAt(current).isFolder());
  Timer1->start();
  if (severalOrFolder) {
    s.commandStep = DialogStep::kDone;
    return;
  }
  s.commandStep = DialogStep::kListing;
  TimerOK->setInterval(kMoveOfSingleFileWatchdogMs);
  TimerOK->start();
}

void TForm6::renameObject() {
  SharedState& s = form_.state;
  const QByteArray packet = obex::MovePacket(form_.phonePane->phonePath(), s.renameOldName, s.renameNewName);
  sendJobRequest(packet);
  s.commandStep = DialogStep::kListing;
}
