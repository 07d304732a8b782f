// The one-packet jobs: deleting an item of the phone folder and creating (and entering) a
// folder.
#include "jobs/transferjob.h"
#include "obex/packets.h"

void TransferJob::MOSmazat() {
  jobStep("MOSmazat", [&] {
    if (!spec_.name.isEmpty()) {
      const QByteArray packet = obex::DeletePacket(spec_.name);
      sendJobRequest(packet);
      emit progress(1, 1);
    }
    advance();
    if (step_ == Step::Done) {
      // The starter deletes the other selected rows one job each; only the last lists again.
      if (host_.lineReady()) end(TransferResult::kOk);
      return;
    }
    host_.setLineReady(false);
  });
}

void TransferJob::NovyFolder() {
  if (!host_.lineReady()) return;
  jobStep("NovyFolder", [&] {
    host_.setLineReady(false);
    const QByteArray packet = obex::CreateFolderPacket(spec_.name);
    emit progress(1, 1);
    sendJobRequest(packet);
    advance();
    // The packet creates the folder and enters it: the path follows the phone.
    host_.enteredNewFolder(spec_.name);
  });
}
