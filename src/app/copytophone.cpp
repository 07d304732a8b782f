// The copy command of the PC pane: the selected PC files and folders go into the phone
// folder the phone pane shows, folders with everything in them, one transfer job a file,
// one after another under one transfer dialog.
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTreeWidgetItem>

#include "app/ComPort.h"
#include "app/filecommand.h"
#include "core/Chyba.h"
#include "core/paths.h"
#include "explorer/conflict.h"
#include "platform/Prompts.h"

// The conflict rule for a PC file `name` that the phone folder may hold already.
ConflictAction TForm3::uploadConflict(const QString& name, bool exists) {
  return conflictRule(exists, {state.askOverwrite, state.skipAllExisting, state.overwriteAnswer}, [&] {
    FileFacts phoneFile;
    for (const PaneRow& row : phonePane->ListMO()->rows())
      if (row.caption == name) phoneFile = rowFacts(row);
    const QString message =
        phonePathLabel(phonePane->phonePath()) + name + line(kLineAlreadyExists) +
        overwriteFacts(line(kLineOverwriteFiles), phoneFile, pcFileFacts(pcPane->currentPCPath() + name));
    return static_cast<int>(OverwriteQuestion(message, platform::kAppTitle));
  });
}

// An overwrite is an upload that replaces the phone's file only once the new one is whole.
Task<void> TForm3::overwriteOnPhone(QString name) {
  state.phoneReady = 1;
  co_await NahratSoubor(name, true);
}

bool TForm3::phonePaneShows(const QString& caption) const {
  for (const PaneRow& row : phonePane->ListMO()->rows())
    if (row.caption == caption) return true;
  return false;
}

Task<void> TForm3::uploadOnePCFile(QString name) {
  state.phoneReady = 1;
  co_await NahratSoubor(name, false);
}

void TForm3::copyPCToPhone() {
  state.askOverwrite = 1;
  state.skipAllExisting = 0;
  int current = pcPane->listPC()->currentRowIndex();
  if (current >= 0 && pcPane->listPC()->rowAt(current).isParent()) {
    pcPane->listPC()->deselect(current);
    current = pcPane->listPC()->currentRowIndex();
  }
  if (current < 0 || refusePhoneCommandOffline()) return;
  if (platform::prompts().question(questionOnSelection(kLineAskCopy, pcPane->listPC())) != platform::Answer::Yes)
    return;
  runCommand(copyPCRowsToPhone());
}

namespace {

struct FileCount {
  int files = 0;
  qint64 bytes = 0;
};

// The files a copy of the PC folder uploads, as UploadFolderContents walks it.
void countPCFolder(const QString& folder, FileCount& count) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    if (entry.isDir()) {
      if (!entry.isSymLink()) countPCFolder(entry.filePath(), count);
      continue;
    }
    ++count.files;
    count.bytes += entry.size();
  }
}

}  // namespace

// The command's files and bytes, counted before the first job.
void TForm3::countPCSelection() {
  FileCount count;
  bool withFolders = false;
  const QString folder = withTrailingSeparator(pcPane->currentPCPath());
  for (const PaneRow& row : pcPane->listPC()->selectedRows()) {
    if (row.isParent()) continue;
    if (row.isFolder()) {
      withFolders = true;
      countPCFolder(folder + row.name(), count);
      continue;
    }
    ++count.files;
    count.bytes += QFileInfo(folder + row.caption).size();
  }
  command_->count(count.files, count.bytes, withFolders);
}

Task<void> TForm3::copyPCRowsToPhone() {
  countPCSelection();
  const QString startFolder = pcPane->currentPCPath();
  const qsizetype startDepth = phonePane->phonePath().size();
  const auto backToStart = qScopeGuard([&] { pcPane->setCurrentPCPath(startFolder); });
  // Each row leaves the selection as its copy begins; whatever ends the command, the rows
  // that were not copied are selected again, and the PC pane stays the active one.
  std::vector<int> notCopied = pcPane->listPC()->selectedRowIndexes();
  const auto keepUncopiedSelected = qScopeGuard([&] {
    for (int index : notCopied)
      if (QTreeWidgetItem* item = pcPane->listPC()->topLevelItem(index)) item->setSelected(true);
    if (connectedForFileWork()) activatePCPane();
  });
  const qsizetype selected = pcPane->listPC()->selectedItems().size();
  for (qsizetype i = 0; i < selected; ++i) {
    const int index = pcPane->listPC()->currentRowIndex();
    if (index < 0) co_return;
    const PaneRow row = pcPane->listPC()->rowAt(index);
    if (row.isParent()) {
      pcPane->listPC()->deselect(index);
      std::erase(notCopied, index);
      continue;
    }
    bool copied = true;
    if (row.isFolder()) {
      if (!co_await copyPCFolderToPhone(startFolder, startDepth, row.name())) co_return;
    } else if (!co_await copyTopLevelPCFile(row.caption, copied)) {
      co_return;
    }
    pcPane->listPC()->deselect(index);
    if (copied) std::erase(notCopied, index);
  }
}

// False when the command ends here. The phone pane goes back to the folder the command
// started in, and lists it, also when the phone refused a folder on the way; a window left
// not connected stays as it is.
Task<bool> TForm3::copyPCFolderToPhone(QString startFolder, qsizetype startDepth, QString name) {
  pcPane->setCurrentPCPath(startFolder + name + u'/');
  bool completed = false;
  std::exception_ptr error;
  try {
    co_await CreatePhoneFolder(name);
    completed = co_await UploadFolderContents(pcPane->currentPCPath());
  } catch (...) {
    error = std::current_exception();
  }
  pcPane->setCurrentPCPath(startFolder);
  if (connectedForFileWork()) {
    cutPhonePath(startDepth);
    state.listingPending = 1;
    startNavigation();
    co_await waitForPhoneListing();
  }
  if (error) std::rethrow_exception(error);
  co_return completed;
}

Task<bool> TForm3::copyTopLevelPCFile(QString name, bool& copied) {
  switch (uploadConflict(name, phonePaneShows(name))) {
    case ConflictAction::Copy:
      co_await uploadOnePCFile(name);
      co_return true;
    case ConflictAction::Overwrite: {
      // At the top level a refused upload is reported here, and the phone folder listed.
      QString refusal;
      platform::Icon icon = platform::Icon::Error;
      try {
        co_await overwriteOnPhone(name);
        co_return true;
      } catch (const CommandStop& stop) {
        // The user's Cancel is no error; after the failure path nothing more is said.
        if (!stop.alreadySaid()) refusal = stop.text();
        icon = platform::Icon::Information;
      } catch (const Chyba& error) {
        refusal = error.text();
      }
      if (!refusal.isEmpty()) platform::prompts().message(refusal, icon);
      if (connectedForFileWork()) startNavigation();
      co_return false;
    }
    case ConflictAction::Stop:
      co_return false;
    case ConflictAction::Skip:
      command_->passOver(QFileInfo(pcPane->currentPCPath() + name).size());
      copied = false;
      co_return true;
  }
  co_return true;
}

Task<bool> TForm3::UploadFolderContents(QString folderPath) {
  const QString folder = withTrailingSeparator(folderPath);
  QStringList snapshot;
  for (const PaneRow& row : phonePane->ListMO()->rows()) snapshot << row.caption;
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
  for (const QFileInfo& entry : entries) {
    const QString name = entry.fileName();
    if (entry.isDir()) {
      // A linked folder is not entered: a link back up the tree would never end.
      if (entry.isSymLink()) continue;
      const qsizetype depth = phonePane->phonePath().size();
      co_await CreatePhoneFolder(name);
      pcPane->setCurrentPCPath(folder + name + u'/');
      if (!co_await UploadFolderContents(pcPane->currentPCPath())) co_return false;
      cutPhonePath(depth);
      pcPane->setCurrentPCPath(folder);
      continue;
    }
    pcPane->setCurrentPCPath(folder);
    if (!co_await uploadByConflictRule(name, snapshot.contains(name))) co_return false;
  }
  co_return true;
}

Task<bool> TForm3::uploadByConflictRule(QString name, bool exists) {
  switch (uploadConflict(name, exists)) {
    case ConflictAction::Copy:
      co_await uploadOnePCFile(name);
      co_return true;
    case ConflictAction::Overwrite:
      co_await overwriteOnPhone(name);
      co_return true;
    case ConflictAction::Stop:
      co_return false;
    case ConflictAction::Skip:
      command_->passOver(QFileInfo(pcPane->currentPCPath() + name).size());
      co_return true;
  }
  co_return true;
}
