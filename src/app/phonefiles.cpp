// Delete, rename and new folder on the phone pane: each hands its work to a transfer job. A
// folder the phone will not delete because it holds something is deleted with its contents,
// level by level, after a question that says so; a folder in it that the phone will not open
// stays, with the folders above it, and is named at the end.
#include <QScopeGuard>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/paths.h"
#include "explorer/Unit6.h"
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
  if (phonePane->phonePath().isEmpty() || phonePane->ListMO()->currentRowIndex() < 0) {
    RefreshPCPaneLayout();
    return;
  }
  if (platform::prompts().question(line(kLineAskDeletePhone)) != platform::Answer::Yes) {
    RefreshPCPaneLayout();
    return;
  }
  try {
    QStringList foldersWithContents;
    const qsizetype selected = phonePane->ListMO()->selectedItems().size();
    for (qsizetype i = 0; i < selected; ++i) {
      const int current = phonePane->ListMO()->currentRowIndex();
      if (phonePane->phonePath().isEmpty() || current < 0) {
        RefreshPCPaneLayout();
        return;
      }
      const PaneRow row = phonePane->ListMO()->rowAt(current);
      const QString deleteName = row.name();
      if (const auto refusal = unsendableNameText(deleteName, obex::kMaxDeleteName)) throw Chyba(*refusal);
      // While other rows stay selected the job leaves the pane's rows as they are; the job
      // for the last one lists the folder again.
      try {
        DeleteOnPhone(deleteName);
      } catch (const PhoneRefusal&) {
        // A phone refuses to delete a folder that is not empty: it is asked about below.
        if (!row.isFolder()) throw;
        foldersWithContents << row.name();
      }
      phonePane->ListMO()->deselect(current);
    }
    deleteRefusedPhoneFolders(foldersWithContents);
  } catch (const Chyba& error) {
    platform::prompts().message(error.text(), platform::Icon::Error);
    if (connectedForFileWork()) startNavigation();
  }
}

void TForm3::deleteRefusedPhoneFolders(const QStringList& folders) {
  if (folders.isEmpty()) return;
  const qsizetype depth = phonePane->phonePath().size();
  // Declared first so that the folders the phone would not open are named last, once the
  // pane is back.
  const RefusedFolderReport refusals(*this);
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
    if (deletePhoneFolderTree(name) == TreeDeleteEnd::Stopped) return;
  }
}

TForm3::TreeDeleteEnd TForm3::deletePhoneFolderTree(const QString& name) {
  const QStringList parent = phonePane->phonePath();
  const qsizetype refusedBefore = state.refusedFolders.size();
  state.listingPending = 1;
  EnterPhoneFolder(name);  // the walk from the root, as every folder of the pane is entered
  if (!waitForPhoneListing()) return TreeDeleteEnd::Stopped;
  // The phone would not open it: the walk has noted it and listed the parent, where the
  // phone stayed. It stays, and the delete goes on beside it.
  if (state.refusedFolders.size() > refusedBefore && phonePane->phonePath() == parent) return TreeDeleteEnd::Kept;
  const bool entered = phonePane->phonePath().size() == parent.size() + 1 && phonePane->phonePath().last() == name;
  if (!entered) return TreeDeleteEnd::Stopped;  // nothing is deleted in a folder that was not listed
  QStringList captions;
  for (const PaneRow& row : phonePane->ListMO()->rows()) captions << row.caption;
  bool keptInside = false;
  for (const QString& caption : captions) {
    const PaneRow row{caption, {}};
    if (row.isParent()) continue;
    if (!row.isFolder()) {
      if (!deletePhoneObject(caption)) return TreeDeleteEnd::Stopped;
      continue;
    }
    const TreeDeleteEnd end = deletePhoneFolderTree(row.name());
    if (end == TreeDeleteEnd::Stopped) return end;
    keptInside = keptInside || end == TreeDeleteEnd::Kept;
  }
  cutPhonePath(parent.size());
  // A folder that still holds something the phone would not open stays too.
  if (keptInside) return TreeDeleteEnd::Kept;
  return deletePhoneObject(name) ? TreeDeleteEnd::Deleted : TreeDeleteEnd::Stopped;
}

bool TForm3::deletePhoneObject(const QString& name) {
  const int result = runPhoneDelete(name);
  if (result == TransferResult::kRefused)
    throw PhoneRefusal(phonePathLabel(phonePane->phonePath()) + name + line(kLinePhoneRefusedDelete));
  return result == TransferResult::kOk;
}

void TForm3::renamePhoneRow() {
  if (refusePhoneCommandOffline()) return;
  const auto stayActive = phonePaneStaysActive(*this);
  if (phonePane->ListMO()->selectedItems().size() != 1) return;
  const PaneRow row = phonePane->ListMO()->rowAt(phonePane->ListMO()->currentRowIndex());
  if (row.isParent()) return;
  const std::optional<QString> answer =
      platform::prompts().inputBox(platform::kAppTitle, line(kLineNewNameFor) + row.caption + QStringLiteral(": "), {});
  if (answer && !answer->isEmpty()) {
    RenameOnPhone(row.name(), *answer);
  }
  RefreshPCPaneLayout();
}

void TForm3::newPhoneFolder() {
  if (refusePhoneCommandOffline()) return;
  const auto stayActive = phonePaneStaysActive(*this);
  const std::optional<QString> answer = platform::prompts().inputBox(platform::kAppTitle, line(kLineNewFolderName), {});
  const QString folderName = answer.value_or(QString());
  const qsizetype depth = phonePane->phonePath().size();
  // The pane enters the new folder as its packet goes out. A job that did not end well (the
  // phone silent, the dialog closed) may have left no such folder: the pane stays where it
  // was, which is where the next walk finds the phone in any case.
  if (CreatePhoneFolder(folderName) != TransferResult::kOk) cutPhonePath(depth);
}
