// The one-packet jobs of the transfer dialog: deleting an item of the phone folder and
// creating (and entering) a folder.
#include <QProgressBar>

#include "app/ComPort.h"
#include "link/steps.h"
#include "obex/Unit6.h"
#include "obex/packets.h"

void TForm6::MOSmazat(QString& name) {
  SharedState& s = form_.state;
  jobStep("MOSmazat", [&] {
    if (!name.isEmpty()) {
      ProgressBar1->setRange(0, 1);
      const QByteArray packet = obex::DeletePacket(name);
      name.clear();
      sendJobRequest(packet);
      ProgressBar1->setValue(1);
    }
    if (form_.phonePane->ListMO()->selectedItems().size() > 1) {
      // The starter deletes the other selected rows one a dialog; only the last lists again.
      if (s.phoneReady == 1)
        endRun(TransferResult::kOk);
      else
        s.commandStep = DialogStep::kDone;
      return;
    }
    s.phoneReady = 0;
    s.commandStep = DialogStep::kListing;
  });
}

void TForm6::NovyFolder() {
  SharedState& s = form_.state;
  if (s.phoneReady == 0) return;
  jobStep("NovyFolder", [&] {
    s.phoneReady = 0;
    const QByteArray packet = obex::CreateFolderPacket(s.newFolderName);
    ProgressBar1->setValue(ProgressBar1->maximum());
    sendJobRequest(packet);
    s.commandStep = DialogStep::kListing;
    // The packet creates the folder and enters it: the path follows the phone.
    form_.phonePane->enterCreatedFolder(s.newFolderName);
  });
}
