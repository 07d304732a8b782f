// The "*" menus on a bare window of their own, with no main window: what they ask of the
// window (the folders shown, opening one, whether the phone can open one, the settings write),
// and the real settings file.
#include <gtest/gtest.h>
#include <QAction>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include "explorer/favouritemenus.h"
#include "platform/ConfigStore.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// The items above a menu's separator.
QStringList favouriteTexts(const QMenu* menu, const QAction* separator) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (action == separator) break;
    texts << action->text();
  }
  return texts;
}

// Gives the menus a set of callbacks in place of a main window: the folder fields say what the
// panes show, opened and writes record what the menus asked for. The items are filled in when a
// popup handler runs, so a test calls pcFavourites() or phoneFavourites() before it picks one.
class FavouriteMenusAlone : public ::testing::Test {
 protected:
  FavouriteMenusAlone() {
    pcButton->setGeometry(421, 22, 19, 19);
    phoneButton->setGeometry(864, 22, 19, 19);
    // The constructor's body runs after home is in place, so this reads the temporary settings.
    menus.readFavouriteFolders();
  }

  FavouriteMenus::Window window() {
    // The callbacks capture the fixture and not the values, so a folder changed in the middle of a
    // test counts from the next call on.
    return {.pcFolder = [this] { return pcFolder; },
            .phoneFolder = [this] { return phoneFolder; },
            .openPCFolder = [this](const QString& folder) { opened << folder; },
            .openPhoneFolder = [this](const QStringList& path) { opened << path.join(u'|'); },
            .phoneFolderOpenable = [this] { return phoneOpenable; },
            .writeSettings =
                [this](const std::function<void(platform::ConfigStore&)>& write) {
                  ++writes;
                  platform::ConfigStore store;
                  write(store);
                }};
  }

  // Opens a menu as it opens on a click, and reads what is above its separator.
  QStringList pcFavourites() {
    menus.PopDirPCPopup();
    return favouriteTexts(menus.PopDirPC(), menus.N3());
  }
  QStringList phoneFavourites() {
    menus.PopDirMOPopup();
    return favouriteTexts(menus.PopDirMO(), menus.N4());
  }

  // Reads the file directly, not through ConfigStore, to see what is really on the disk. A missing
  // file gives an empty object.
  QJsonObject stored() const {
    QFile file(home.settingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object();
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  QString pcFolder = QStringLiteral("/data/photos/");
  QStringList phoneFolder{QStringLiteral("mmc"), QStringLiteral("Games")};
  bool phoneOpenable = false;
  QStringList opened;
  int writes = 0;
  QWidget owner;
  // The owner is the buttons' parent and deletes them.
  QToolButton* pcButton = new QToolButton(&owner);
  QToolButton* phoneButton = new QToolButton(&owner);
  // Must stay the last field: its initializer uses the owner, the buttons and the callbacks'
  // fields, and it is destroyed before them.
  FavouriteMenus menus{&owner, pcButton, phoneButton, window()};
};

TEST_F(FavouriteMenusAlone, AddingTakesEachPanesFolderFromTheWindowAndKeepsItInTheSettingsFile) {
  menus.Pidataktulnadres1()->trigger();
  menus.Pidataktulnadres1()->trigger();  // once is enough
  menus.Pidataktulnadres2()->trigger();
  // Three triggers but two writes: the second add finds "/data/photos/" already there and leaves
  // the file alone.
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(pcFavourites(), QStringList{"/data/photos/"});
  EXPECT_EQ(phoneFavourites(), QStringList{"mmc\\Games\\"});
  EXPECT_EQ(stored().value(kPCFavouritesValue).toArray(), QJsonArray{"/data/photos/"});
  // A phone favourite is stored as an array of its parts; the backslashes belong to the menu text
  // only.
  EXPECT_EQ(stored().value(kPhoneFavouritesValue).toArray(), (QJsonArray{QJsonArray{"mmc", "Games"}}));

  // Stands for the next start of the program: it shares nothing with the first object but the
  // settings file.
  FavouriteMenus again(&owner, new QToolButton(&owner), new QToolButton(&owner), window());
  again.readFavouriteFolders();
  EXPECT_EQ(again.favourites().pc.folders(), QStringList{"/data/photos/"});
}

TEST_F(FavouriteMenusAlone, AFolderThatIsNotAbsoluteIsNotAdded) {
  pcFolder = QStringLiteral("relative/folder/");
  menus.Pidataktulnadres1()->trigger();
  EXPECT_EQ(writes, 0);
  EXPECT_TRUE(pcFavourites().isEmpty());
}

TEST_F(FavouriteMenusAlone, ChoosingAFavouriteAsksTheWindowToOpenIt) {
  menus.Pidataktulnadres1()->trigger();
  menus.Pidataktulnadres2()->trigger();
  // Refills the menu, so that its first action is the favourite and not the separator.
  pcFavourites();
  menus.PopDirPC()->actions().first()->trigger();
  EXPECT_EQ(opened, QStringList{"/data/photos/"});

  phoneFavourites();
  EXPECT_FALSE(menus.PopDirMO()->actions().first()->isEnabled()) << "the phone cannot open a folder now";
  phoneOpenable = true;
  // Whether the item is enabled is settled as the menu opens, so the changed flag shows only after
  // this call.
  phoneFavourites();
  QAction* phoneItem = menus.PopDirMO()->actions().first();
  ASSERT_TRUE(phoneItem->isEnabled());
  phoneItem->trigger();
  EXPECT_EQ(opened, (QStringList{"/data/photos/", "mmc|Games"}));

  menus.openPCFavourite(5);  // no such favourite
  menus.openPhoneFavourite(-1);
  EXPECT_EQ(opened.size(), 2);
}

TEST_F(FavouriteMenusAlone, RemovingTakesTheFavouriteOutOfTheMenuAndTheFile) {
  for (const char* folder : {"/a/", "/b/", "/c/"}) {
    pcFolder = QString::fromLatin1(folder);
    menus.Pidataktulnadres1()->trigger();
  }
  pcFavourites();
  // Index 1 is "/b/", the second one added; the order of the others must hold.
  menus.RemoveFavouritePC()->actions().at(1)->trigger();
  EXPECT_EQ(pcFavourites(), (QStringList{"/a/", "/c/"}));
  EXPECT_EQ(stored().value(kPCFavouritesValue).toArray(), (QJsonArray{"/a/", "/c/"}));
  menus.removePCFavourite(7);  // no such favourite: nothing is written
  // Three adds and one removal; the index 7 adds nothing to the count.
  EXPECT_EQ(writes, 4);
}

TEST_F(FavouriteMenusAlone, AClickOpensTheMenuFromTheOwnersCornerRightOfAndBelowTheButton) {
  owner.setGeometry(40, 60, 905, 700);
  // For the PC button this is x = 40 + 421 + 19 = 480 and y = 60 + 22 + 19 + 20 = 121: past the
  // button's own width and height, then 20 further down.
  EXPECT_EQ(menus.favouriteMenuPoint(pcButton), QPoint(40 + 421 + 19, 60 + 22 + 19 + 20));
  EXPECT_EQ(menus.favouriteMenuPoint(phoneButton), QPoint(40 + 864 + 19, 60 + 22 + 19 + 20));
}

TEST_F(FavouriteMenusAlone, TheCaptionsAreTheLanguagesOwn) {
  menus.setCaptions(QStringLiteral("Add"), QStringLiteral("Remove"));
  EXPECT_EQ(menus.Pidataktulnadres1()->text(), "Add");
  EXPECT_EQ(menus.Pidataktulnadres2()->text(), "Add");
  EXPECT_EQ(menus.RemoveFavouritePC()->title(), "Remove");
  EXPECT_EQ(menus.RemoveFavouriteMO()->title(), "Remove");
}

}  // namespace
