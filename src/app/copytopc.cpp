// The copy command of the phone pane: the selected phone files and folders go into the PC
// folder the PC pane shows, folders with everything in them, one transfer job a file, under
// one transfer dialog. A copy of folders shows a progress window that stops it; it goes no
// deeper than kMostCopyLevels below where it started, nor past the longest folder path a
// packet carries; a folder the phone will not open is skipped and named at the end.
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

#include "app/ComPort.h"
#include "app/filecommand.h"
#include "core/Chyba.h"
#include "core/names.h"
#include "core/paths.h"
#include "explorer/FolderCopyProgress.h"
#include "explorer/conflict.h"
#include "explorer/pclisting.h"
#include "obex/packets.h"
#include "platform/Prompts.h"

namespace {

// Whether a download may replace the file at `target`: the atomic replace needs a file (not
// a folder) that may be written, in a folder that may be written.
bool canReplace(const QString& target) {
  const QFileInfo file(target);
  return !file.isDir() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

}  // namespace

TForm3::PhoneTreeCopy::PhoneTreeCopy(TForm3& form, bool withFolders, int heading, bool pastTooDeep)
    : form_(form), refusals_(form) {
  form_.treeCopyStartDepth_ = form_.phonePane->phonePath().size();
  form_.treeCopyPastTooDeep_ = pastTooDeep;
  if (!withFolders) return;
  // A window of the command's modal transfer dialog, so that its user is heard while a job runs.
  form_.folderCopyProgress = new FolderCopyProgress(&form_.commandDialog(), form_.line(heading));
  form_.folderCopyProgress->show();
}

TForm3::PhoneTreeCopy::~PhoneTreeCopy() {
  form_.treeCopyPastTooDeep_ = false;
  delete form_.folderCopyProgress;
  form_.folderCopyProgress = nullptr;
}

// The question sets the PC file beside the phone's (from the row the phone pane lists).
ConflictAction TForm3::downloadConflict(const QString& name, bool exists) {
  return conflictRule(exists, {state.askOverwrite, state.skipAllExisting, state.overwriteAnswer}, [&] {
    FileFacts phoneFile;
    for (const PaneRow& row : phonePane->ListMO()->rows())
      if (row.caption == name) phoneFile = rowFacts(row);
    const QString facts =
        overwriteFacts(line(kLineOverwriteFiles), pcFileFacts(pcPane->currentPCPath() + name), phoneFile);
    return static_cast<int>(OverwriteQuestion(name + line(kLineAlreadyExists) + facts, platform::kAppTitle));
  });
}

// A folder name from the phone becomes a PC folder only when it names nothing but that folder.
void TForm3::refuseUnplainName(const QString& name) const {
  if (!isPlainName(name)) throw Chyba(line(kLineCannotOpenFile) + name);
}

void TForm3::copyPhoneToPC() {
  state.askOverwrite = 1;
  state.skipAllExisting = 0;
  if (refusePhoneCommandOffline() || phonePane->ListMO()->currentRowIndex() < 0) return;
  // The PC folder is listed at the end, but the keys go on acting on the phone pane.
  const auto phonePaneStays = [this] {
    if (connectedForFileWork()) activatePhonePane();
  };
  if (platform::prompts().question(questionOnSelection(kLineAskCopy, phonePane->ListMO())) != platform::Answer::Yes) {
    phonePaneStays();
    return;
  }
  runCommand(copyPhoneSelectionToPC(), [phonePaneStays](std::exception_ptr error) {
    const auto stays = qScopeGuard(phonePaneStays);
    rethrowIfAny(error);
  });
}

Task<void> TForm3::copyPhoneSelectionToPC() {
  // Every job lists the phone folder again, so the rows are taken down before the first one.
  const std::vector<int> indexes = phonePane->ListMO()->selectedRowIndexes();
  const std::vector<PaneRow> rows = phonePane->ListMO()->selectedRows();
  for (int index : indexes) phonePane->ListMO()->deselect(index);

  PhoneTreeCopy copy(*this, std::any_of(rows.begin(), rows.end(),
                                        [](const PaneRow& row) { return row.isFolder() && !row.isParent(); }));
  countPhoneFiles(rows, false);
  if (!co_await copyPhoneRowsToPC(indexes)) co_return;
  state.skipAllExisting = 0;
  state.askOverwrite = 1;
  pcPane->relistKeepingPlace();
}

// The files among the rows join the command's count; `several`, or a folder among them, makes
// it a command of several files. The files in a folder are counted as it is listed.
void TForm3::countPhoneFiles(const std::vector<PaneRow>& rows, bool several) {
  int files = 0;
  qint64 bytes = 0;
  for (const PaneRow& row : rows) {
    if (row.isParent()) continue;
    several = several || row.isFolder();
    if (row.isFolder()) continue;
    ++files;
    bytes += row.bytes();
  }
  command_->count(files, bytes, several);
}

// False when the command ends before the last row.
Task<bool> TForm3::copyPhoneRowsToPC(std::vector<int> indexes) {
  for (int index : indexes) {
    if (index >= phonePane->ListMO()->rowCount()) continue;
    const PaneRow row = phonePane->ListMO()->rowAt(index);
    if (row.isParent()) continue;
    if (treeCopyStopped()) co_return false;
    if (row.isFolder()) {
      if (!co_await copyPhoneFolderToPC(row.name())) co_return false;
      continue;
    }
    const bool exists = !pcPane->listPC()->findItems(row.caption, Qt::MatchExactly, 0).isEmpty();
    switch (downloadConflict(row.caption, exists)) {
      case ConflictAction::Copy:
      case ConflictAction::Overwrite:
        co_await DownloadFile(row.caption);  // the download replaces the PC file
        setModifiedFromRow(pcPane->currentPCPath() + row.caption, row.texts.value(1));
        break;
      case ConflictAction::Stop:
        co_return false;
      case ConflictAction::Skip:
        command_->passOver(row.bytes());
        break;
    }
  }
  co_return true;
}

// False when the command ends here. Whatever ends it, the phone pane goes back to the folder
// the command started in (unless the link has failed) and the PC pane's folder is kept.
Task<bool> TForm3::copyPhoneFolderToPC(QString name) {
  refuseUnplainName(name);  // before anything is asked of the phone
  const QString startFolder = withTrailingSeparator(pcPane->currentPCPath());
  const qsizetype startDepth = phonePane->phonePath().size();
  const QStringList cursorPlace = phonePane->ListMO()->captionsFromCursor();
  bool completed = false;
  std::optional<QString> failure;
  platform::Icon icon = platform::Icon::Error;
  try {
    completed = co_await copyPhoneFolderTree(startFolder, name);
  } catch (const CommandStop& stop) {
    // The user's Cancel is no error; after the failure path nothing more is said.
    if (!stop.alreadySaid()) failure = stop.text();
    icon = platform::Icon::Information;
  } catch (const Chyba& error) {
    failure = error.text();
  }
  if (failure) platform::prompts().message(*failure, icon);
  pcPane->setCurrentPCPath(startFolder);
  if (!lineOpen()) co_return false;  // the failure path has spoken
  cutPhonePath(startDepth);
  phonePane->placeCursorAfterListing(cursorPlace);
  // The folder the command started in is listed again, so the row indexes hold once more.
  state.listingPending = 1;
  startNavigation();
  co_await waitForPhoneListing();
  co_return completed;
}

Task<bool> TForm3::copyPhoneFolderTree(QString pcParent, QString name) {
  refuseUnplainName(name);
  QStringList target = phonePane->phonePath();
  target << name;
  if (!withinCopyReach(target)) {
    platform::prompts().message(line(kLineCopyTooDeep) + phonePathLabel(target), platform::Icon::Warning);
    co_return treeCopyPastTooDeep_;
  }
  if (folderCopyProgress) folderCopyProgress->showFolder(phonePathLabel(target));
  const qsizetype refusedBefore = state.refusedFolders.size();
  state.listingPending = 1;
  state.lastListing.reset();
  EnterPhoneFolder(name);
  if (!co_await waitForPhoneListing()) {
    if (!lineOpen()) co_return false;  // the failure path has spoken
    throw Chyba(line(kLineTransferUnfinished));
  }
  state.listingPending = 1;
  // The walk has listed the folder the phone stayed in, and noted the refusal.
  if (state.refusedFolders.size() > refusedBefore) co_return true;
  if (treeCopyStopped()) co_return false;

  // What is copied is what the phone listed for this folder, not what a pane shows.
  if (!state.lastListing || state.lastListing->folder != target)
    throw Chyba(line(kLineFolderNotListed) + phonePathLabel(target));
  std::vector<PaneRow> listed = std::move(state.lastListing->rows);
  state.lastListing.reset();
  sortPaneRows(listed);  // in the order the pane shows them

  const QString pcFolder = pcParent + name + u'/';
  // An existing folder is used; one that cannot be made ends the command.
  if (!QDir().mkdir(pcFolder) && !QFileInfo(pcFolder).isDir())
    throw Chyba(line(kLineCannotCreateFolder) + QDir::toNativeSeparators(pcFolder));
  pcPane->setCurrentPCPath(pcFolder);
  const bool completed = co_await DownloadFolderContents(std::move(listed));
  pcPane->setCurrentPCPath(pcParent);
  cutPhonePath(target.size() - 1);  // the phone is not told: the next job walks from the root
  co_return completed;
}

bool TForm3::withinCopyReach(const QStringList& phoneFolder) const {
  return phoneFolder.size() - treeCopyStartDepth_ <= kMostCopyLevels &&
         obex::movePathText(phoneFolder).size() <= obex::kMaxMovePathAndName;
}

bool TForm3::treeCopyStopped() const {
  if (command_ && command_->stopRequested()) return true;
  return folderCopyProgress && folderCopyProgress->stopRequested();
}

Task<bool> TForm3::DownloadFolderContents(std::vector<PaneRow> listed) {
  const QString level = withTrailingSeparator(pcPane->currentPCPath());
  if (listed.size() < 2) co_return true;
  countPhoneFiles(listed, true);
  for (const PaneRow& row : listed) {
    const QString& caption = row.caption;
    if (row.isParent()) continue;
    if (treeCopyStopped()) co_return false;
    if (row.isFolder()) {
      if (!co_await copyPhoneFolderTree(level, row.name())) co_return false;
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
        state.phoneReady = 1;
        co_await DownloadFile(caption);
        setModifiedFromRow(target, row.texts.value(1));  // the phone file's time, as a copy keeps it
        break;
      case ConflictAction::Stop:
        co_return false;
      case ConflictAction::Skip:
        command_->passOver(row.bytes());
        break;
    }
  }
  co_return true;
}
