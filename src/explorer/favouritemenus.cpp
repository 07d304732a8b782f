// The "*" menus of both panes: favourite folders above the separator, the entry that adds the
// pane's current folder, and the submenu that removes a favourite. The lists and their rules
// are in favourites.cpp; this file only moves them in and out of the menus and the settings.
#include "explorer/favouritemenus.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWidget>
#include <utility>

#include "platform/ConfigStore.h"
#include "platform/guarded.h"

namespace {

const QString kDesignedAddCaption = QStringLiteral("Přidat aktuální adresář");
const QString kDesignedRemoveCaption = QStringLiteral("Odebrat z oblíbených");

// The right mouse button on a "*" button opens its menu where the mouse is.
class RightClickOpensMenu : public QObject {
 public:
  RightClickOpensMenu(QToolButton* button, QMenu* menu) : QObject(button), menu_(menu) {
    button->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
    const auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::RightButton) return false;
    menu_->popup(press->globalPosition().toPoint());
    return true;
  }

 private:
  QMenu* menu_;
};

QMenu* favouriteMenu(QWidget* owner, QAction*& separator, QAction*& addEntry, QMenu*& removeMenu) {
  auto* menu = new QMenu(owner);
  separator = menu->addSeparator();
  addEntry = menu->addAction(kDesignedAddCaption);
  removeMenu = menu->addMenu(kDesignedRemoveCaption);
  return menu;
}

// Puts one item per favourite above the separator and into the remove submenu, each calling
// its handler with the favourite's index, in place of the items of the previous opening.
void fillFavouriteMenu(QMenu* menu, QAction* separator, QMenu* removeMenu, const QStringList& captions, bool openable,
                       const std::function<void(qsizetype)>& open, const std::function<void(qsizetype)>& remove) {
  for (QAction* old : menu->actions()) {
    if (old == separator) break;
    delete old;
  }
  removeMenu->clear();
  for (qsizetype i = 0; i < captions.size(); ++i) {
    auto* item = new QAction(menuItemText(captions.at(i)), menu);
    item->setEnabled(openable);
    QObject::connect(item, &QAction::triggered, menu, guarded([open, i] { open(i); }));
    menu->insertAction(separator, item);
    QAction* removal = removeMenu->addAction(menuItemText(captions.at(i)));
    QObject::connect(removal, &QAction::triggered, menu, guarded([remove, i] { remove(i); }));
  }
  removeMenu->setEnabled(!captions.isEmpty());
}

QStringList phoneCaptions(const PhoneFavourites& favourites) {
  QStringList captions;
  for (const QStringList& path : favourites.folders()) captions << phoneFavouriteCaption(path);
  return captions;
}

}  // namespace

FavouriteMenus::FavouriteMenus(QWidget* owner, QToolButton* pcButton, QToolButton* phoneButton, Window window)
    : QObject(owner), owner_(owner), window_(std::move(window)) {
  buildFavouriteMenus(pcButton, phoneButton);
}

void FavouriteMenus::buildFavouriteMenus(QToolButton* pcButton, QToolButton* phoneButton) {
  popDirPC_ = favouriteMenu(owner_, n3_, add1_, removePC_);
  popDirMO_ = favouriteMenu(owner_, n4_, add2_, removeMO_);
  for (const auto& pair : {std::pair{pcButton, popDirPC_}, std::pair{phoneButton, popDirMO_}}) {
    // Plain copies: clang 14 cannot capture a structured binding in a lambda.
    QToolButton* button = pair.first;
    QMenu* menu = pair.second;
    // A menu set on the button itself would draw an arrow over the "*".
    connect(button, &QToolButton::clicked, menu, [this, button, menu] { menu->popup(favouriteMenuPoint(button)); });
    new RightClickOpensMenu(button, menu);
  }
  connect(popDirPC_, &QMenu::aboutToShow, this, guarded([this] { PopDirPCPopup(); }));
  connect(popDirMO_, &QMenu::aboutToShow, this, guarded([this] { PopDirMOPopup(); }));
  connect(add1_, &QAction::triggered, this, guarded([this] { Pidataktulnadres1Click(); }));
  connect(add2_, &QAction::triggered, this, guarded([this] { Pidataktulnadres2Click(); }));
}

void FavouriteMenus::setCaptions(const QString& addCurrentFolder, const QString& removeFavourite) {
  add1_->setText(addCurrentFolder);
  add2_->setText(addCurrentFolder);
  removePC_->setTitle(removeFavourite);
  removeMO_->setTitle(removeFavourite);
}

// Keeps one list in the settings file. A file that cannot be written is reported; the list
// stays as it is for this run.
template <class List>
void FavouriteMenus::save(const List& favourites) {
  window_.writeSettings([&](platform::ConfigStore& store) { writeFavourites(store, favourites); });
}

// From the corner of the window's own area: the 20 pixels below the button make room for the
// menu bar, and the window system's title bar, above that corner, takes no part in it.
QPoint FavouriteMenus::favouriteMenuPoint(const QToolButton* button) const {
  return favouriteMenuPosition(owner_->geometry().topLeft(), button->geometry());
}

void FavouriteMenus::readFavouriteFolders() {
  platform::ConfigStore store;
  store.openForReading();  // no settings file: no favourites
  favourites_ = readFavourites(store);
}

void FavouriteMenus::PopDirPCPopup() {
  fillFavouriteMenu(
      popDirPC_, n3_, removePC_, favourites_.pc.folders(), true, [this](qsizetype i) { openPCFavourite(i); },
      [this](qsizetype i) { removePCFavourite(i); });
}

void FavouriteMenus::PopDirMOPopup() {
  fillFavouriteMenu(
      popDirMO_, n4_, removeMO_, phoneCaptions(favourites_.phone), window_.phoneFolderOpenable(),
      [this](qsizetype i) { openPhoneFavourite(i); }, [this](qsizetype i) { removePhoneFavourite(i); });
}

void FavouriteMenus::Pidataktulnadres1Click() {
  const QString folder = pcFavouriteFolder(window_.pcFolder());
  if (!folder.isEmpty() && favourites_.pc.add(folder)) save(favourites_.pc);
}

void FavouriteMenus::Pidataktulnadres2Click() {
  if (favourites_.phone.add(window_.phoneFolder())) save(favourites_.phone);
}

void FavouriteMenus::openPCFavourite(qsizetype index) {
  if (index < 0 || index >= favourites_.pc.size()) return;
  window_.openPCFolder(favourites_.pc.at(index));
}

void FavouriteMenus::openPhoneFavourite(qsizetype index) {
  if (index < 0 || index >= favourites_.phone.size()) return;
  window_.openPhoneFolder(favourites_.phone.at(index));
}

void FavouriteMenus::removePCFavourite(qsizetype index) {
  if (favourites_.pc.remove(index)) save(favourites_.pc);
}

void FavouriteMenus::removePhoneFavourite(qsizetype index) {
  if (favourites_.phone.remove(index)) save(favourites_.phone);
}
