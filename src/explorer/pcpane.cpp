// The PC pane: listing a folder, the drive list, the root and parent buttons, opening rows.
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "app/ComPort.h"
#include "core/Chyba.h"
#include "explorer/pclisting.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/Volumes.h"

namespace {
// Where each drive-list entry leads; the two shell-folder entries carry no path.
constexpr int kPathRole = Qt::UserRole;
// The PC root: where the pane starts and where the "\" button leads (drive C: in the design).
const QString kStartFolder = QStringLiteral("/");
// Room beside the longest drive-list entry in the open list for its frame and scroll bar.
constexpr int kDropDownMargin = 24;

QString volumeTypeText(const TForm3& form, platform::VolumeType type) {
  switch (type) {
    case platform::VolumeType::Unknown:
      return form.line(kLineDriveUnknown);
    case platform::VolumeType::InvalidRoot:
      return form.line(kLineDriveNoRoot);
    case platform::VolumeType::Removable:
      return form.line(kLineDriveRemovable);
    case platform::VolumeType::Fixed:
      return form.line(kLineDriveFixed);
    case platform::VolumeType::Remote:
      return form.line(kLineDriveRemote);
    case platform::VolumeType::CdRom:
      return form.line(kLineDriveCdRom);
    case platform::VolumeType::RamDisk:
      return form.line(kLineDriveRamDisk);
  }
  return form.line(kLineDriveUnknown);
}
}  // namespace

void TForm3::PCFolderListing(const QString& path) {
  const QString folder = pcListingFolder(path);
  const bool root = isPCRoot(folder);
  Button1->setEnabled(!root);
  Button2->setEnabled(!root);
  listPC->setRows(listPCFolder(folder));
  state.currentPCPath = folder;
  sPCCesta->setText(folder);
  listPC->setFocus();
  activatePCPane();
  if (listPC->rowCount() > 0) listPC->selectOnly(0);
}

void TForm3::FillDriveList() {
  const int chosen = Combo1->currentIndex();
  Combo1->clear();
  for (const platform::Volume& volume : platform::mountedVolumes())
    Combo1->addItem(volume.rootPath + QStringLiteral("  ") + volumeTypeText(*this, volume.type), volume.rootPath);
  Combo1->addItem(line(kLineDesktopFolder));
  Combo1->addItem(line(kLineDocumentsFolder));
  Combo1->setCurrentIndex(chosen);
  // The closed list shows the chosen entry cut to its designed width; the open one shows
  // every mount path whole.
  Combo1->view()->setMinimumWidth(Combo1->view()->sizeHintForColumn(0) + kDropDownMargin);
}

// The drive list starts on the volume that the pane lists first: the root "/", which the
// list holds first (with drive letters it was the second entry, C: behind A:).
void TForm3::chooseStartDrive() { Combo1->setCurrentIndex(std::max(0, Combo1->findData(kStartFolder, kPathRole))); }

void TForm3::Combo1Change() {
  const int index = Combo1->currentIndex();
  if (index < 0) return;
  const QString entry = Combo1->itemText(index);
  QString folder = Combo1->itemData(index, kPathRole).toString();
  if (entry == line(kLineDesktopFolder) || entry == line(kLineDocumentsFolder)) {
    try {
      folder =
          ReadShellFolder(entry == line(kLineDesktopFolder) ? QStringLiteral("Desktop") : QStringLiteral("Personal"));
    } catch (const Chyba&) {
      return;  // no such folder on this desktop: the pane stays as it was
    }
  }
  state.currentPCPath = folder;
  const platform::VolumeSpace space = platform::volumeSpace(folder);
  state.pcDriveFreeBytes = space.valid ? space.freeBytes : -1;
  showDriveSpace(space.freeBytes, space.totalBytes, false);
  PCFolderListing(state.currentPCPath);
  FormResize();
}

void TForm3::relistPCFolder() {
  const bool phoneActive = phonePaneActive();
  const QString folder = nearestExistingFolder(state.currentPCPath);
  const platform::VolumeSpace space = platform::volumeSpace(folder);
  state.pcDriveFreeBytes = space.valid ? space.freeBytes : -1;
  showDriveSpace(space.freeBytes, space.totalBytes, false);
  PCFolderListing(folder);
  if (phoneActive) activatePhonePane();
  FormResize();
}

void TForm3::listPCOpen(bool fromEditButton) {
  if (!listPC->hasFocus()) return;
  if (listPC->rowCount() == 0) return;
  int current = listPC->currentRowIndex();
  if (current < 0) {
    current = 0;
    listPC->selectOnly(0);
  }
  const PaneRow row = listPC->rowAt(current);
  if (row.isFolder()) {
    if (fromEditButton) {
      platform::prompts().message(line(kLineCannotEditFolder), platform::Icon::Information);
      return;
    }
    PCFolderListing(state.currentPCPath + row.name());
  } else if (fromEditButton) {
    platform::openInTextEditor(state.currentPCPath + row.caption);
  } else {
    platform::openWithDefaultApplication(state.currentPCPath + row.caption);
  }
  FormResize();
  RefreshPCPaneLayout();
  FormResize();
}

void TForm3::Button1Click() {
  activatePCPane();
  state.currentPCPath = kStartFolder;
  PCFolderListing(state.currentPCPath);
  FormResize();
}

void TForm3::Button2Click() {
  activatePCPane();
  PCFolderListing(state.currentPCPath + QStringLiteral(".."));
}

void TForm3::activatePCPane() {
  sPCCesta->setActive(true);
  sMOCesta->setActive(false);
  if (!listPC->hasFocus()) listPC->setFocus();
}

void TForm3::activatePhonePane() {
  sMOCesta->setActive(true);
  sPCCesta->setActive(false);
  if (!ListMO->hasFocus()) ListMO->setFocus();
}

bool TForm3::pcPaneActive() const { return sPCCesta->isActive(); }
bool TForm3::phonePaneActive() const { return sMOCesta->isActive(); }
