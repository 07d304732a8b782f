// Delete, rename and new folder on the PC pane, straight on the file system.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/ComPort.h"
#include "explorer/pclisting.h"
#include "platform/Prompts.h"
#include "platform/Text.h"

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

bool TForm3::DeletePCFolderTree(const QString& folder) {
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

void TForm3::deletePCRows() {
  const int current = listPC->currentRowIndex();
  if (current < 0 || listPC->rowAt(current).isParent()) return;
  if (platform::prompts().question(line(kLineAskDeletePC)) != platform::Answer::Yes) {
    listPC->setFocus();
    RefreshPCPaneLayout();
    return;
  }
  const qsizetype selected = listPC->selectedItems().size();
  for (qsizetype i = 0; i < selected; ++i) {
    const int index = listPC->currentRowIndex();
    if (index < 0) break;
    const PaneRow row = listPC->rowAt(index);
    if (row.isParent()) {
      // never deleted, only passed over
    } else if (row.isFolder()) {
      if (!DeletePCFolderTree(state.currentPCPath + row.name() + u'/')) {
        // What went before stays deleted; the pane keeps showing the rows as they were.
        platform::prompts().message(line(kLinePCFolderNotDeleted), platform::Icon::None);
        return;
      }
    } else if (!QFile::remove(state.currentPCPath + row.caption)) {
      platform::prompts().message(row.caption + line(kLineCannotDelete), platform::Icon::Error);
    }
    listPC->deselect(index);
  }
  PCFolderListing(state.currentPCPath);
}

void TForm3::renamePCRow() {
  if (listPC->selectedItems().size() != 1) return;
  const PaneRow row = listPC->rowAt(listPC->currentRowIndex());
  if (row.isParent()) return;
  const std::optional<QString> answer =
      platform::prompts().inputBox(platform::kAppTitle, line(kLineNewNameFor) + row.caption + QStringLiteral(": "), {});
  // The typed name is taken as it is; a refused rename shows itself as the unchanged row.
  if (answer && !answer->isEmpty())
    QFile::rename(state.currentPCPath + renameSource(row), state.currentPCPath + *answer);
  PCFolderListing(state.currentPCPath);
  RefreshPCPaneLayout();
}

void TForm3::newPCFolder() {
  const std::optional<QString> answer = platform::prompts().inputBox(platform::kAppTitle, line(kLineNewFolderName), {});
  if (answer && !answer->isEmpty()) {
    if (!QDir().mkdir(state.currentPCPath + *answer))
      platform::prompts().message(line(kLinePCFolderNotCreated), platform::Icon::Error);
    platform::blockingPause(10);
    PCFolderListing(state.currentPCPath);
  }
  listPC->setFocus();
}
