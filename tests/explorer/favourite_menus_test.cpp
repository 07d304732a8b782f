// The "*" menus of the main window with real folders and a real settings file: adding, listing,
// opening and removing PC favourites, the stored lists read at start, and a file that cannot
// be written. The phone favourites' walks are in tests/e2e/favourites_test.cpp.
#include <gtest/gtest.h>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "app/ComPort.h"
#include "explorer/pclisting.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// The designed values and "operator", as the settings dialog and the compose window keep them.
const QJsonObject kDesignedValues{{"číslo portu", "ttyUSB0"}, {"rychlost", 115200}, {"rychlost2", 256000},
                                  {"číslo portu2", "ttyS1"},  {"jazyk", "EN"},      {"operator", "+420602909909"}};

// A menu's items as texts: "---" for the separator, a submenu's title followed by " >".
QStringList itemTexts(const QMenu* menu) {
  QStringList texts;
  for (const QAction* action : menu->actions()) {
    if (action->isSeparator())
      texts << QStringLiteral("---");
    else if (action->menu())
      texts << action->menu()->title() + QStringLiteral(" >");
    else
      texts << action->text();
  }
  return texts;
}

QJsonObject settingsObject(const TempConfigHome& home) {
  QFile file(home.settingsPath());
  // A missing file gives an empty object, in which every value reads as absent.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QJsonDocument::fromJson(file.readAll()).object();
}

// Runs the whole TForm3 against temporary settings and temporary folders. The favourites are read
// as the window starts, so a test that needs stored values writes them before startWindow(). The
// window is local to each test and is gone before the fixture's folders are.
class FavouriteMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home.isValid());
    ASSERT_TRUE(folders.isValid());
    // Qt takes a lone "&" in a menu text as the mark of a mnemonic. The third name shows that the
    // menus escape it with menuItemText() while the stored path keeps it plain.
    for (const char* name : {"alpha", "beta", "Tom & Jerry"}) ASSERT_TRUE(QDir(folders.path()).mkdir(name));
    QFile file(folder("beta") + "song.mid");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }

  // The folder as the PC pane shows it, with its trailing "/".
  QString folder(const QString& name) const { return folders.path() + u'/' + name + u'/'; }

  std::unique_ptr<TForm3> startWindow() {
    auto form = std::make_unique<TForm3>();
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_TRUE(showActive(*form));
    return form;
  }

  // Opens the PC pane's "*" menu as a click does and reads its items; the menu is closed after.
  static QStringList pcMenu(TForm3& form) { return openAndRead(form.Button16, form.favouriteMenus->PopDirPC()); }
  static QStringList phoneMenu(TForm3& form) { return openAndRead(form.Button17, form.favouriteMenus->PopDirMO()); }

  static QStringList openAndRead(QToolButton* button, QMenu* menu) {
    // The click returns while the menu is still open, so its items can be read here. It is hidden
    // afterwards so that the next click finds no open popup in the way.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(menu->isVisible());
    const QStringList texts = itemTexts(menu);
    menu->hide();
    return texts;
  }

  // Lists `path` and chooses "add the current folder" from the PC menu.
  void addPCFolder(TForm3& form, const QString& path) {
    // The listing comes first, because the entry adds whatever folder the PC pane shows at that
    // moment. The menu is then opened and closed as a user would before choosing.
    form.PCFolderListing(path);
    pcMenu(form);
    form.favouriteMenus->Pidataktulnadres1()->trigger();
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  QTemporaryDir folders;
};

TEST_F(FavouriteMenus, EachMenuHoldsTheSeparatorTheAddEntryAndTheRemoveSubmenu) {
  auto form = startWindow();
  // With no favourites the separator is the first item; later tests rely on that and take "---" in
  // first place to mean an empty list.
  const QStringList designed{"---", form->line(kLineAddCurrentFolder), form->line(kLineRemoveFavourite) + " >"};
  EXPECT_EQ(pcMenu(*form), designed);
  EXPECT_EQ(phoneMenu(*form), designed);
  EXPECT_FALSE(form->favouriteMenus->RemoveFavouritePC()->isEnabled());  // nothing to remove yet
  EXPECT_FALSE(form->favouriteMenus->RemoveFavouriteMO()->isEnabled());
  EXPECT_TRUE(form->favouriteMenus->Pidataktulnadres1()->isEnabled());
  EXPECT_TRUE(form->favouriteMenus->Pidataktulnadres2()->isEnabled());
  EXPECT_EQ(form->Button16->toolTip(), form->line(kLineFavouriteFolders));
  EXPECT_EQ(form->Button17->toolTip(), form->line(kLineFavouriteFolders));
}

TEST_F(FavouriteMenus, AClickOpensTheMenuRightOfAndBelowTheButtonAndTheRightButtonWhereTheMouseIs) {
  auto form = startWindow();
  // The menus open exactly where they are asked to, not moved into the small offscreen screen.
  for (QMenu* menu : {form->favouriteMenus->PopDirPC(), form->favouriteMenus->PopDirMO()})
    menu->setAttribute(Qt::WA_DontShowOnScreen);
  for (auto [button, menu] : {std::pair{form->Button16, form->favouriteMenus->PopDirPC()},
                              std::pair{form->Button17, form->favouriteMenus->PopDirMO()}}) {
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(menu->isVisible());
    // The sums below use left + width, because QRect::right() is one less than that. The button's
    // geometry is relative to the window, hence the added corner.
    const QRect place = button->geometry();
    const QPoint corner = form->geometry().topLeft();
    EXPECT_EQ(menu->pos(),
              QPoint(corner.x() + place.left() + place.width(), corner.y() + place.top() + place.height() + 20));
    menu->hide();

    // The point (4, 7) lies inside the button, away from where a left click opens the menu, so the
    // two ways cannot be mistaken for each other.
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(4, 7));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), button->mapToGlobal(QPoint(4, 7)));
    menu->hide();
  }
}

TEST_F(FavouriteMenus, AddingListsTheCurrentFolderAboveTheSeparatorOnceInTheOrderAdded) {
  // Gives the file other values beforehand, so that the test can show that adding favourites
  // leaves them alone.
  ASSERT_TRUE(home.writeSettings(kDesignedValues));
  auto form = startWindow();
  addPCFolder(*form, folder("beta"));
  addPCFolder(*form, folder("Tom & Jerry"));
  addPCFolder(*form, folder("beta"));  // already a favourite
  addPCFolder(*form, folders.path());  // listed without its trailing "/"

  EXPECT_EQ(pcMenu(*form), (QStringList{menuItemText(folder("beta")), menuItemText(folder("Tom & Jerry")),
                                        menuItemText(folders.path() + u'/'), "---", form->line(kLineAddCurrentFolder),
                                        form->line(kLineRemoveFavourite) + " >"}));
  // The first three items are the favourites. The submenu must offer the same ones in the same
  // order, because a removal goes by position.
  EXPECT_EQ(itemTexts(form->favouriteMenus->RemoveFavouritePC()), pcMenu(*form).mid(0, 3));
  EXPECT_EQ(itemTexts(form->favouriteMenus->PopDirMO()).size(), 3);  // the phone's list is its own

  QJsonObject stored = settingsObject(home);
  // take() also removes the list from the object, so what is left can be compared as a whole with
  // the designed values.
  EXPECT_EQ(stored.take(kPCFavouritesValue).toArray(),
            (QJsonArray{folder("beta"), folder("Tom & Jerry"), folders.path() + u'/'}));
  EXPECT_EQ(stored, kDesignedValues);  // the other values are as they were
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FavouriteMenus, ChoosingAFavouriteListsItAsADoubleClickOnItsRowWould) {
  auto form = startWindow();
  addPCFolder(*form, folder("beta"));
  // Moves the PC pane to another folder and makes the phone pane active, so that beta and the
  // active PC pane seen at the end can only come from the favourite.
  form->PCFolderListing(folder("alpha"));
  form->phonePane->ListMO()->setFocus();
  form->activatePhonePane();

  // Clicked directly and not through pcMenu(), which would hide the menu again: the next click
  // needs it open to hit the item's rectangle.
  QTest::mouseClick(form->Button16, Qt::LeftButton);
  QAction* favourite = form->favouriteMenus->PopDirPC()->actions().first();
  QTest::mouseClick(form->favouriteMenus->PopDirPC(), Qt::LeftButton, {},
                    form->favouriteMenus->PopDirPC()->actionGeometry(favourite).center());
  EXPECT_FALSE(form->favouriteMenus->PopDirPC()->isVisible());

  EXPECT_EQ(form->pcPane->currentPCPath(), folder("beta"));
  EXPECT_EQ(form->pcPane->sPCCesta()->text(), folder("beta"));
  EXPECT_EQ(form->pcPane->listPC()->rows(), listPCFolder(folder("beta")));
  EXPECT_EQ(form->pcPane->listPC()->currentRowIndex(), 0);
  EXPECT_TRUE(form->pcPaneActive());
  EXPECT_TRUE(form->pcPane->Button2()->isEnabled());
}

TEST_F(FavouriteMenus, RemovingAFavouriteTakesItOutOfTheMenuAndTheFile) {
  auto form = startWindow();
  for (const char* name : {"alpha", "beta", "Tom & Jerry"}) addPCFolder(*form, folder(name));
  // Fills the remove submenu, whose positions then match the list: 0 is alpha, 1 is beta.
  pcMenu(*form);
  form->favouriteMenus->RemoveFavouritePC()->actions().at(1)->trigger();  // beta

  EXPECT_EQ(pcMenu(*form).mid(0, 3), (QStringList{folder("alpha"), menuItemText(folder("Tom & Jerry")), "---"}));
  EXPECT_EQ(itemTexts(form->favouriteMenus->RemoveFavouritePC()),
            (QStringList{folder("alpha"), menuItemText(folder("Tom & Jerry"))}));
  EXPECT_EQ(settingsObject(home).value(kPCFavouritesValue).toArray(),
            (QJsonArray{folder("alpha"), folder("Tom & Jerry")}));

  form->favouriteMenus->RemoveFavouritePC()->actions().at(0)->trigger();
  // Opens the menu again so that the submenu is filled anew. Position 0, alpha until now, is then
  // "Tom & Jerry".
  pcMenu(*form);
  form->favouriteMenus->RemoveFavouritePC()->actions().at(0)->trigger();
  EXPECT_EQ(pcMenu(*form).first(), "---");
  EXPECT_FALSE(form->favouriteMenus->RemoveFavouritePC()->isEnabled());
  // toArray() gives an empty array for an absent value too, so this holds whether the list is
  // stored empty or left out.
  EXPECT_EQ(settingsObject(home).value(kPCFavouritesValue).toArray(), QJsonArray());
}

TEST_F(FavouriteMenus, FavouritesSurviveARestart) {
  {
    // The block ends the first window before the second starts, so the favourites can pass between
    // them only through the file.
    auto first = startWindow();
    addPCFolder(*first, folder("alpha"));
    addPCFolder(*first, folder("beta"));
  }
  auto second = startWindow();
  EXPECT_EQ(pcMenu(*second).mid(0, 3), (QStringList{folder("alpha"), folder("beta"), "---"}));
  second->favouriteMenus->PopDirPC()->actions().at(1)->trigger();
  EXPECT_EQ(second->pcPane->currentPCPath(), folder("beta"));
}

TEST_F(FavouriteMenus, AStoredListWithBadEntriesIsReadEntryByEntry) {
  QJsonObject values = kDesignedValues;
  values.insert("jazyk", "DE");
  // Only the two absolute paths given as strings are kept. The number, the empty string, the
  // relative path and the nested array are each dropped without ending the reading.
  values.insert(kPCFavouritesValue,
                QJsonArray{5, folder("alpha"), "", "relative/folder", QJsonArray{folder("beta")}, folder("beta")});
  // A phone favourite must be an array of parts that are neither empty nor hold a slash or
  // backslash. The empty array is valid: it is the root, shown as "\". The bare string "mmc" is
  // dropped.
  values.insert(kPhoneFavouritesValue, QJsonArray{QJsonArray{"mmc", "Pictures"}, QJsonArray{"mmc", ""},
                                                  QJsonArray{"a\\b"}, QJsonArray{"user/Games"}, "mmc", QJsonArray{}});
  ASSERT_TRUE(home.writeSettings(values));
  auto form = startWindow();
  EXPECT_EQ(form->line(kLineRemoveFavourite), "Aus den Favoriten entfernen");  // the designed values read as ever
  EXPECT_EQ(pcMenu(*form).mid(0, 3), (QStringList{folder("alpha"), folder("beta"), "---"}));
  EXPECT_EQ(phoneMenu(*form).mid(0, 3), (QStringList{"mmc\\Pictures\\", "\\", "---"}));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FavouriteMenus, AListOfTheWrongTypeIsNoList) {
  QJsonObject values = kDesignedValues;
  // A valid path, but as a bare string. It is not taken for a list of one, and the object below is
  // not taken for a list either.
  values.insert(kPCFavouritesValue, folder("alpha"));
  values.insert(kPhoneFavouritesValue, QJsonObject{{"mmc", "Pictures"}});
  ASSERT_TRUE(home.writeSettings(values));
  auto form = startWindow();
  EXPECT_EQ(pcMenu(*form).first(), "---");
  EXPECT_EQ(phoneMenu(*form).first(), "---");
  EXPECT_EQ(form->port->baudRate(), 115200);

  addPCFolder(*form, folder("beta"));  // the next write replaces the bad value
  EXPECT_EQ(settingsObject(home).value(kPCFavouritesValue).toArray(), QJsonArray{folder("beta")});
}

TEST_F(FavouriteMenus, AFavouriteWhoseFolderIsGoneListsAsAFolderThatCannotBeRead) {
  ASSERT_TRUE(QDir(folders.path()).mkdir("gone"));
  auto form = startWindow();
  addPCFolder(*form, folder("gone"));
  // The folder goes only after it was added, since the favourite keeps a path and not the folder
  // itself.
  ASSERT_TRUE(QDir(folder("gone")).removeRecursively());
  form->PCFolderListing(folder("alpha"));

  pcMenu(*form);
  form->favouriteMenus->PopDirPC()->actions().first()->trigger();
  // Opening it follows the ordinary listing of an unreadable folder: the pane moves there and no
  // message appears.
  EXPECT_EQ(form->pcPane->listPC()->rows(), listPCFolder(folder("gone")));
  EXPECT_EQ(form->pcPane->listPC()->rowCount(), 1);  // "[..]" alone
  EXPECT_EQ(form->pcPane->currentPCPath(), folder("gone"));
  EXPECT_EQ(form->pcPane->sPCCesta()->text(), folder("gone"));
  EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(FavouriteMenus, ASettingsFileThatCannotBeWrittenIsReportedAndTheFavouriteStaysForTheRun) {
  auto form = startWindow();
  // Made after the window has started, so the start is undisturbed and the first write is what
  // fails.
  QFile blocker(home.settingsFolder());  // a file where the settings folder belongs
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();

  addPCFolder(*form, folder("alpha"));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, "message");
  EXPECT_EQ(prompts.shown[0].text, form->line(kLineSettingsNotSaved) + home.settingsPath());
  EXPECT_EQ(prompts.shown[0].icon, platform::Icon::Error);
  // The failed write does not take the favourite back: the menu shows the list in memory.
  EXPECT_EQ(pcMenu(*form).first(), folder("alpha"));

  form->favouriteMenus->RemoveFavouritePC()->actions().first()->trigger();
  // The removal tries to write as well and fails in the same way, so a second message is due, and
  // the list in memory changes all the same.
  EXPECT_EQ(prompts.shown.size(), 2u);
  EXPECT_EQ(pcMenu(*form).first(), "---");
}

TEST_F(FavouriteMenus, PhoneFavouritesAreDisabledAndOpenNothingWhileNotConnected) {
  ASSERT_TRUE(home.writeSettings(QJsonObject{{kPhoneFavouritesValue, QJsonArray{QJsonArray{"mmc"}}}}));
  auto form = startWindow();
  EXPECT_EQ(phoneMenu(*form).first(), "mmc\\");
  EXPECT_FALSE(form->favouriteMenus->PopDirMO()->actions().first()->isEnabled());
  EXPECT_TRUE(form->favouriteMenus->Pidataktulnadres2()->isEnabled());
  EXPECT_TRUE(form->favouriteMenus->RemoveFavouriteMO()->isEnabled());  // removing needs no phone

  // Triggering a disabled action does nothing in Qt, so the handler is called directly to show
  // that it checks the connection itself.
  form->favouriteMenus->openPhoneFavourite(0);
  EXPECT_TRUE(form->phonePane->phonePath().isEmpty());
  EXPECT_EQ(form->sequence->step(), ConnectSequence::Step::Idle);
  EXPECT_TRUE(form->phonePane->sMOCesta()->text().isEmpty());
}

}  // namespace
