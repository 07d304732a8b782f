// Phone favourites against the emulator: adding the pane's folder, the walk from the root that
// choosing one sends, when they can be chosen, a restart, and a folder the phone no longer has.
#include <QAction>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <QToolButton>

#include "core/digits.h"
#include "obex/packets.h"
#include "phone_fixture.h"

namespace {

using Names = std::vector<std::string>;

class PhoneFavourites : public PhoneTest {
 protected:
  // Opens the phone pane's "*" menu as a click does and gives its items above the separator.
  QList<QAction*> favouriteItems(TForm3& form) {
    QTest::mouseClick(form.Button17, Qt::LeftButton);
    EXPECT_TRUE(form.favouriteMenus->PopDirMO()->isVisible());
    form.favouriteMenus->PopDirMO()->hide();
    QList<QAction*> items = form.favouriteMenus->PopDirMO()->actions();
    return items.mid(0, items.indexOf(form.favouriteMenus->N4()));
  }

  QStringList favouriteCaptions(TForm3& form) {
    QStringList captions;
    for (const QAction* item : favouriteItems(form)) captions << item->text();
    return captions;
  }

  // Connects, opens mmc\Pictures\Holiday\ and adds it as a favourite, then lists the root.
  void addHolidayThenGoToTheRoot() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    openFolder(QStringLiteral("Pictures"));
    openFolder(QStringLiteral("Holiday"));
    w.favouriteMenus->Pidataktulnadres2()->trigger();
    w.Button3Click();
    ASSERT_TRUE(waitListed());
  }

  // Chooses the phone favourite `index` and waits for the folder's listing.
  void choose(TForm3& form, int index) {
    QAction* item = favouriteItems(form).value(index);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    ASSERT_TRUE(waitListed());
  }

  // The folder names of the folder changes the phone was asked for, from request `first` on.
  std::vector<QByteArray> folderChanges(std::size_t first) const {
    std::vector<QByteArray> packets;
    const auto records = phone->requests();
    for (std::size_t i = first; i < records.size(); ++i)
      if (records[i].name == "SETPATH-ENTER") packets.push_back(QByteArray::fromStdString(records[i].bytes));
    return packets;
  }

  QJsonArray storedPhoneFavourites() const {
    QFile file(home.settingsPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(kPhoneFavouritesValue).toArray();
  }
};

TEST_F(PhoneFavourites, TheAddEntryKeepsThePanesFolderCaptionedAsItsPathLabel) {
  connectForFiles();
  w.favouriteMenus->Pidataktulnadres2()->trigger();  // the root
  openFolder(QStringLiteral("mmc"));
  openFolder(QStringLiteral("Pictures"));
  w.favouriteMenus->Pidataktulnadres2()->trigger();
  w.favouriteMenus->Pidataktulnadres2()->trigger();  // once is enough

  EXPECT_EQ(favouriteCaptions(w), (QStringList{QStringLiteral("\\"), w.phonePane->sMOCesta()->text()}));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\"));
  for (const QAction* item : favouriteItems(w)) EXPECT_TRUE(item->isEnabled());
  EXPECT_EQ(storedPhoneFavourites(), (QJsonArray{QJsonArray{}, QJsonArray{"mmc", "Pictures"}}));
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PhoneFavourites, ChoosingOneWalksToItFromTheRootAndListsIt) {
  ASSERT_NO_FATAL_FAILURE(addHolidayThenGoToTheRoot());
  w.favouriteMenus->Pidataktulnadres2()->trigger();  // the root, second
  w.activatePCPane();

  const std::size_t before = phone->requests().size();
  choose(w, 0);
  EXPECT_EQ(requestNames(before), (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "SETPATH-ENTER", "SETPATH-ENTER",
                                         "SETPATH-ENTER", "GET-LISTING"}));
  EXPECT_EQ(folderChanges(before), (std::vector<QByteArray>{obex::EnterFolderPacket(QStringLiteral("mmc")),
                                                            obex::EnterFolderPacket(QStringLiteral("Pictures")),
                                                            obex::EnterFolderPacket(QStringLiteral("Holiday"))}));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[..]"), QStringLiteral("beach.jpg")}));
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{"mmc", "Pictures", "Holiday"}));
  EXPECT_EQ(w.phonePane->phonePathDepth(), 4);
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\Holiday\\"));
  EXPECT_TRUE(w.phonePaneActive());
  EXPECT_TRUE(w.phonePane->Button5()->isEnabled());

  const std::size_t atRoot = phone->requests().size();
  choose(w, 1);
  EXPECT_EQ(requestNames(atRoot), (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "GET-LISTING"}));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
  EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
  EXPECT_FALSE(w.phonePane->Button5()->isEnabled());
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(PhoneFavourites, TheyCanBeChosenOnlyWhileConnectedForFileWork) {
  auto enabled = [&] { return favouriteItems(w).value(0) && favouriteItems(w).value(0)->isEnabled(); };
  w.favouriteMenus->Pidataktulnadres2()->trigger();
  EXPECT_FALSE(enabled());
  connectForFiles();
  EXPECT_TRUE(enabled());
  w.Przkumnk1Click();  // disconnects
  EXPECT_FALSE(enabled());

  w.Ostan1Click();  // connected for SMS work
  ASSERT_TRUE(w.port->isOpen());
  EXPECT_FALSE(enabled());
  w.Ostan1Click();

  // The failure path ends file work too: here a navigation that the phone answers with ERROR.
  connectForFiles();
  phone->addFault("error-on=AT^SQWE=3");
  favouriteItems(w).value(0)->trigger();
  ASSERT_TRUE(waitUntil([&] { return !w.port->isOpen(); }, listingWaitMs));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineErrorPrefix) + QStringLiteral("Received Error from phone")});
  EXPECT_FALSE(enabled());
  expectNotConnectedAfterFailure();
  w.Ostan1Click();  // an open port after the failure path is SMS work, not file work
  ASSERT_TRUE(w.port->isOpen());
  EXPECT_FALSE(enabled());
}

TEST_F(PhoneFavourites, TheySurviveARestart) {
  connectForFiles();
  openFolder(QStringLiteral("user"));
  openFolder(QStringLiteral("Games"));
  w.favouriteMenus->Pidataktulnadres2()->trigger();
  w.Przkumnk1Click();  // disconnects; the emulator's line is free for the next window

  TForm3 next;
  next.port->setPortName(QString::fromStdString(phone->devicePath()));
  ASSERT_TRUE(showActive(next));
  EXPECT_EQ(favouriteCaptions(next), QStringList{QStringLiteral("user\\Games\\")});
  next.Przkumnk1Click();
  ASSERT_TRUE(next.port->isOpen());
  EXPECT_TRUE(next.phonePane->phonePath().isEmpty());  // a new window starts at the root

  const std::size_t before = phone->requests().size();
  favouriteItems(next).value(0)->trigger();
  // Listed once the folder's rows show, under the parent row the root does not have.
  ASSERT_TRUE(waitUntil(
      [&] { return next.phonePane->ListMO()->rowCount() > 0 && next.phonePane->ListMO()->rowAt(0).isParent(); },
      listingWaitMs));
  EXPECT_EQ(folderChanges(before), (std::vector<QByteArray>{obex::EnterFolderPacket(QStringLiteral("user")),
                                                            obex::EnterFolderPacket(QStringLiteral("Games"))}));
  EXPECT_EQ(next.phonePane->sMOCesta()->text(), QStringLiteral("user\\Games\\"));
  EXPECT_EQ(next.phonePane->ListMO()->rowAt(0).caption, QStringLiteral("[..]"));
  next.FormCloseQuery();
}

TEST_F(PhoneFavourites, AFolderThePhoneNoLongerHasIsNamedAndTheFolderAboveIsListed) {
  ASSERT_NO_FATAL_FAILURE(addHolidayThenGoToTheRoot());
  ASSERT_TRUE(QDir(tree.filePath(QStringLiteral("mmc/Pictures/Holiday"))).removeRecursively());

  const std::size_t before = phone->requests().size();
  favouriteItems(w).value(0)->trigger();
  ASSERT_TRUE(waitListed());
  // The phone refuses the last folder change and stays in the folder above: the walk ends
  // there, lists that folder under its own path, and names the folder it could not open.
  EXPECT_EQ(requestNames(before), (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "SETPATH-ENTER", "SETPATH-ENTER",
                                         "SETPATH-ENTER", "GET-LISTING"}));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[..]"), QStringLiteral("a.jpg")}));
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{"mmc", "Pictures"}));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\"));
  EXPECT_TRUE(w.port->isOpen());
  EXPECT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }));
  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLinePhoneRefusedFolder) + QStringLiteral("mmc\\Pictures\\Holiday\\")});

  w.Button3Click();  // the pane goes on working
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
}

// The memory label of a favourite deep in mmc: the figures mmc gave when it was entered, without
// asking the phone again; an upload there takes its size off the free figure.
TEST_F(PhoneFavourites, AFavouriteShowsItsMemorysFiguresAndAnUploadTakesItsSizeOff) {
  addHolidayThenGoToTheRoot();
  const SharedState::MemoryFigures card = w.state.memoryFigures[0];
  ASSERT_TRUE(card.known);
  const auto label = [&](qint64 freeBytes) {
    return w.line(kLineFree) + GroupDigits(freeBytes / 1024) + QStringLiteral(" k ") + w.line(kLineTotal) +
           GroupDigits(card.totalBytes / 1024) + QStringLiteral(" k ");
  };
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());  // the root belongs to no memory
  const std::size_t before = phone->requests().size();
  choose(w, 0);
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\Holiday\\"));
  EXPECT_EQ(w.phonePane->Label2()->text(), label(card.freeBytes));
  for (const std::string& name : requestNames(before)) EXPECT_EQ(name.find("MEMORY"), std::string::npos) << name;

  QTemporaryDir pc;
  QFile file(pc.filePath(QStringLiteral("big.bin")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(300 * 1024, 'b')) == 300 * 1024);
  file.close();
  w.PCFolderListing(pc.path());
  selectRows(w.pcPane->listPC(), {"big.bin"});
  press(w.pcPane->listPC(), Qt::CTRL | Qt::Key_T);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(w.phonePane->Label2()->text(), label(card.freeBytes - 300 * 1024));
}

}  // namespace
