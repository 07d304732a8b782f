// The download step of the transfer dialog and its answers: the file's size from the first
// answer, each further part asked for and written as it comes, and the file put in place
// once it is complete.
#include <QDir>
#include <QSaveFile>

#include "app/ComPort.h"
#include "core/paths.h"
#include "link/channel.h"
#include "link/steps.h"
#include "obex/Unit6.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "obex/protocol.h"
#include "platform/Prompts.h"

namespace {

// The phone's refusal of a file request: a bare answer without headers.
constexpr int kRefusalLength = 8;
using obex::kResponseContinue;
using obex::kResponseSuccess;
// Between the answers of a download the watchdog only looks for bytes left waiting.
constexpr int kDownloadPollMs = 10;

}  // namespace

void TForm6::StahnoutSoubor() {
  SharedState& s = form_.state;
  if (s.phoneReady == 0) return;
  Timer1->stop();
  jobStep("StahnoutSoubor", [&] {
    const QByteArray packet = obex::GetFilePacket(s.downloadName);
    s.phoneReady = 0;
    s.awaitingFileHeader = true;
    // No watchdog: a phone that never answers is waited for until the user closes the dialog.
    form_.lineInUse().port->writeBytes(packet);
    s.downloadJob = 1;
  });
}

// Each call gets one whole answer: the line's framing has gathered it, however the phone or
// the line cut it. Its data are taken from its Body or End-of-Body header and go straight to
// the temporary file, so the program holds one answer at a time whatever the file's size.
void TForm6::takeDownloadAnswer(int count) {
  SharedState& s = form_.state;
  TimerOK->setInterval(kDownloadPollMs);
  const QByteArray answer = ComPort1->readText(count);
  if (s.awaitingFileHeader && !takeFileHeader(answer)) return;

  const std::optional<obex::ResponseParts> parts = obex::readResponse(answer);
  const bool carriesData =
      parts && parts->hasBody && (parts->code == kResponseContinue || parts->code == kResponseSuccess);
  if (!carriesData) {
    endRun(TransferResult::kCancel);  // the phone has broken off: nothing is written
    return;
  }
  if (receivedBytes_ + parts->body.size() > downloadSize_) {
    // More than the phone announced: it is not the file it said, and no more is asked for.
    endRun(TransferResult::kOverrun);
    return;
  }
  if (!writeDownloadData(parts->body)) return;
  receivedBytes_ += parts->body.size();
  showProgress(receivedBytes_);
  if (receivedBytes_ == downloadSize_) {
    finishDownloadedFile();
  } else if (parts->code == kResponseSuccess) {
    endRun(TransferResult::kCancel);  // the phone's last answer came before the file's end
  } else {
    ComPort1->writeBytes(obex::ContinueGetPacket());
    TimerOK->start();
  }
}

// The first answer: the refusal, or the file's size. False when the answer ends there.
bool TForm6::takeFileHeader(const QByteArray& answer) {
  SharedState& s = form_.state;
  const QString folders = phonePathLabel(form_.phonePane->phonePath());
  if (answer.size() == kRefusalLength) {
    const platform::Answer go =
        platform::prompts().question(folders + s.downloadName + form_.line(kLineCannotDownload));
    endRun(go == platform::Answer::Yes ? TransferResult::kOk : TransferResult::kCancel);
    return false;
  }
  const std::optional<obex::ResponseParts> parts = obex::readResponse(answer);
  if (!parts || !parts->length) {
    endRun(TransferResult::kCancel);  // no size: nothing can be written
    return false;
  }
  downloadSize_ = *parts->length;
  if (form_.pcPane->pcDriveFreeBytes() - downloadSize_ < 0) {
    endRun(TransferResult::kTooMuch);
    return false;
  }
  if (!openDownloadTarget()) return false;
  receivedBytes_ = 0;
  showProgress(0);
  s.awaitingFileHeader = false;
  return true;
}

// The file goes to a temporary file beside its target, which replaces the target only once
// every byte is written and flushed: a failed or cancelled download leaves the PC file as it
// was.
bool TForm6::openDownloadTarget() {
  const SharedState& s = form_.state;
  downloadFile_ = std::make_unique<QSaveFile>(withTrailingSeparator(form_.pcPane->currentPCPath()) + s.downloadName);
  if (downloadFile_->open(QIODevice::WriteOnly)) return true;
  failDownloadWrite();
  return false;
}

bool TForm6::writeDownloadData(const QByteArray& bytes) {
  if (downloadFile_->write(bytes) == bytes.size()) return true;
  failDownloadWrite();
  return false;
}

void TForm6::finishDownloadedFile() {
  SharedState& s = form_.state;
  const bool written = downloadFile_->commit();
  downloadFile_.reset();
  if (!written) {
    failDownloadWrite();
    return;
  }
  s.phoneReady = 1;
  s.commandStep = DialogStep::kDone;
  Timer1->start();
  stepSoon();
}

void TForm6::failDownloadWrite() {
  const SharedState& s = form_.state;
  downloadFile_.reset();  // the temporary file goes; the PC file stays as it was
  form_.VyvolejVyjimku(form_.line(kLineCannotOpenFile) + form_.pcPane->currentPCPath() + s.downloadName);
}
