// PhonePane: the phone side of the file commander: the phone model list, the memory label,
// the root and parent buttons, the path label and the rows of the folder shown; the folder's
// path from the phone's root and the free bytes of the memory it is on.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/PaneRow.h"
#include "explorer/PaneList.h"

class QComboBox;
class QLabel;
class QPushButton;

class PhonePane : public QObject {
  Q_OBJECT
 public:
  // What the pane asks of the window it sits in. The walk to a folder is the window's: the
  // pane changes its path and asks for the walk, whose listing comes back through showRows.
  struct Window {
    std::function<QString(int)> line;  // a language line, named in core/lines.h
    // Makes the phone pane the active one (the PC pane's label goes inactive).
    std::function<void()> activate;
    // While the window is not connected for file work a phone command only says to connect
    // first: true then.
    std::function<bool()> refuseOffline;
    // Connected for file work: the path label shows the path (after the failure path it
    // stays empty until a connection shows it again).
    std::function<bool()> connected;
    // Starts the walk from the phone's root to phonePath, which lists the folder reached.
    std::function<void()> navigate;
    // The next walk starts from the root's first folder again.
    std::function<void()> rewindWalk;
    // The failure path: the link is given up and `message` is shown.
    std::function<void(const QString& message)> fail;
  };

  // The controls go on `page`; they are made by the create… calls below, in the order the
  // page makes its controls (row by row, after the PC pane's of each row).
  PhonePane(QWidget* page, Window window);

  void createMemoryRow();  // Combo2, Label2, Button3 ("\"), Button5 ("..")
  void createPathLabel();  // sMOCesta
  void createList();       // ListMO

  QComboBox* Combo2() const { return combo2_; }
  QLabel* Label2() const { return label2_; }
  QPushButton* Button3() const { return button3_; }
  QPushButton* Button5() const { return button5_; }
  PathLabel* sMOCesta() const { return sMOCesta_; }
  PaneList* ListMO() const { return listMO_; }
  PaneStatusLine* statusMO() const { return statusMO_; }  // under the list, made with it

  // Folder names from the phone's root ([] is the root). It stays through a disconnect: the
  // next connection walks back to it.
  const QStringList& phonePath() const { return phonePath_; }
  void setPhonePath(const QStringList& path) { phonePath_ = path; }
  // phonePath's length + 1: a listing below the root begins with the parent row "[..]".
  int phonePathDepth() const { return phonePathDepth_; }
  void setPhonePathDepth(int depth) { phonePathDepth_ = depth; }
  // Free bytes of the memory shown last; an upload larger than this is refused.
  qint64 phoneFreeBytes() const { return phoneFreeBytes_; }
  void setPhoneFreeBytes(qint64 bytes) { phoneFreeBytes_ = bytes; }

  // Double-click / Enter: "[..]" goes to the parent, a folder row is entered; files are not
  // opened on the phone.
  void ListMODblClick();
  void Button3Click();  // the phone's root
  void Button5Click();  // the parent folder
  // Enters the folder `name` of the folder shown; throws Chyba for a name that cannot be sent.
  void EnterPhoneFolder(const QString& name);
  // Goes to the phone folder `path` from the root, as a walk from the root reaches it.
  void openPhoneFolder(const QStringList& path);
  // Cuts phonePath back to its first `size` folders and rebuilds the path label; the phone is
  // not told (the next job walks the shorter path from the root).
  void cutPhonePath(qsizetype size);
  // The phone has made the folder `name` in the folder shown and entered it: the path follows.
  void enterCreatedFolder(const QString& name);
  // Disconnecting and the failure path: no rows, no path or memory label.
  void clearPhonePane();
  // The message naming `name` when it cannot go to the phone in a request: a NUL, "/" or
  // "\\" in it (not a plain name), or more than `longest` characters; nullopt when it can.
  std::optional<QString> unsendableNameText(const QString& name, int longest) const;

  // A complete folder listing of the folder in phonePath read into rows, in listing order,
  // and whether any entry was dropped as damaged.
  struct Listing {
    std::vector<PaneRow> rows;
    bool damaged = false;
  };
  Listing readListing(const QByteArray& listing) const;
  // Shows `rows` sorted, the first selected, with the list's focus.
  void showRows(std::vector<PaneRow> rows);
  // How many listings showRows has shown: a command tells by it whether a job listed the folder.
  int listingsShown() const { return listingsShown_; }
  void showPathLabel();  // the path label for phonePath
  // The next listing puts the cursor on the row of this caption, where the folder holds one;
  // given several, on the first of them that it holds. Without either, a listing of the folder
  // shown before puts it back where it stood (on the next row when that one is gone), and a
  // listing of another folder on its first row.
  void placeCursorAfterListing(const QString& caption) { cursorAfterListing_ = QStringList{caption}; }
  void placeCursorAfterListing(const QStringList& captions) { cursorAfterListing_ = captions; }
  // The memory label: the free figure starts it, the total figure follows.
  void showFreeMemory(quint32 bytes);
  void showTotalMemory(quint32 bytes);
  void clearMemoryLabel();
  // The memory label's short form, for a window too narrow for the kilobytes (its tooltip).
  QString shortMemoryText() const;
  // The texts of the language now loaded: the memory label and the buttons' tooltips.
  void applyCaptions();
  // The root and parent buttons: enabled once the walk enters a folder.
  void setFolderButtonsEnabled(bool enabled);

  bool isActive() const { return sMOCesta_->isActive(); }
  // The path label's colour; the list's focus is the window's to move.
  void setActive(bool active) { sMOCesta_->setActive(active); }

 private:
  // After a change of phonePath: the label follows, the pane empties and the walk starts.
  // `cursorOn`: the caption of the row the cursor goes to when the listing comes (going up:
  // the folder left); the first row when it is empty or not listed.
  void showPhonePathChange(const QString& cursorOn = QString());
  QString memoryFigure(quint32 bytes) const;

  QWidget* page_;
  Window window_;
  QComboBox* combo2_ = nullptr;
  QLabel* label2_ = nullptr;
  QPushButton* button3_ = nullptr;
  QPushButton* button5_ = nullptr;
  PathLabel* sMOCesta_ = nullptr;
  PaneList* listMO_ = nullptr;
  PaneStatusLine* statusMO_ = nullptr;
  QStringList phonePath_;
  int phonePathDepth_ = 1;
  qint64 phoneFreeBytes_ = 0;
  // The memory figures the label shows, kept so that it can speak another language.
  QStringList cursorAfterListing_;
  std::optional<QStringList> shownPath_;
  int listingsShown_ = 0;  // the folder the rows shown last were listed from
  std::optional<quint32> shownFree_;
  std::optional<quint32> shownTotal_;
  void showMemoryLabel();
};
