// Delete, rename and new folder on the phone pane: each hands its work to a transfer job. A
// folder the phone will not delete because it holds something is deleted with its contents,
// level by level, after a question that says so; a folder in it that the phone will not open
// stays, with the folders above it, and is named at the end. The delete reaches as deep as a
// folder-tree copy, and a folder that lists itself stops it there, named at the end too.
#include <QScopeGuard>

#include <optional>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/paths.h"
#include "explorer/FolderCopyProgress.h"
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

// The end of a phone command: the phone pane stays active, and what the command threw is shown.
TForm3::CommandEnded phonePaneStaysActiveAtEnd(TForm3& form) {
  return [&form](std::exception_ptr error) {
    const auto stayActive = phonePaneStaysActive(form);
    TForm3::rethrowIfAny(error);
  };
}

// The delete of a tree met the reach of a folder-tree walk at `folder` (its path label).
struct TreeReachMet {
  QString folder;
};

}  // namespace

void TForm3::deletePhoneRows() {
  if (refusePhoneCommandOffline()) return;
  auto stayActive = phonePaneStaysActive(*this);
  // "[..]" is never deleted: among other selected rows it leaves the selection (Ctrl+A takes it too).
  for (const int index : phonePane->ListMO()->selectedRowIndexes())
    if (phonePane->ListMO()->rowAt(index).isParent()) phonePane->ListMO()->deselect(index);
  if (phonePane->phonePath().isEmpty() || phonePane->ListMO()->currentRowIndex() < 0) {
    RefreshPCPaneLayout();
    return;
  }
  if (platform::prompts().question(questionOnSelection(kLineAskDeletePhone, phonePane->ListMO())) !=
      platform::Answer::Yes) {
    RefreshPCPaneLayout();
    return;
  }
  stayActive.dismiss();
  runCommand(deleteSelectedPhoneRows(), phonePaneStaysActiveAtEnd(*this));
}

Task<void> TForm3::deleteSelectedPhoneRows() {
  std::optional<QString> failure;
  try {
    QStringList foldersWithContents;
    const qsizetype selected = phonePane->ListMO()->selectedItems().size();
    for (qsizetype i = 0; i < selected; ++i) {
      const int current = phonePane->ListMO()->currentRowIndex();
      if (phonePane->phonePath().isEmpty() || current < 0) {
        RefreshPCPaneLayout();
        co_return;
      }
      const PaneRow row = phonePane->ListMO()->rowAt(current);
      const QString deleteName = row.name();
      if (const auto refusal = unsendableNameText(deleteName, obex::kMaxDeleteName)) throw Chyba(*refusal);
      // While other rows stay selected the job leaves the pane's rows as they are; the job
      // for the last one lists the folder again.
      bool refused = false;
      try {
        co_await DeleteOnPhone(deleteName);
      } catch (const PhoneRefusal&) {
        // A phone refuses to delete a folder that is not empty: it is asked about below.
        if (!row.isFolder()) throw;
        refused = true;
      }
      if (refused) foldersWithContents << row.name();
      phonePane->ListMO()->deselect(current);
    }
    co_await deleteRefusedPhoneFolders(foldersWithContents);
  } catch (const Chyba& error) {
    failure = error.text();
  }
  if (!failure) co_return;
  platform::prompts().message(*failure, platform::Icon::Error);
  if (connectedForFileWork()) startNavigation();
}

Task<void> TForm3::deleteRefusedPhoneFolders(QStringList folders) {
  if (folders.isEmpty()) co_return;
  const qsizetype depth = phonePane->phonePath().size();
  std::optional<QString> reachMetAt;
  const QStringList cursorPlace = phonePane->ListMO()->captionsFromCursor();
  std::exception_ptr error;
  {
    // Made with the first yes, so that no progress window stands behind the first question;
    // its end names the folders the phone would not open, once the pane is back.
    std::optional<PhoneTreeCopy> walk;
    try {
      for (const QString& name : folders) {
        if (platform::prompts().question(name + line(kLineAskDeleteFolderContents)) != platform::Answer::Yes) continue;
        if (!walk) walk.emplace(*this, true, kLineDeletingFolder);
        if (co_await deletePhoneFolderTree(name) == TreeDeleteEnd::Stopped) break;
      }
    } catch (const TreeReachMet& met) {
      reachMetAt = met.folder;
    } catch (...) {
      error = std::current_exception();
    }
    // Whatever happened, the pane ends in the folder the command started in, listed anew.
    if (connectedForFileWork()) {
      cutPhonePath(depth);
      phonePane->placeCursorAfterListing(cursorPlace);
      state.listingPending = 1;
      startNavigation();
      co_await waitForPhoneListing();
    }
  }
  if (reachMetAt) platform::prompts().message(line(kLineDeleteTooDeep) + *reachMetAt, platform::Icon::Warning);
  if (error) std::rethrow_exception(error);
}

Task<TForm3::TreeDeleteEnd> TForm3::deletePhoneFolderTree(QString name) {
  const QStringList parent = phonePane->phonePath();
  QStringList target = parent;
  target << name;
  // A folder that lists itself has no end: the delete goes no deeper than a copy would.
  if (!withinCopyReach(target)) throw TreeReachMet{phonePathLabel(target)};
  if (treeCopyStopped()) co_return TreeDeleteEnd::Stopped;
  if (folderCopyProgress) folderCopyProgress->showFolder(phonePathLabel(target));
  const qsizetype refusedBefore = state.refusedFolders.size();
  state.listingPending = 1;
  EnterPhoneFolder(name);  // the walk from the root, as every folder of the pane is entered
  if (!co_await waitForPhoneListing()) co_return TreeDeleteEnd::Stopped;
  // The phone would not open it: the walk has noted it and listed the parent, where the
  // phone stayed. It stays, and the delete goes on beside it.
  if (state.refusedFolders.size() > refusedBefore && phonePane->phonePath() == parent) co_return TreeDeleteEnd::Kept;
  const bool entered = phonePane->phonePath().size() == parent.size() + 1 && phonePane->phonePath().last() == name;
  if (!entered) co_return TreeDeleteEnd::Stopped;  // nothing is deleted in a folder that was not listed
  QStringList captions;
  for (const PaneRow& row : phonePane->ListMO()->rows()) captions << row.caption;
  bool keptInside = false;
  for (const QString& caption : captions) {
    const PaneRow row{caption, {}};
    if (row.isParent()) continue;
    if (treeCopyStopped()) co_return TreeDeleteEnd::Stopped;
    if (!row.isFolder()) {
      if (!co_await deletePhoneObject(caption)) co_return TreeDeleteEnd::Stopped;
      continue;
    }
    const TreeDeleteEnd end = co_await deletePhoneFolderTree(row.name());
    if (end == TreeDeleteEnd::Stopped) co_return end;
    keptInside = keptInside || end == TreeDeleteEnd::Kept;
  }
  cutPhonePath(parent.size());
  // A folder that still holds something the phone would not open stays too.
  if (keptInside) co_return TreeDeleteEnd::Kept;
  if (treeCopyStopped()) co_return TreeDeleteEnd::Stopped;
  co_return co_await deletePhoneObject(name) ? TreeDeleteEnd::Deleted : TreeDeleteEnd::Stopped;
}

Task<bool> TForm3::deletePhoneObject(QString name) {
  const int result = co_await runPhoneDelete(name);
  if (result == TransferResult::kRefused)
    throw PhoneRefusal(phonePathLabel(phonePane->phonePath()) + name + line(kLinePhoneRefusedDelete));
  co_return result == TransferResult::kOk;
}

void TForm3::renamePhoneRow() {
  if (refusePhoneCommandOffline()) return;
  auto stayActive = phonePaneStaysActive(*this);
  if (phonePane->ListMO()->selectedItems().size() != 1) return;
  const PaneRow row = phonePane->ListMO()->rowAt(phonePane->ListMO()->currentRowIndex());
  if (row.isParent()) return;
  // The box opens with the current name, its name part selected.
  const std::optional<QString> answer = platform::prompts().renameBox(
      platform::kAppTitle, line(kLineNewNameFor) + row.caption + QStringLiteral(": "), row.name());
  if (!answer || answer->isEmpty()) {
    RefreshPCPaneLayout();
    return;
  }
  // The listing after the rename puts the cursor on the renamed row.
  phonePane->placeCursorAfterListing(row.isFolder() ? u'[' + *answer + u']' : *answer);
  stayActive.dismiss();
  runCommand(RenameOnPhone(row.name(), *answer), [this](std::exception_ptr error) {
    const auto staysActive = phonePaneStaysActive(*this);
    rethrowIfAny(error);
    RefreshPCPaneLayout();
  });
}

void TForm3::newPhoneFolder() {
  if (refusePhoneCommandOffline()) return;
  auto stayActive = phonePaneStaysActive(*this);
  const std::optional<QString> answer = platform::prompts().inputBox(platform::kAppTitle, line(kLineNewFolderName), {});
  const QString folderName = answer.value_or(QString());
  const qsizetype depth = phonePane->phonePath().size();
  // The pane enters the new folder as its packet goes out. A job that did not end well (the
  // phone silent, the dialog closed) may have left no such folder: the pane stays where it
  // was, which is where the next walk finds the phone in any case.
  stayActive.dismiss();
  runCommand(
      [](TForm3& form, QString name, qsizetype startDepth) -> Task<void> {
        if (co_await form.CreatePhoneFolder(name) != TransferResult::kOk) form.cutPhonePath(startDepth);
      }(*this, folderName, depth),
      phonePaneStaysActiveAtEnd(*this));
}
