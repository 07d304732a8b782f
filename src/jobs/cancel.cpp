// A cancelled transfer that the phone hears: the GET or PUT under way is broken off with an
// ABORT, so that the next command does not meet a phone still busy with it, and a broken-off
// upload takes its temporary object away.
#include <algorithm>

#include "jobs/transferjob.h"
#include "obex/packets.h"
#include "obex/protocol.h"

// A download from its file request on; an upload from its first packet until its move.
bool TransferJob::transferUnderWay() const {
  if (receivingFile_) return true;
  if (spec_.kind != JobKind::Upload || !uploading_) return false;
  return step_ == Step::UploadNext || step_ == Step::UploadAttributes || step_ == Step::Move;
}

void TransferJob::abortTransfer() {
  // The phone answers in turn: the answer to a request still out comes before the ABORT's.
  owedAnswers_ = receivingFile_ || awaitingJobAnswer_ ? 1 : 0;
  receivingFile_ = false;
  awaitingJobAnswer_ = false;
  stepTimer_.stop();
  watchdog_.stop();
  cancelling_ = Cancelling::Aborting;
  host_.setLineReady(false);
  jobStep("abort", [&] { line_.send(obex::AbortPacket(), kCancelAnswerMs); });
}

void TransferJob::takeCancelAnswer(int count) {
  const QByteArray answer = line_.take(count);
  watchdog_.stop();
  // What the broken-off request was owed, or a part of a file: the ABORT's answer is bare.
  if (owedAnswers_ > 0 || answer.size() > obex::kBareAnswerLength) {
    owedAnswers_ = std::max(0, owedAnswers_ - 1);
    watchdog_.setInterval(kCancelAnswerMs);
    watchdog_.start();  // the phone is there: its answer to the ABORT gets its full time
    return;
  }
  // Once the replaced file's delete has gone out, the temporary object may be the only copy.
  if (cancelling_ == Cancelling::Aborting && uploading_ && !oldFileDeleted_) {
    cancelling_ = Cancelling::RemovingTemporary;
    uploading_ = false;
    jobStep("abort", [&] { line_.send(obex::DeletePacket(temporaryObjectName()), kCancelAnswerMs); });
    return;
  }
  end(TransferResult::kCancel);
}

// The phone has not answered in time: the job ends without waiting any longer.
void TransferJob::cancelWaitOver() {
  if (const int waiting = line_.waiting(); waiting > 0) {
    takeCancelAnswer(waiting);
    return;
  }
  end(TransferResult::kCancel);
}
