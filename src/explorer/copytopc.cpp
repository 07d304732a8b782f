// The copy command of the phone pane: the selected phone files and folders go into the PC
// folder the PC pane shows, folders with everything in them, one transfer job a file.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/names.h"
#include "core/paths.h"
#include "explorer/conflict.h"
#include "platform/Prompts.h"

namespace {

// Whether a download may replace the file at `target`: the atomic replace needs a file (not
// a folder) that may be written, in a folder that may be written.
bool canReplace(const QString& target) {
  const QFileInfo file(target);
  return !file.isDir() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

ConflictAction TForm3::downloadConflict(const QString& name, bool exists) {
  return conflictRule(exists, {state.askOverwrite, state.skipAllExisting, state.overwriteAnswer}, [&] {
    return static_cast<int>(OverwriteQuestion(name + line(kLineAlreadyExists), platform::kAppTitle));
  });
}

// A folder name from the phone becomes a PC folder only when it names nothing but that folder.
void TForm3::refuseUnplainName(const QString& name) const {
  if (!isPlainName(name)) throw Chyba(line(kLineCannotOpenFile) + name);
}

void TForm3::copyPhoneToPC() {
  state.askOverwrite = 1;
  state.skipAllExisting = 0;
  if (refusePhoneCommandOffline() || ListMO->currentRowIndex() < 0) return;
  // The PC folder is listed at the end, but the keys go on acting on the phone pane.
  const auto phonePaneStays = qScopeGuard([this] {
    if (connectedForFileWork()) activatePhonePane();
  });
  if (platform::prompts().question(line(kLineAskCopy)) != platform::Answer::Yes) return;

  // Every job lists the phone folder again, so the rows are taken down before the first one.
  std::vector<int> indexes;
  for (int i = 0; i < ListMO->rowCount(); ++i)
    if (ListMO->topLevelItem(i)->isSelected()) indexes.push_back(i);
  for (int index : indexes) ListMO->deselect(index);

  for (int index : indexes) {
    if (index >= ListMO->rowCount()) continue;
    const PaneRow row = ListMO->rowAt(index);
    if (row.isParent()) continue;
    if (row.isFolder()) {
      if (!copyPhoneFolderToPC(row.name())) return;
      continue;
    }
    const bool exists = !listPC->findItems(row.caption, Qt::MatchExactly, 0).isEmpty();
    switch (downloadConflict(row.caption, exists)) {
      case ConflictAction::Copy:
      case ConflictAction::Overwrite:
        DownloadFile(row.caption);  // the download replaces the PC file
        break;
      case ConflictAction::Stop:
        return;
      case ConflictAction::Skip:
        break;
    }
  }
  state.skipAllExisting = 0;
  state.askOverwrite = 1;
  PCFolderListing(state.currentPCPath);
}

// False when the command ends here.
bool TForm3::copyPhoneFolderToPC(const QString& name) {
  refuseUnplainName(name);
  const QString startFolder = withTrailingSeparator(state.currentPCPath);
  state.currentPCPath = startFolder + name;
  QDir().mkdir(state.currentPCPath);  // an existing folder is used; a failure shows later
  state.listingPending = 1;
  EnterPhoneFolder(name);
  waitForPhoneListing();
  state.listingPending = 1;
  bool completed = true;
  try {
    completed = DownloadFolderContents();
  } catch (const Chyba& error) {
    platform::prompts().message(error.text(), platform::Icon::Error);
    state.currentPCPath = startFolder;
    return false;
  }
  state.currentPCPath = startFolder;
  if (!state.phonePath.isEmpty()) cutPhonePath(state.phonePath.size() - 1);
  // The folder the command started in is listed again, so the row indexes hold once more.
  state.listingPending = 1;
  startNavigation();
  waitForPhoneListing();
  return completed;
}

bool TForm3::DownloadFolderContents() {
  QStringList captions;
  for (const PaneRow& row : ListMO->rows()) captions << row.caption;
  const QString level = withTrailingSeparator(state.currentPCPath);
  if (captions.size() < 2) return true;
  for (const QString& caption : captions) {
    const PaneRow row{caption, {}};
    if (row.isParent()) continue;
    QCoreApplication::processEvents();
    if (row.isFolder()) {
      refuseUnplainName(row.name());
      EnterPhoneFolder(row.name());
      waitForPhoneListing();
      state.listingPending = 1;
      state.currentPCPath = level + row.name() + u'/';
      QDir().mkdir(state.currentPCPath);
      if (!DownloadFolderContents()) return false;
      state.currentPCPath = level;
      if (!state.phonePath.isEmpty()) cutPhonePath(state.phonePath.size() - 1);
      continue;
    }
    refuseUnplainName(caption);
    const QString target = level + caption;
    const QFileInfo existing(target);
    switch (downloadConflict(caption, existing.exists() || existing.isSymLink())) {
      case ConflictAction::Overwrite:
        // The old file stays until the new one is complete: the download replaces it then.
        if (!canReplace(target)) throw Chyba(target + line(kLineCannotDelete));
        [[fallthrough]];
      case ConflictAction::Copy:
        state.phoneReady = state.downloadJob = 1;
        DownloadFile(caption);
        break;
      case ConflictAction::Stop:
        return false;
      case ConflictAction::Skip:
        break;
    }
  }
  return true;
}
