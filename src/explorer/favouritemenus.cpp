// The "*" menus of both panes: favourite folders above the separator, the entry that adds the
// pane's current folder, and the submenu that removes a favourite. The lists and their rules
// are in favourites.cpp; this file only moves them in and out of the menus and the settings.
#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

#include "app/ComPort.h"
#include "explorer/favourites.h"
#include "link/channel.h"
#include "platform/ConfigStore.h"
#include "platform/Prompts.h"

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

QMenu* favouriteMenu(TForm3* owner, QAction*& separator, QAction*& addEntry, QMenu*& removeMenu) {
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

// Keeps one list in the settings file. A file that cannot be written is reported; the list
// stays as it is for this run.
template <class List>
void saveFavourites(const TForm3& form, const List& favourites) {
  form.writeSettings([&](platform::ConfigStore& store) { writeFavourites(store, favourites); });
}

}  // namespace

void TForm3::buildFavouriteMenus() {
  PopDirPC = favouriteMenu(this, N3, Pidataktulnadres1, RemoveFavouritePC);
  PopDirMO = favouriteMenu(this, N4, Pidataktulnadres2, RemoveFavouriteMO);
  for (const auto& pair : {std::pair{Button16, PopDirPC}, std::pair{Button17, PopDirMO}}) {
    // Plain copies: clang 14 cannot capture a structured binding in a lambda.
    QToolButton* button = pair.first;
    QMenu* menu = pair.second;
    // A menu set on the button itself would draw an arrow over the "*".
    connect(button, &QToolButton::clicked, menu, [this, button, menu] { menu->popup(favouriteMenuPoint(button)); });
    new RightClickOpensMenu(button, menu);
  }
  connect(PopDirPC, &QMenu::aboutToShow, this, guarded([this] { PopDirPCPopup(); }));
  connect(PopDirMO, &QMenu::aboutToShow, this, guarded([this] { PopDirMOPopup(); }));
  connect(Pidataktulnadres1, &QAction::triggered, this, guarded([this] { Pidataktulnadres1Click(); }));
  connect(Pidataktulnadres2, &QAction::triggered, this, guarded([this] { Pidataktulnadres2Click(); }));
}

// From the corner of the window's own area: the 20 pixels below the button make room for the
// menu bar, and the window system's title bar, above that corner, takes no part in it.
QPoint TForm3::favouriteMenuPoint(const QToolButton* button) const {
  return favouriteMenuPosition(geometry().topLeft(), button->geometry());
}

void TForm3::readFavouriteFolders() {
  platform::ConfigStore store;
  store.openForReading();  // no settings file: no favourites
  favourites = readFavourites(store);
}

void TForm3::PopDirPCPopup() {
  fillFavouriteMenu(
      PopDirPC, N3, RemoveFavouritePC, favourites.pc.folders(), true, [this](qsizetype i) { openPCFavourite(i); },
      [this](qsizetype i) { removePCFavourite(i); });
}

void TForm3::PopDirMOPopup() {
  fillFavouriteMenu(
      PopDirMO, N4, RemoveFavouriteMO, phoneCaptions(favourites.phone), connectedForFileWork(),
      [this](qsizetype i) { openPhoneFavourite(i); }, [this](qsizetype i) { removePhoneFavourite(i); });
}

void TForm3::Pidataktulnadres1Click() {
  const QString folder = pcFavouriteFolder(state.currentPCPath);
  if (!folder.isEmpty() && favourites.pc.add(folder)) saveFavourites(*this, favourites.pc);
}

void TForm3::Pidataktulnadres2Click() {
  if (favourites.phone.add(state.phonePath)) saveFavourites(*this, favourites.phone);
}

// As a double-click on a folder row opens it.
void TForm3::openPCFavourite(qsizetype index) {
  if (index < 0 || index >= favourites.pc.size()) return;
  PCFolderListing(favourites.pc.at(index));
  FormResize();
  RefreshPCPaneLayout();
  FormResize();
}

void TForm3::openPhoneFavourite(qsizetype index) {
  if (index < 0 || index >= favourites.phone.size()) return;
  if (refusePhoneCommandOffline()) return;
  openPhoneFolder(favourites.phone.at(index));
}

void TForm3::removePCFavourite(qsizetype index) {
  if (favourites.pc.remove(index)) saveFavourites(*this, favourites.pc);
}

void TForm3::removePhoneFavourite(qsizetype index) {
  if (favourites.phone.remove(index)) saveFavourites(*this, favourites.phone);
}
