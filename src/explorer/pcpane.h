// PcPane: the PC side of the file commander: its drive list, free-space label, root and parent
// buttons, path label and list, the folder it shows and the free bytes of that folder's volume.
#pragma once
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "explorer/PaneList.h"

class QComboBox;
namespace platform {
class FolderWatcher;
}
class QTimer;
class QLabel;
class QPushButton;

class PcPane : public QObject {
  Q_OBJECT
 public:
  // What the pane asks of the window it sits in.
  struct Window {
    std::function<QString(int)> line;  // a language line, named in core/lines.h
    // Makes the PC pane the active one (the phone pane's label goes inactive).
    std::function<void()> activate;
    std::function<bool()> phonePaneActive;
    std::function<void()> activatePhonePane;
    std::function<void()> layOut;  // re-applies the window layout
    // A command or a dialog is under way: a change on disk is listed once it has ended.
    std::function<bool()> busy;
  };

  // The controls go on `page`; they are made by the create… calls below, in the order the
  // page makes its controls (row by row, the phone pane's in between).
  PcPane(QWidget* page, Window window);

  void createDriveRow();  // Combo1, Label1, Button1 ("\"), Button2 ("..")
  // Where Label1 stands while its text leaves room before Button1.
  static constexpr int kLabel1Left = 136;
  void createPathLabel();  // sPCCesta
  void createList();       // listPC

  QComboBox* Combo1() const { return combo1_; }
  QLabel* Label1() const { return label1_; }
  QPushButton* Button1() const { return button1_; }
  QPushButton* Button2() const { return button2_; }
  PathLabel* sPCCesta() const { return sPCCesta_; }
  PaneList* listPC() const { return listPC_; }
  PaneStatusLine* statusPC() const { return statusPC_; }  // under the list, made with it

  // The folder shown, with one trailing separator after a listing. A copy points it at the
  // folder it works in while it walks a tree, and back when it is done.
  const QString& currentPCPath() const { return currentPCPath_; }
  void setCurrentPCPath(const QString& folder) { currentPCPath_ = folder; }
  // Free bytes of the volume chosen last (-1 when it could not be asked); a download
  // larger than this is refused.
  qint64 pcDriveFreeBytes() const { return pcDriveFreeBytes_; }
  void setPcDriveFreeBytes(qint64 bytes) { pcDriveFreeBytes_ = bytes; }

  // As the window is made: the drive list on the root's entry, the free and total space of
  // the first folder (to the nearest kilobyte), and the folder to list when it shows. That is
  // `lastFolder`, the folder shown at the last close (or the nearest one that still exists),
  // and the user's home folder on the first run.
  void start(const QString& lastFolder = QString());

  // Lists `path` (a folder, or a folder followed by "..": its parent) and makes it current;
  // the list takes the focus and the pane becomes the active one.
  // Going up ("..") the cursor stands on the folder left, else on the first of `cursorOn`
  // (rows' captions) that is listed, else on the first row.
  void PCFolderListing(const QString& path, const QStringList& cursorOn = {});
  // The folder shown listed again, the cursor where it stood (on the next row when its own
  // is gone).
  void relistKeepingPlace();
  // Lists `folder` as a double-click on its row opens it.
  void openFolder(const QString& folder);
  void FillDriveList();
  void chooseStartDrive();  // the entry of the root "/"
  void Combo1Change();
  // Lists the folder the pane shows again (its nearest existing parent when it is gone),
  // with the drive space of its volume; the active pane stays active.
  void relistPCFolder();
  void listPCOpen(bool fromEditButton);  // double-click / Enter, or the F4 button
  void Button1Click();
  void Button2Click();
  void RefreshPCPaneLayout();
  // The free-space label's short form, for a window too narrow for the exact figures (its
  // tooltip): "Free: 67.1 GB Total: 251.9 GB".
  QString shortDriveSpaceText() const;
  // The texts of the language now loaded: the free-space label and the buttons' tooltips.
  void applyCaptions();

  bool isActive() const { return sPCCesta_->isActive(); }
  // The path label's colour; the list's focus is the window's to move.
  void setActive(bool active) { sPCCesta_->setActive(active); }

  // Delete, rename and new folder on the PC pane, straight on the file system (pcfiles.cpp).
  void deletePCRows();
  void renamePCRow();
  void newPCFolder();
  // Deletes `folder` (ending in a separator) and everything in it; a symbolic link is removed
  // itself, never followed. False when anything could not be deleted.
  static bool DeletePCFolderTree(const QString& folder);

 private:
  void showDriveSpace(qint64 freeBytes, qint64 totalBytes, bool roundHalfEven);
  // The figures the free-space label shows, kept so that it can speak another language.
  struct DriveSpaceShown {
    qint64 freeBytes = 0;
    qint64 totalBytes = 0;
    bool roundHalfEven = false;
  };
  std::optional<DriveSpaceShown> driveSpaceShown_;
  // The free and total space of the volume `folder` is on, truncated to kilobytes.
  void takeDriveSpaceOf(const QString& folder);

  // The folder shown is watched: a change in it (an entry made or gone, a file written) lists
  // it again, soon after and while nothing else is under way, with the cursor and the
  // selection on the rows they were on.
  void watch(const QString& folder);
  void listChangedFolder();

  QWidget* page_;
  Window window_;
  platform::FolderWatcher* watcher_ = nullptr;
  QTimer* changeDelay_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QLabel* label1_ = nullptr;
  QPushButton* button1_ = nullptr;
  QPushButton* button2_ = nullptr;
  PathLabel* sPCCesta_ = nullptr;
  PaneList* listPC_ = nullptr;
  PaneStatusLine* statusPC_ = nullptr;
  QString currentPCPath_;
  qint64 pcDriveFreeBytes_ = 0;
};
