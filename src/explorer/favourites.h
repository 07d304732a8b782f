// Favourite folders of both panes, without windows: the list rules, the menu captions, where
// the "*" menus open, and the two lists as the settings file keeps them.
#pragma once
#include <QJsonArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include "core/paths.h"  // phonePathLabel

namespace platform {
class ConfigStore;
}

// The value names under which the settings file keeps the two lists.
inline const QString kPCFavouritesValue = QStringLiteral("favourite PC folders");
inline const QString kPhoneFavouritesValue = QStringLiteral("favourite phone folders");

// Favourite folders in the order they were added, each folder at most once.
template <class Folder>
class FavouriteList {
 public:
  // False when `folder` is listed already; the list is then unchanged.
  bool add(const Folder& folder) {
    if (folders_.contains(folder)) return false;
    folders_.append(folder);
    return true;
  }
  // False when `index` names no favourite.
  bool remove(qsizetype index) {
    if (index < 0 || index >= folders_.size()) return false;
    folders_.removeAt(index);
    return true;
  }
  const QList<Folder>& folders() const { return folders_; }
  qsizetype size() const { return folders_.size(); }
  bool isEmpty() const { return folders_.isEmpty(); }
  const Folder& at(qsizetype index) const { return folders_.at(index); }

 private:
  QList<Folder> folders_;
};

// PC favourites: folders as the PC pane shows them ("/data/photos/").
using PCFavourites = FavouriteList<QString>;
// Phone favourites: folder names from the phone's root, as phonePath holds them ([] is the root).
using PhoneFavourites = FavouriteList<QStringList>;

struct FavouriteFolders {
  PCFavourites pc;
  PhoneFavourites phone;
};

// `path` as the PC pane lists it: clean, with one trailing "/"; empty when it is not absolute.
QString pcFavouriteFolder(const QString& path);
// A name the walk from the phone's root can enter: not empty, neither "\" nor "/" in it, and
// short enough for the folder-change packet.
bool isPhoneFolderName(const QString& name);

// A phone favourite's caption: its path label, "\" for the root.
QString phoneFavouriteCaption(const QStringList& path);
// A caption as a menu item's text, shown as it stands: an "&" would mark the item's shortcut
// letter and a tab would start its shortcut column.
QString menuItemText(const QString& caption);

// Where a click opens a "*" menu, in screen coordinates: right of and below the button, from
// the main window's outer top left corner and the button's place on its page.
QPoint favouriteMenuPosition(const QPoint& windowTopLeft, const QRect& button);

// The stored lists. An entry the program would not have written (not a text or a list, an empty
// or relative PC path, a phone folder name the walk could not enter, a repeat) is left
// out alone; the others are kept in their order.
PCFavourites pcFavouritesFromJson(const QJsonArray& stored);
PhoneFavourites phoneFavouritesFromJson(const QJsonArray& stored);
QJsonArray toJson(const PCFavourites& favourites);
QJsonArray toJson(const PhoneFavourites& favourites);

// Both lists from a store opened for reading (or not: then both are empty). A value that is
// not a list reads as an empty list.
FavouriteFolders readFavourites(const platform::ConfigStore& store);
// Each write replaces its own value only; both throw platform::ConfigError when the file
// cannot be written.
void writeFavourites(platform::ConfigStore& store, const PCFavourites& favourites);
void writeFavourites(platform::ConfigStore& store, const PhoneFavourites& favourites);
