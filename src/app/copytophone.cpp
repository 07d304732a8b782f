// The copy command of the PC pane: the selected PC files and folders go into the phone
// folder the phone pane shows, folders with everything in them, one transfer job a file.
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "core/paths.h"
#include "explorer/conflict.h"
#include "platform/Prompts.h"

// The conflict rule for a PC file `name` that the phone folder may hold already.
ConflictAction TForm3::uploadConflict(const QString& name, bool exists) {
  return conflictRule(exists, {state.askOverwrite, state.skipAllExisting, state.overwriteAnswer}, [&] {
    const QString message = phonePathLabel(phonePane->phonePath()) + name + line(kLineAlreadyExists);
    return static_cast<int>(OverwriteQuestion(message, platform::kAppTitle));
  });
}

// An overwrite is an upload that replaces the phone's file only once the new one is whole.
void TForm3::overwriteOnPhone(const QString& name) {
  state.phoneReady = 1;
  NahratSoubor(name, true);
}

bool TForm3::phonePaneShows(const QString& caption) const {
  for (const PaneRow& row : phonePane->ListMO()->rows())
    if (row.caption == caption) return true;
  return false;
}

void TForm3::uploadOnePCFile(const QString& name) {
  state.phoneReady = 1;
  NahratSoubor(name, false);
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
  if (platform::prompts().question(line(kLineAskCopy)) != platform::Answer::Yes) return;

  const QString startFolder = pcPane->currentPCPath();
  const qsizetype startDepth = phonePane->phonePath().size();
  const auto backToStart = qScopeGuard([&] { pcPane->setCurrentPCPath(startFolder); });
  const qsizetype selected = pcPane->listPC()->selectedItems().size();
  for (qsizetype i = 0; i < selected; ++i) {
    const int index = pcPane->listPC()->currentRowIndex();
    if (index < 0) return;
    const PaneRow row = pcPane->listPC()->rowAt(index);
    if (row.isParent()) {
      pcPane->listPC()->deselect(index);
      continue;
    }
    if (row.isFolder()) {
      if (!copyPCFolderToPhone(startFolder, startDepth, row.name())) return;
    } else if (!copyTopLevelPCFile(row.caption)) {
      return;
    }
    pcPane->listPC()->deselect(index);
  }
}

// False when the command ends here.
bool TForm3::copyPCFolderToPhone(const QString& startFolder, qsizetype startDepth, const QString& name) {
  pcPane->setCurrentPCPath(startFolder + name + u'/');
  // The phone pane goes back to the folder the command started in, and lists it, also when
  // the phone refused a folder on the way; a window left not connected stays as it is.
  const auto backToStartFolder = qScopeGuard([&] {
    pcPane->setCurrentPCPath(startFolder);
    if (!connectedForFileWork()) return;
    cutPhonePath(startDepth);
    state.listingPending = 1;
    startNavigation();
    waitForPhoneListing();
  });
  CreatePhoneFolder(name);
  return UploadFolderContents(pcPane->currentPCPath());
}

bool TForm3::copyTopLevelPCFile(const QString& name) {
  switch (uploadConflict(name, phonePaneShows(name))) {
    case ConflictAction::Copy:
      uploadOnePCFile(name);
      return true;
    case ConflictAction::Overwrite:
      // At the top level a refused upload is reported here, and the phone folder listed.
      try {
        overwriteOnPhone(name);
      } catch (const Chyba& error) {
        platform::prompts().message(error.text(), platform::Icon::Error);
        if (connectedForFileWork()) startNavigation();
        return false;
      }
      return true;
    case ConflictAction::Stop:
      return false;
    case ConflictAction::Skip:
      return true;
  }
  return true;
}

bool TForm3::UploadFolderContents(const QString& folderPath) {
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
      CreatePhoneFolder(name);
      pcPane->setCurrentPCPath(folder + name + u'/');
      if (!UploadFolderContents(pcPane->currentPCPath())) return false;
      cutPhonePath(depth);
      pcPane->setCurrentPCPath(folder);
      continue;
    }
    pcPane->setCurrentPCPath(folder);
    if (!uploadByConflictRule(name, snapshot.contains(name))) return false;
  }
  return true;
}

bool TForm3::uploadByConflictRule(const QString& name, bool exists) {
  switch (uploadConflict(name, exists)) {
    case ConflictAction::Copy:
      uploadOnePCFile(name);
      return true;
    case ConflictAction::Overwrite:
      overwriteOnPhone(name);
      return true;
    case ConflictAction::Stop:
      return false;
    case ConflictAction::Skip:
      return true;
  }
  return true;
}
