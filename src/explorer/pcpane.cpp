// The PC pane: listing a folder, the drive list, the root and parent buttons, opening rows.
#include "explorer/pcpane.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <utility>

#include "core/digits.h"
#include "core/lines.h"
#include "explorer/pclisting.h"
#include "gui/Desktop.h"
#include "platform/FolderWatcher.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/Volumes.h"
#include "platform/guarded.h"

namespace {
// Where each drive-list entry leads; the two shell-folder entries carry no path.
constexpr int kPathRole = Qt::UserRole;
// The PC root: where the pane starts and where the "\" button leads (drive C: in the design).
const QString kStartFolder = QStringLiteral("/");
// Room beside the longest drive-list entry in the open list for its frame and scroll bar.
constexpr int kDropDownMargin = 24;

int volumeTypeLine(platform::VolumeType type) {
  switch (type) {
    case platform::VolumeType::Unknown:
      return kLineDriveUnknown;
    case platform::VolumeType::InvalidRoot:
      return kLineDriveNoRoot;
    case platform::VolumeType::Removable:
      return kLineDriveRemovable;
    case platform::VolumeType::Fixed:
      return kLineDriveFixed;
    case platform::VolumeType::Remote:
      return kLineDriveRemote;
    case platform::VolumeType::CdRom:
      return kLineDriveCdRom;
    case platform::VolumeType::RamDisk:
      return kLineDriveRamDisk;
  }
  return kLineDriveUnknown;
}

template <typename Widget>
Widget* placed(Widget* widget, int x, int y, int w, int h) {
  widget->setGeometry(x, y, w, h);
  return widget;
}
}  // namespace

// A burst of changes (a copy writing a file, say) is listed once, this long after its last.
constexpr int kChangeDelayMs = 150;

PcPane::PcPane(QWidget* page, Window window)
    : QObject(page),
      page_(page),
      window_(std::move(window)),
      watcher_(new platform::FolderWatcher(this)),
      changeDelay_(new QTimer(this)) {
  changeDelay_->setSingleShot(true);
  changeDelay_->setInterval(kChangeDelayMs);
  connect(watcher_, &platform::FolderWatcher::changed, changeDelay_, qOverload<>(&QTimer::start));
  connect(changeDelay_, &QTimer::timeout, this, guarded([this] { listChangedFolder(); }));
}

void PcPane::watch(const QString& folder) { watcher_->watch(folder); }

void PcPane::listChangedFolder() {
  if (window_.busy && window_.busy()) {
    changeDelay_->start();  // again once the command or the dialog has ended
    return;
  }
  const QString shown = sPCCesta_->text();
  if (!QFileInfo(shown).isDir()) {
    relistPCFolder();  // the folder went: its nearest parent that is still there
    return;
  }
  listPC_->setRowsKeepingPlace(listPCFolder(shown));
  if (!listPC_->currentItem() && listPC_->rowCount() > 0) listPC_->selectOnly(0);
  window_.layOut();
}

void PcPane::createDriveRow() {
  combo1_ = placed(new QComboBox(page_), 0, 1, 113, 20);
  combo1_->setEditable(false);
  combo1_->setFocusPolicy(Qt::NoFocus);
  label1_ = placed(new QLabel(page_), kLabel1Left, 5, 260, 14);
  button1_ = placed(new QPushButton(QStringLiteral("\\"), page_), 400, 1, 19, 20);
  button2_ = placed(new QPushButton(QStringLiteral(".."), page_), 421, 1, 19, 20);
  for (QPushButton* button : {button1_, button2_}) button->setFocusPolicy(Qt::NoFocus);
  // Every handler runs guarded: an error that escapes it is shown, never lost in the event loop.
  connect(button1_, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
  connect(button2_, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
  connect(combo1_, &QComboBox::activated, this, guarded([this] { Combo1Change(); }));
}

void PcPane::createPathLabel() {
  sPCCesta_ = placed(new PathLabel(QStringLiteral("/"), page_), 0, 24, 417, 17);
  sPCCesta_->setActive(true);
  connect(sPCCesta_, &PathLabel::clicked, this, guarded([this] { window_.activate(); }));
}

void PcPane::createList() {
  listPC_ = placed(new PaneList(page_), 0, 40, 441, 513);
  statusPC_ = new PaneStatusLine(
      listPC_, [this] { return window_.line(kLineSelectionStatus); }, page_);
  connect(listPC_, &PaneList::focused, this, guarded([this] { window_.activate(); }));
  connect(listPC_, &PaneList::clicked, this, guarded([this] { window_.activate(); }));
  connect(listPC_, &PaneList::opened, this, guarded([this] { listPCOpen(false); }));
}

void PcPane::start(const QString& lastFolder) {
  FillDriveList();
  chooseStartDrive();
  const QString first = nearestExistingFolder(lastFolder.isEmpty() ? QDir::homePath() : lastFolder);
  const platform::VolumeSpace space = platform::volumeSpace(first);
  pcDriveFreeBytes_ = space.freeBytes;
  showDriveSpace(space.freeBytes, space.totalBytes, true);
  currentPCPath_ = first;
}

void PcPane::showDriveSpace(qint64 freeBytes, qint64 totalBytes, bool roundHalfEven) {
  driveSpaceShown_ = DriveSpaceShown{freeBytes, totalBytes, roundHalfEven};
  const auto kilobytes = roundHalfEven ? kilobytesRounded : kilobytesTruncated;
  label1_->setText(window_.line(kLineFree) + GroupDigits(kilobytes(freeBytes)) + QStringLiteral(" k ") +
                   window_.line(kLineTotal) + GroupDigits(kilobytes(totalBytes)) + QStringLiteral(" k"));
  label1_->setToolTip(label1_->text());  // the whole text, when a narrow window cuts it short
  label1_->adjustSize();
}

QString PcPane::shortDriveSpaceText() const {
  if (!driveSpaceShown_) return label1_->toolTip();
  const QLocale& locale = listPC_->locale();
  return window_.line(kLineFree) + shortByteSize(driveSpaceShown_->freeBytes, locale) + u' ' +
         window_.line(kLineTotal) + shortByteSize(driveSpaceShown_->totalBytes, locale);
}

void PcPane::takeDriveSpaceOf(const QString& folder) {
  const platform::VolumeSpace space = platform::volumeSpace(folder);
  pcDriveFreeBytes_ = space.valid ? space.freeBytes : -1;
  showDriveSpace(space.freeBytes, space.totalBytes, false);
}

void PcPane::PCFolderListing(const QString& path, const QStringList& cursorOn) {
  const QString left = folderLeftBy(path);
  const QStringList cursorCaptions = left.isEmpty() ? cursorOn : QStringList{u'[' + left + u']'};
  const QString folder = pcListingFolder(path);
  const bool root = isPCRoot(folder);
  button1_->setEnabled(!root);
  button2_->setEnabled(!root);
  listPC_->setRows(listPCFolder(folder));
  watch(folder);
  currentPCPath_ = folder;
  sPCCesta_->setText(folder);
  listPC_->setFocus();
  window_.activate();
  if (listPC_->rowCount() > 0 && !listPC_->placeCursorOnFirstOf(cursorCaptions)) listPC_->selectOnly(0);
}

void PcPane::relistKeepingPlace() { PCFolderListing(currentPCPath_, listPC_->captionsFromCursor()); }

void PcPane::openFolder(const QString& folder) {
  PCFolderListing(folder);
  window_.layOut();
  RefreshPCPaneLayout();
  window_.layOut();
}

void PcPane::FillDriveList() {
  const int chosen = combo1_->currentIndex();
  combo1_->clear();
  for (const platform::Volume& volume : platform::mountedVolumes())
    combo1_->addItem(volume.rootPath + QStringLiteral("  ") + window_.line(volumeTypeLine(volume.type)),
                     volume.rootPath);
  combo1_->addItem(window_.line(kLineDesktopFolder));
  combo1_->addItem(window_.line(kLineDocumentsFolder));
  combo1_->setCurrentIndex(chosen);
  // The closed list shows the chosen entry cut to its designed width; the open one shows
  // every mount path whole.
  combo1_->view()->setMinimumWidth(combo1_->view()->sizeHintForColumn(0) + kDropDownMargin);
}

// The drive list starts on the volume that the pane lists first: the root "/", which the
// list holds first (with drive letters it was the second entry, C: behind A:).
void PcPane::chooseStartDrive() { combo1_->setCurrentIndex(std::max(0, combo1_->findData(kStartFolder, kPathRole))); }

void PcPane::Combo1Change() {
  const int index = combo1_->currentIndex();
  if (index < 0) return;
  const QString entry = combo1_->itemText(index);
  QString folder = combo1_->itemData(index, kPathRole).toString();
  if (entry == window_.line(kLineDesktopFolder) || entry == window_.line(kLineDocumentsFolder)) {
    folder = entry == window_.line(kLineDesktopFolder) ? platform::desktopFolder() : platform::documentsFolder();
    if (folder.isEmpty()) return;  // no such folder on this desktop: the pane stays as it was
  }
  currentPCPath_ = folder;
  takeDriveSpaceOf(folder);
  PCFolderListing(currentPCPath_);
  window_.layOut();
}

void PcPane::relistPCFolder() {
  const bool phoneActive = window_.phonePaneActive();
  const QString folder = nearestExistingFolder(currentPCPath_);
  const QStringList cursorOn = listPC_->captionsFromCursor();
  takeDriveSpaceOf(folder);
  PCFolderListing(folder, cursorOn);
  if (phoneActive) window_.activatePhonePane();
  window_.layOut();
}

void PcPane::listPCOpen(bool fromEditButton) {
  if (!listPC_->hasFocus()) return;
  if (listPC_->rowCount() == 0) return;
  int current = listPC_->currentRowIndex();
  if (current < 0) {
    current = 0;
    listPC_->selectOnly(0);
  }
  const PaneRow row = listPC_->rowAt(current);
  if (row.isFolder()) {
    if (fromEditButton) {
      platform::prompts().message(window_.line(kLineCannotEditFolder), platform::Icon::Information);
      return;
    }
    openFolder(currentPCPath_ + row.name());
    return;
  }
  if (fromEditButton) {
    if (!platform::openInTextEditor(currentPCPath_ + row.caption))
      platform::prompts().message(window_.line(kLineNoTextEditor), platform::Icon::Information);
  } else if (!platform::openWithDefaultApplication(currentPCPath_ + row.caption)) {
    platform::prompts().message(window_.line(kLineNoProgramFor) + row.caption, platform::Icon::Information);
  }
  window_.layOut();
  RefreshPCPaneLayout();
  window_.layOut();
}

void PcPane::Button1Click() {
  window_.activate();
  currentPCPath_ = kStartFolder;
  PCFolderListing(currentPCPath_);
  window_.layOut();
}

void PcPane::Button2Click() {
  window_.activate();
  PCFolderListing(currentPCPath_ + QStringLiteral(".."));
}

void PcPane::applyCaptions() {
  statusPC_->showNow();
  button1_->setToolTip(window_.line(kLineRootFolderTip));
  button2_->setToolTip(window_.line(kLineParentFolderTip));
  if (driveSpaceShown_)
    showDriveSpace(driveSpaceShown_->freeBytes, driveSpaceShown_->totalBytes, driveSpaceShown_->roundHalfEven);
}

// A resize there and back makes the list lay out and draw its rows again.
void PcPane::RefreshPCPaneLayout() {
  listPC_->resize(listPC_->width() + 1, listPC_->height());
  listPC_->resize(listPC_->width() - 1, listPC_->height());
}
