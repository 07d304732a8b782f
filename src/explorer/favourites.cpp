// Favourite folders of both panes, without windows: list rules, captions, the stored lists.
#include "explorer/favourites.h"
#include "core/paths.h"

#include <QDir>
#include <optional>

#include "obex/packets.h"
#include "platform/ConfigStore.h"

namespace {

// The menu opens this far below the button's bottom edge.
constexpr int kMenuDrop = 20;

// Each list is read by its own call, so a broken value empties that list and leaves the other
// intact. Only ConfigError is caught; another exception would reach the caller.
QJsonArray storedList(const platform::ConfigStore& store, const QString& name) {
  try {
    return store.readArray(name);
  } catch (const platform::ConfigError&) {
    return QJsonArray();  // not a list: as if none were kept
  }
}

// A stored phone folder: a list of names the walk can enter; nothing for anything else.
std::optional<QStringList> phoneFolderFromJson(const QJsonValue& stored) {
  if (!stored.isArray()) return std::nullopt;
  QStringList path;
  for (const QJsonValue& name : stored.toArray()) {
    // One bad name rejects the whole path, since skipping it alone would leave a path to a
    // different folder. An empty array passes the loop and gives an empty path, the root, which is
    // not the same as nullopt.
    if (!name.isString() || !isPhoneFolderName(name.toString())) return std::nullopt;
    path << name.toString();
  }
  return path;
}

}  // namespace

QString pcFavouriteFolder(const QString& path) {
  if (!QDir::isAbsolutePath(path)) return QString();
  // Only the text is worked on, so the folder need not exist. "/data//photos" and "/data/photos/"
  // both end as "/data/photos/", which lets the list spot repeats by comparing strings.
  return withTrailingSeparator(QDir::cleanPath(path));
}

bool isPhoneFolderName(const QString& name) {
  return !name.isEmpty() && name.size() <= obex::kMaxEnterFolderName && !name.contains(u'\\') && !name.contains(u'/');
}

QString phoneFavouriteCaption(const QStringList& path) {
  return path.isEmpty() ? QStringLiteral("\\") : phonePathLabel(path);
}

QString menuItemText(const QString& caption) {
  QString text = caption;
  // "R&D" becomes "R&&D", which the menu draws as "R&D".
  text.replace(u'&', QStringLiteral("&&"));
  text.replace(u'\t', u' ');
  return text;
}

QPoint favouriteMenuPosition(const QPoint& windowTopLeft, const QRect& button) {
  // left() + width() is one more than QRect::right(). With the window at (100, 50) and a 19 by 20
  // button at (400, 1), the menu opens at (519, 91).
  return QPoint(windowTopLeft.x() + button.left() + button.width(),
                windowTopLeft.y() + button.top() + button.height() + kMenuDrop);
}

PCFavourites pcFavouritesFromJson(const QJsonArray& stored) {
  PCFavourites favourites;
  for (const QJsonValue& entry : stored) {
    const QString folder = entry.isString() ? pcFavouriteFolder(entry.toString()) : QString();
    if (!folder.isEmpty()) favourites.add(folder);
  }
  return favourites;
}

// The optional is tested for presence, not for an empty path, so a stored root favourite survives.
PhoneFavourites phoneFavouritesFromJson(const QJsonArray& stored) {
  PhoneFavourites favourites;
  for (const QJsonValue& entry : stored)
    if (const std::optional<QStringList> path = phoneFolderFromJson(entry)) favourites.add(*path);
  return favourites;
}

QJsonArray toJson(const PCFavourites& favourites) { return QJsonArray::fromStringList(favourites.folders()); }

QJsonArray toJson(const PhoneFavourites& favourites) {
  QJsonArray stored;
  for (const QStringList& path : favourites.folders()) stored.append(QJsonArray::fromStringList(path));
  return stored;
}

FavouriteFolders readFavourites(const platform::ConfigStore& store) {
  return FavouriteFolders{pcFavouritesFromJson(storedList(store, kPCFavouritesValue)),
                          phoneFavouritesFromJson(storedList(store, kPhoneFavouritesValue))};
}

void writeFavourites(platform::ConfigStore& store, const PCFavourites& favourites) {
  store.writeArray(kPCFavouritesValue, toJson(favourites));
}

// Entries left out on reading are gone from the store once the list is written back.
void writeFavourites(platform::ConfigStore& store, const PhoneFavourites& favourites) {
  store.writeArray(kPhoneFavouritesValue, toJson(favourites));
}
