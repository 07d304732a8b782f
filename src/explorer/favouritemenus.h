// FavouriteMenus: the menus of both panes' "*" buttons and the favourite folders they show.
#pragma once
#include <QObject>
#include <QPoint>
#include <QStringList>
#include <functional>

#include "explorer/favourites.h"

class QAction;
class QMenu;
class QToolButton;
class QWidget;

class FavouriteMenus : public QObject {
  Q_OBJECT
 public:
  // What the menus ask of the window they open on.
  struct Window {
    std::function<QString()> pcFolder;         // the folder the PC pane shows
    std::function<QStringList()> phoneFolder;  // the phone pane's folder, from the root
    std::function<void(const QString&)> openPCFolder;
    std::function<void(const QStringList&)> openPhoneFolder;
    // May a phone folder be opened now (connected for file work)? Its favourites are off else.
    std::function<bool()> phoneFolderOpenable;
    // Runs a write on the settings file; a file that cannot be written is the window's to report.
    std::function<void(const std::function<void(platform::ConfigStore&)>&)> writeSettings;
  };

  // The menus belong to `owner` (the main window, from whose corner a click's menu is placed)
  // and open from the two buttons. They show no favourites until readFavouriteFolders.
  FavouriteMenus(QWidget* owner, QToolButton* pcButton, QToolButton* phoneButton, Window window);

  QMenu* PopDirPC() const { return popDirPC_; }
  QMenu* PopDirMO() const { return popDirMO_; }
  QAction* N3() const { return n3_; }
  QAction* N4() const { return n4_; }
  QAction* Pidataktulnadres1() const { return add1_; }
  QAction* Pidataktulnadres2() const { return add2_; }
  QMenu* RemoveFavouritePC() const { return removePC_; }
  QMenu* RemoveFavouriteMO() const { return removeMO_; }
  const FavouriteFolders& favourites() const { return favourites_; }

  // The captions of the add entries and the remove submenus, in the language loaded.
  void setCaptions(const QString& addCurrentFolder, const QString& removeFavourite);

  void readFavouriteFolders();
  void PopDirPCPopup();  // fills the menu as it opens
  void PopDirMOPopup();
  void Pidataktulnadres1Click();  // adds the PC pane's folder
  void Pidataktulnadres2Click();  // adds the phone pane's folder
  void openPCFavourite(qsizetype index);
  void openPhoneFavourite(qsizetype index);
  void removePCFavourite(qsizetype index);
  void removePhoneFavourite(qsizetype index);
  // The designed place of a clicked "*" button's menu, in screen coordinates.
  QPoint favouriteMenuPoint(const QToolButton* button) const;

 private:
  void buildFavouriteMenus(QToolButton* pcButton, QToolButton* phoneButton);
  template <class List>
  void save(const List& favourites);

  QWidget* owner_;
  Window window_;
  FavouriteFolders favourites_;
  QMenu* popDirPC_ = nullptr;
  QMenu* popDirMO_ = nullptr;
  QAction* n3_ = nullptr;
  QAction* n4_ = nullptr;
  QAction* add1_ = nullptr;
  QAction* add2_ = nullptr;
  QMenu* removePC_ = nullptr;
  QMenu* removeMO_ = nullptr;
};
