// The download step of a transfer job and its answers: the file's size from the first
// answer, each further part asked for and written as it comes, and the file put in place
// once it is complete.
#include <QSaveFile>

#include "core/paths.h"
#include "jobs/transferjob.h"
#include "obex/listing.h"
#include "obex/packets.h"
#include "obex/protocol.h"
#include "platform/Volumes.h"

namespace {

// The phone's refusal of a file request: a bare answer without headers.
constexpr int kRefusalLength = 8;
using obex::kResponseContinue;
using obex::kResponseSuccess;
// Between the answers of a download the watchdog only looks for bytes left waiting.
constexpr int kDownloadPollMs = 10;

}  // namespace

void TransferJob::StahnoutSoubor() {
  if (!host_.lineReady()) return;
  stepTimer_.stop();
  jobStep("StahnoutSoubor", [&] {
    const QByteArray packet = obex::GetFilePacket(spec_.name);
    refuseOverPhoneLimit(packet);
    host_.setLineReady(false);
    awaitingFileHeader_ = true;
    // No watchdog: a phone that never answers is waited for until the user closes the dialog.
    line_.send(packet, 0);
    receivingFile_ = true;
  });
}

// Each call gets one whole answer: the line's framing has gathered it, however the phone or
// the line cut it. Its data are taken from its Body or End-of-Body header and go straight to
// the temporary file, so the program holds one answer at a time whatever the file's size.
void TransferJob::takeDownloadAnswer(int count) {
  watchdog_.setInterval(kDownloadPollMs);
  const QByteArray answer = line_.take(count);
  if (awaitingFileHeader_ && !takeFileHeader(answer)) return;

  const std::optional<obex::ResponseParts> parts = obex::readResponse(answer);
  const bool carriesData =
      parts && parts->hasBody && (parts->code == kResponseContinue || parts->code == kResponseSuccess);
  if (!carriesData) {
    end(TransferResult::kCancel);  // the phone has broken off: nothing is written
    return;
  }
  if (receivedBytes_ + parts->body.size() > downloadSize_) {
    // More than the phone announced: it is not the file it said, and no more is asked for.
    end(TransferResult::kOverrun);
    return;
  }
  const bool phoneHasMore = parts->code == kResponseContinue;
  if (!writeDownloadData(parts->body, phoneHasMore)) return;
  receivedBytes_ += parts->body.size();
  showProgress(receivedBytes_);
  if (receivedBytes_ == downloadSize_) {
    finishDownloadedFile(phoneHasMore);
  } else if (parts->code == kResponseSuccess) {
    end(TransferResult::kCancel);  // the phone's last answer came before the file's end
  } else {
    line_.send(obex::ContinueGetPacket(), 0);
    watchdog_.start();
  }
}

// The first answer: the refusal, or the file's size. False when the answer ends there.
bool TransferJob::takeFileHeader(const QByteArray& answer) {
  if (answer.size() == kRefusalLength) {
    // Whether to go on is the starter's question, once the job has ended; its No cancels.
    afterword_ = Afterword{Afterword::Kind::Question,
                           phoneFolderLabel() + spec_.name + host_.text(JobHost::Text::CannotDownload)};
    end(TransferResult::kOk);
    return false;
  }
  const std::optional<obex::ResponseParts> parts = obex::readResponse(answer);
  if (!parts || !parts->length) {
    end(TransferResult::kCancel);  // no size: nothing can be written
    return false;
  }
  downloadSize_ = *parts->length;
  if (spec_.pcFreeBytes - downloadSize_ < 0) {
    end(TransferResult::kTooMuch);
    return false;
  }
  if (!openDownloadTarget(parts->code == kResponseContinue)) return false;
  receivedBytes_ = 0;
  showProgress(0);
  awaitingFileHeader_ = false;
  return true;
}

// The file goes to a temporary file beside its target, which replaces the target only once
// every byte is written and flushed: a failed or cancelled download leaves the PC file as it
// was.
bool TransferJob::openDownloadTarget(bool phoneHasMore) {
  downloadFile_ = std::make_unique<QSaveFile>(withTrailingSeparator(spec_.pcFolder) + spec_.name);
  if (downloadFile_->open(QIODevice::WriteOnly)) return true;
  failDownloadWrite(phoneHasMore);
  return false;
}

bool TransferJob::writeDownloadData(const QByteArray& bytes, bool phoneHasMore) {
  if (downloadFile_->write(bytes) == bytes.size()) return true;
  failDownloadWrite(phoneHasMore);
  return false;
}

void TransferJob::finishDownloadedFile(bool phoneHasMore) {
  // The flush is asked for on its own: a commit whose last flush meets a full disk still puts
  // the short file in place of the old one.
  if (!downloadFile_->flush() || !downloadFile_->commit()) {
    failDownloadWrite(phoneHasMore);
    return;
  }
  downloadFile_.reset();
  host_.setLineReady(true);
  advance();
  stepTimer_.start();
  stepSoon();
}

void TransferJob::failDownloadWrite(bool phoneHasMore) {
  // Asked while the temporary file still holds what it took.
  const bool diskFull = platform::writeFailedOnFullDisk(spec_.pcFolder);
  downloadFile_.reset();  // the temporary file goes; the PC file stays as it was
  pcWriteResult_ = diskFull ? TransferResult::kPcDiskFull : TransferResult::kPcUnwritable;
  if (!phoneHasMore) {
    end(*pcWriteResult_);
    return;
  }
  // The phone waits for the next request of its GET: it hears the ABORT, whose answer ends the job.
  receivingFile_ = false;
  abortTransfer();
}
