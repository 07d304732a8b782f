// Delete, rename and new folder on the PC pane, straight on the file system.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/lines.h"
#include "core/selection.h"
#include "explorer/pclisting.h"
#include "explorer/pcpane.h"
#include "platform/Prompts.h"
#include "platform/Trash.h"

namespace {

QString withoutTrailingSeparator(QString path) {
  while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
  return path;
}

// Every entry, hidden ones and broken links included; in name order, so that what a
// failure leaves behind does not depend on the order the file system keeps.
QFileInfoList allEntries(const QString& folder) {
  return QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The name the rename command moves: the folder's name without brackets, or the caption.
QString renameSource(const PaneRow& row) {
  const bool folder = !row.texts.isEmpty() && sizeTextMarksFolder(row.texts.first());
  return folder ? row.caption.mid(1, row.caption.size() - 2) : row.caption;
}

}  // namespace

bool PcPane::DeletePCFolderTree(const QString& folder) {
  const QString path = withoutTrailingSeparator(folder);
  // A link goes itself; its target may be anywhere and is none of this folder's business.
  if (QFileInfo(path).isSymLink()) return QFile::remove(path);
  for (const QFileInfo& entry : allEntries(path)) {
    if (entry.isDir() && !entry.isSymLink()) {
      if (!DeletePCFolderTree(entry.filePath() + u'/')) return false;
    } else if (!QFile::remove(entry.filePath())) {
      return false;
    }
  }
  return QDir().rmdir(path);
}

// Where there is a trash the rows go into it, else they are deleted for good; the question
// says which.
void PcPane::deletePCRows() {
  int current = listPC_->currentRowIndex();
  // "[..]" is never deleted: among other selected rows it leaves the selection (Ctrl+A takes it too).
  if (current >= 0 && listPC_->rowAt(current).isParent()) {
    listPC_->deselect(current);
    current = listPC_->currentRowIndex();
  }
  if (current < 0) return;
  const bool toTrash = platform::hasTrash();
  const QString question = questionAbout(
      window_.line(kLineAskDeletePC) + u'\n' + window_.line(toTrash ? kLineDeleteToTrash : kLineDeleteIsFinal),
      selectionSummary(listPC_->selectedRows(), window_.line));
  if (platform::prompts().question(question) != platform::Answer::Yes) {
    listPC_->setFocus();
    RefreshPCPaneLayout();
    return;
  }
  const QStringList cursorOn = listPC_->captionsFromCursor();
  const qsizetype selected = listPC_->selectedItems().size();
  for (qsizetype i = 0; i < selected; ++i) {
    const int index = listPC_->currentRowIndex();
    if (index < 0) break;
    const PaneRow row = listPC_->rowAt(index);
    if (row.isParent()) {
      // never deleted, only passed over
    } else if (toTrash) {
      if (!platform::moveToTrash(currentPCPath_ + row.name()))
        platform::prompts().message(row.caption + window_.line(kLineCannotDelete), platform::Icon::Error);
    } else if (row.isFolder()) {
      if (!DeletePCFolderTree(currentPCPath_ + row.name() + u'/')) {
        // What went before stays deleted; the pane keeps showing the rows as they were.
        platform::prompts().message(window_.line(kLinePCFolderNotDeleted), platform::Icon::None);
        return;
      }
    } else if (!QFile::remove(currentPCPath_ + row.caption)) {
      platform::prompts().message(row.caption + window_.line(kLineCannotDelete), platform::Icon::Error);
    }
    listPC_->deselect(index);
  }
  PCFolderListing(currentPCPath_, cursorOn);
}

void PcPane::renamePCRow() {
  if (listPC_->selectedItems().size() != 1) return;
  const PaneRow row = listPC_->rowAt(listPC_->currentRowIndex());
  if (row.isParent()) return;
  const QString oldName = renameSource(row);
  const std::optional<QString> answer = platform::prompts().renameBox(
      platform::kAppTitle, window_.line(kLineNewNameFor) + row.caption + QStringLiteral(": "), oldName);
  // The typed name is taken as it is; a refused rename shows itself as the unchanged row.
  QString cursorOn = row.caption;
  if (answer && !answer->isEmpty() && QFile::rename(currentPCPath_ + oldName, currentPCPath_ + *answer))
    cursorOn = row.isFolder() ? u'[' + *answer + u']' : *answer;
  PCFolderListing(currentPCPath_, {cursorOn});
  RefreshPCPaneLayout();
}

void PcPane::newPCFolder() {
  const std::optional<QString> answer =
      platform::prompts().inputBox(platform::kAppTitle, window_.line(kLineNewFolderName), {});
  if (answer && !answer->isEmpty()) {
    if (!QDir().mkdir(currentPCPath_ + *answer))
      platform::prompts().message(window_.line(kLinePCFolderNotCreated), platform::Icon::Error);
    // The folder is in its parent once mkdir returns, so the listing shows it at once.
    PCFolderListing(currentPCPath_, {u'[' + *answer + u']'});
  }
  listPC_->setFocus();
}
