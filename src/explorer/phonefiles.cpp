// Delete, rename and new folder on the phone pane: each hands its work to a transfer job. A
// folder the phone will not delete because it holds something is deleted with its contents,
// level by level, after a question that says so.
#include <QScopeGuard>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/paths.h"
#include "obex/Unit6.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

// After a phone command the phone pane stays the one the keys act on, while there is a phone.
auto phonePaneStaysActive(TForm3& form) {
  return qScopeGuard([&form] {
    if (form.connectedForFileWork()) form.activatePhonePane();
  });
}

}  // namespace

void TForm3::deletePhoneRows() {
  if (refusePhoneCommandOffline()) return;
  const auto stayActive = phonePaneStaysActive(*this);
  if (state.phonePath.isEmpty() || ListMO->currentRowIndex() < 0) {
    RefreshPCPaneLayout();
    return;
  }
  if (platform::prompts().question(line(kLineAskDeletePhone)) != platform::Answer::Yes) {
    RefreshPCPaneLayout();
    return;
  }
  try {
    QStringList foldersWithContents;
    const qsizetype selected = ListMO->selectedItems().size();
    for (qsizetype i = 0; i < selected; ++i) {
      const int current = ListMO->currentRowIndex();
      if (state.phonePath.isEmpty() || current < 0) {
        RefreshPCPaneLayout();
        return;
      }
      const PaneRow row = ListMO->rowAt(current);
      state.phoneDeleteName = row.name();
      if (const auto refusal = unsendableNameText(state.phoneDeleteName, obex::kMaxDeleteName)) throw Chyba(*refusal);
      // While other rows stay selected the job leaves the pane's rows as they are; the job
      // for the last one lists the folder again.
      try {
        DeleteOnPhone();
      } catch (const PhoneRefusal&) {
        // A phone refuses to delete a folder that is not empty: it is asked about below.
        if (!row.isFolder()) throw;
        foldersWithContents << row.name();
      }
      ListMO->deselect(current);
    }
    deleteRefusedPhoneFolders(foldersWithContents);
  } catch (const Chyba& error) {
    platform::prompts().message(error.text(), platform::Icon::Error);
    if (connectedForFileWork()) startNavigation();
  }
}

void TForm3::deleteRefusedPhoneFolders(const QStringList& folders) {
  if (folders.isEmpty()) return;
  const qsizetype depth = state.phonePath.size();
  // Whatever happens below, the pane ends in the folder the command started in, listed anew.
  const auto backToStart = qScopeGuard([this, depth] {
    if (!connectedForFileWork()) return;
    cutPhonePath(depth);
    state.listingPending = 1;
    startNavigation();
    waitForPhoneListing();
  });
  for (const QString& name : folders) {
    if (platform::prompts().question(name + line(kLineAskDeleteFolderContents)) != platform::Answer::Yes) continue;
    if (!deletePhoneFolderTree(name)) return;
  }
}

bool TForm3::deletePhoneFolderTree(const QString& name) {
  const qsizetype depth = state.phonePath.size();
  state.listingPending = 1;
  EnterPhoneFolder(name);  // the walk from the root, as every folder of the pane is entered
  const bool entered = waitForPhoneListing() && state.phonePath.size() == depth + 1 && state.phonePath.last() == name;
  if (!entered) return false;  // nothing is deleted in a folder that was not listed
  QStringList captions;
  for (const PaneRow& row : ListMO->rows()) captions << row.caption;
  for (const QString& caption : captions) {
    const PaneRow row{caption, {}};
    if (row.isParent()) continue;
    if (row.isFolder() ? !deletePhoneFolderTree(row.name()) : !deletePhoneObject(caption)) return false;
  }
  cutPhonePath(depth);
  return deletePhoneObject(name);
}

bool TForm3::deletePhoneObject(const QString& name) {
  const int result = runPhoneDelete(name);
  if (result == TransferResult::kRefused)
    throw PhoneRefusal(phonePathLabel(state.phonePath) + name + line(kLinePhoneRefusedDelete));
  return result == TransferResult::kOk;
}

void TForm3::renamePhoneRow() {
  if (refusePhoneCommandOffline()) return;
  const auto stayActive = phonePaneStaysActive(*this);
  if (ListMO->selectedItems().size() != 1) return;
  const PaneRow row = ListMO->rowAt(ListMO->currentRowIndex());
  if (row.isParent()) return;
  const std::optional<QString> answer =
      platform::prompts().inputBox(platform::kAppTitle, line(kLineNewNameFor) + row.caption + QStringLiteral(": "), {});
  if (answer && !answer->isEmpty()) {
    state.renameOldName = row.name();
    state.renameNewName = *answer;
    RenameOnPhone();
  }
  RefreshPCPaneLayout();
}

void TForm3::newPhoneFolder() {
  if (refusePhoneCommandOffline()) return;
  const auto stayActive = phonePaneStaysActive(*this);
  const std::optional<QString> answer = platform::prompts().inputBox(platform::kAppTitle, line(kLineNewFolderName), {});
  state.newFolderName = answer.value_or(QString());
  const qsizetype depth = state.phonePath.size();
  // The pane enters the new folder as its packet goes out. A job that did not end well (the
  // phone silent, the dialog closed) may have left no such folder: the pane stays where it
  // was, which is where the next walk finds the phone in any case.
  if (CreatePhoneFolder(state.newFolderName) != TransferResult::kOk) cutPhonePath(depth);
}
