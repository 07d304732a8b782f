// The download step of the transfer dialog and its answers: the file's size from the first
// answer, each further part asked for, and the whole file written once it is complete.
#include <QDir>
#include <QSaveFile>

#include "app/ComPort.h"
#include "core/paths.h"
#include "link/channel.h"
#include "link/steps.h"
#include "obex/Unit6.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

// The phone's refusal of a file request: a bare answer without headers.
constexpr int kRefusalLength = 8;
constexpr quint8 kResponseSuccess = 0xA0;
constexpr quint8 kResponseContinue = 0x90;
// Between the answers of a download the watchdog only looks for bytes left waiting.
constexpr int kDownloadPollMs = 10;
// Memory for the file is reserved up to this; a larger file grows the buffer as it comes.
constexpr qint64 kMostReserved = 64ll * 1024 * 1024;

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
// the line cut it. Its data are taken from its Body or End-of-Body header.
void TForm6::takeDownloadAnswer(int count) {
  SharedState& s = form_.state;
  TimerOK->setInterval(kDownloadPollMs);
  const QByteArray answer = ComPort1->readText(count);
  if (s.awaitingFileHeader && !takeFileHeader(answer)) return;

  const std::optional<obex::ResponseParts> parts = obex::readResponse(answer);
  const bool carriesData = parts && parts->hasBody &&
                           (parts->code == kResponseContinue || parts->code == kResponseSuccess) &&
                           receivedBytes_ + parts->body.size() <= downloadSize_;
  if (!carriesData) {
    // An answer without file data, or with more than the file holds: the phone has broken
    // off, and nothing is written.
    endRun(TransferResult::kCancel);
    return;
  }
  s.downloadData += parts->body;
  receivedBytes_ += parts->body.size();
  showProgress(receivedBytes_);
  if (receivedBytes_ == downloadSize_) {
    writeDownloadedFile();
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
  const QString folders = phonePathLabel(s.phonePath);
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
  if (s.pcDriveFreeBytes - downloadSize_ < 0) {
    endRun(TransferResult::kTooMuch);
    return false;
  }
  s.downloadData.reserve(std::min(downloadSize_, kMostReserved));
  receivedBytes_ = 0;
  showProgress(0);
  s.awaitingFileHeader = false;
  return true;
}

// The file goes to a temporary file beside its target, which replaces the target only once
// every byte is written and flushed: a failed download leaves the PC file as it was.
void TForm6::writeDownloadedFile() {
  SharedState& s = form_.state;
  QSaveFile file(withTrailingSeparator(s.currentPCPath) + s.downloadName);
  const bool written =
      file.open(QIODevice::WriteOnly) && file.write(s.downloadData) == s.downloadData.size() && file.commit();
  s.downloadData.clear();
  s.downloadData.squeeze();
  if (!written) {
    form_.VyvolejVyjimku(form_.line(kLineCannotOpenFile) + s.currentPCPath + s.downloadName);
    return;
  }
  s.phoneReady = 1;
  s.commandStep = DialogStep::kDone;
  Timer1->start();
  stepSoon();
}
