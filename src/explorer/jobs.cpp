// The job starters: each hands the line to one transfer dialog (upload, download, delete,
// rename, new folder), takes it back afterwards and turns the dialog's result into success
// or an error.
#include <QFile>
#include <QLabel>
#include <QScopeGuard>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/names.h"
#include "core/paths.h"
#include "link/steps.h"
#include "obex/Unit6.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

int TForm3::runTransferJob() {
  port->close();
  auto* dialog = new TForm6(*this);  // it reads the job from the shared state as it is made
  state.transferDialog = dialog;
  const int result = dialog->portOpened() ? dialog->exec() : TransferResult::kCancel;
  const bool linkFailed = dialog->linkFailed;
  delete dialog;
  state.transferDialog = nullptr;
  reopenMainPort(linkFailed);
  return result;
}

// The failure path has left the window not connected: the port stays closed then.
void TForm3::reopenMainPort(bool linkFailed) {
  if (linkFailed) return;
  try {
    port->open();
  } catch (const platform::EComPort& error) {
    VyvolejVyjimku(QString::fromLocal8Bit(error.what()));
  }
}

qint64 TForm3::PCFileSize(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    throw Chyba(line(kLineCannotOpenFile) + withTrailingSeparator(pcPane->currentPCPath()) + state.uploadName);
  }
  return file.size();
}

void TForm3::NahratSoubor() {
  if (!port->isOpen()) return;
  const qint64 size = PCFileSize(pcPane->currentPCPath() + state.uploadName);
  if (phonePane->phoneFreeBytes() - size < 0) throw Chyba(line(kLineNotEnoughSpace));
  if (state.phoneReady == 0) return;  // the link is busy: this file is skipped
  state.phoneReady = 0;
  Timer->stop();
  state.commandStep = MainStep::kToAtMode;
  const QString name = state.uploadName;
  const int result = runTransferJob();
  state.uploadJob = 0;
  if (pcPane->listPC()->selectedItems().isEmpty()) pcPane->listPC()->setFocus();
  state.uploadName.clear();
  if (result == TransferResult::kOk) return;
  if (result == TransferResult::kPathLong) {
    startExchange(MainStep::kToAtMode);
    throw Chyba(line(kLinePhonePathTooLong));
  }
  if (result == TransferResult::kRefused) throw Chyba(name + line(kLinePhoneRefusedUpload));
  throw Chyba(line(kLineTransferUnfinished));
}

int TForm3::runPhoneDelete(const QString& name) {
  state.phoneDeleteName = name;
  state.deleteJob = 1;
  state.commandStep = MainStep::kToAtMode;
  const int result = runTransferJob();
  state.deleteJob = 0;
  return result;
}

void TForm3::DeleteOnPhone() {
  const QString name = state.phoneDeleteName;
  Timer->stop();
  const int current = phonePane->ListMO()->currentRowIndex();
  if (current < 0 || phonePane->ListMO()->rowAt(current).isParent()) return;
  if (phonePane->phonePath().isEmpty()) return;
  if (runPhoneDelete(name) == TransferResult::kRefused) throw PhoneRefusal(name + line(kLinePhoneRefusedDelete));
  if (phonePane->ListMO()->selectedItems().size() != 1) return;
  // A folder row's caption is its name in brackets: the row is compared by its name.
  for (const PaneRow& row : phonePane->ListMO()->rows()) {
    if (row.isParent() || row.name() != name) continue;
    state.askOverwrite = 1;
    state.skipAllExisting = 0;
    throw Chyba(name + line(kLineCannotDelete));
  }
}

int TForm3::CreatePhoneFolder(const QString& folderName) {
  const QString name = folderName;  // callers may pass newFolderName, which the job empties
  if (name.isEmpty()) return TransferResult::kOk;
  const qsizetype depth = phonePane->phonePath().size();
  state.newFolderName = name;
  state.newFolderJob = 1;
  state.commandStep = MainStep::kToAtMode;
  const int result = runTransferJob();
  RefreshPCPaneLayout();
  state.newFolderName.clear();
  state.newFolderJob = 0;
  if (result == TransferResult::kRefused) {
    // The pane followed the packet into the folder; the phone stayed where it was.
    cutPhonePath(depth);
    throw PhoneRefusal(name + line(kLinePhoneRefusedNewFolder));
  }
  return result;
}

void TForm3::RenameOnPhone() {
  state.renameJob = 1;
  state.commandStep = MainStep::kToAtMode;
  const int result = runTransferJob();
  state.renameJob = 0;
  if (result == TransferResult::kPathLong) throw Chyba(line(kLinePhonePathTooLong));
  if (result == TransferResult::kRefused) throw Chyba(state.renameOldName + line(kLinePhoneRefusedRename));
}

void TForm3::DownloadFile(const QString& name) {
  // A name from the phone becomes a PC file name only when it names nothing but that file.
  if (!isPlainName(name)) throw Chyba(line(kLineCannotOpenFile) + name);
  // Refused before the line is handed over: the request could not carry the name.
  if (const auto refusal = unsendableNameText(name, obex::kMaxGetFileName)) throw Chyba(*refusal);
  state.downloadName = name;
  state.downloadJob = 1;
  state.commandStep = MainStep::kToAtMode;
  const int result = runTransferJob();
  state.downloadJob = 0;
  state.phoneReady = 1;
  if (result == TransferResult::kOk) return;
  if (result == TransferResult::kOverrun) throw Chyba(line(kLineDownloadOverrun) + name);
  throw Chyba(line(result == TransferResult::kTooMuch ? kLineNotEnoughSpace : kLineTransferUnfinished));
}

void TForm3::downloadSelectedPhoneRow() {
  const int current = phonePane->ListMO()->currentRowIndex();
  if (current >= 0 && !phonePane->ListMO()->rowAt(current).isFolder())
    DownloadFile(phonePane->ListMO()->rowAt(current).caption);
}
