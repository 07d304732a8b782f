// Connecting for file work and browsing the phone's folders, against the emulator.
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include "core/configvalues.h"
#include "obex/packets.h"
#include "phone_fixture.h"

namespace {

using Browse = PhoneTest;
using Names = std::vector<std::string>;

// At the root there is no "[..]" row, the path and memory labels are empty, and both buttons that
// lead upwards are off. The first row is already current, so the keyboard has a row to act on at
// once.
TEST_F(Browse, ConnectingForFileWorkListsTheRoot) {
  connectForFiles();
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
  EXPECT_EQ(w.phonePane->ListMO()->currentRowIndex(), 0);
  EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());
  // Button3 leads to the root and Button5 to the parent folder, so at the root neither has
  // anywhere to go.
  EXPECT_FALSE(w.phonePane->Button3()->isEnabled());
  EXPECT_FALSE(w.phonePane->Button5()->isEnabled());
  EXPECT_TRUE(w.phonePaneActive());
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineDisconnect));
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineConnected));
  EXPECT_EQ(w.statusPanelText(1), w.port->portName() + QStringLiteral(" & 14400 Bd"));
  EXPECT_EQ(w.state.connectDialog, nullptr);
  expectTimersStopped();

  // Steps 1 to 5: "+++", then (after the pause) the two mode switches, the connect and
  // the listing; the walk at the root sends nothing.
  EXPECT_EQ(requestNames(), (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "GET-LISTING"}));
  // The bytes are compared as a whole because the request names leave out the "+++", and because a
  // stray byte between the requests would show only here.
  EXPECT_EQ(wire(), QByteArray("+++AT^SQWE=0\rAT^SQWE=3\r") + obex::ConnectPacket() + obex::ListingGetPacket());
}

TEST_F(Browse, OpeningTheCardShowsItsFreeAndTotalSize) {
  connectForFiles();
  const std::size_t before = phone->requests().size();
  openFolder(QStringLiteral("mmc"));
  EXPECT_EQ(requestNames(before),
            (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "SETPATH-ENTER", "GET-MEMORY", "GET-MEMORY", "GET-LISTING"}));
  EXPECT_EQ(w.phonePane->Label2()->text(), memoryLabel(kCardCapacity - cardBytesUsed(), kCardCapacity));
  EXPECT_EQ(w.phonePane->phoneFreeBytes(), kCardCapacity - cardBytesUsed());
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_EQ(captions(),
            (QStringList{QStringLiteral("[..]"), QStringLiteral("[ERRORS]"), QStringLiteral("[Pictures]"),
                         u'[' + kCzechFolder + u']', QStringLiteral("ERRORLOG.TXT"), QStringLiteral("notes.txt")}));
  // Grouped as the PC pane groups its sizes.
  EXPECT_EQ(w.phonePane->ListMO()->rowAt(rowIndex(QStringLiteral("notes.txt"))).texts.at(0), QStringLiteral("1 234"));
  EXPECT_TRUE(w.phonePane->Button3()->isEnabled());
  EXPECT_TRUE(w.phonePane->Button5()->isEnabled());
  EXPECT_EQ(w.state.listingPending, 0);
  EXPECT_TRUE(prompts.messages().isEmpty());
  expectTimersStopped();
}

TEST_F(Browse, ThePhoneMemoryShowsItsSizeToo) {
  connectForFiles();
  openFolder(QStringLiteral("user"));
  // Free and total are the same figure here although the folder holds Games: unlike on the card,
  // the contents are not taken off the capacity.
  EXPECT_EQ(w.phonePane->Label2()->text(), memoryLabel(kPhoneMemoryCapacity, kPhoneMemoryCapacity));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[..]"), QStringLiteral("[Games]")}));
}

// The name has to survive both ways: read from the listing into the caption, then sent back to the
// phone to enter the folder.
TEST_F(Browse, AFolderWithANonAsciiNameIsShownAndEntered) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  openFolder(kCzechFolder);
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[..]"), QStringLiteral("song.mid")}));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\") + kCzechFolder + u'\\');
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Browse, TheParentRowAndTheParentButtonGoUp) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  openFolder(QStringLiteral("Pictures"));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[..]"), QStringLiteral("[Holiday]"), QStringLiteral("a.jpg")}));
  // The marker proves that going up writes the label anew; without it, a text left from the first
  // opening of mmc would pass the check below.
  w.phonePane->Label2()->setText(QStringLiteral("stale"));

  openFolder(QStringLiteral(".."));
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
  EXPECT_TRUE(captions().contains(QStringLiteral("[Pictures]")));
  EXPECT_EQ(w.phonePane->Label2()->text(), memoryLabel(kCardCapacity - cardBytesUsed(), kCardCapacity));

  // From mmc one step up is the root, which has no memory of its own to show, so the label must be
  // emptied and not just left alone.
  w.Button5Click();
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
  EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
  EXPECT_TRUE(w.phonePane->Label2()->text().isEmpty());
  EXPECT_FALSE(w.phonePane->Button3()->isEnabled());
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Browse, TheRootButtonListsTheRootDirectly) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  openFolder(QStringLiteral("Pictures"));
  openFolder(QStringLiteral("Holiday"));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\Holiday\\"));
  const std::size_t before = phone->requests().size();
  w.Button3Click();
  ASSERT_TRUE(waitListed());
  // Three folders down, yet no SETPATH is sent: a new connection starts at the root, so the
  // listing can follow at once.
  EXPECT_EQ(requestNames(before), (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "GET-LISTING"}));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
  EXPECT_TRUE(w.phonePane->phonePath().isEmpty());
  EXPECT_TRUE(w.phonePane->sMOCesta()->text().isEmpty());
}

TEST_F(Browse, FiveRefreshesThePhoneFolder) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  // The file is put into the phone's tree after mmc was listed, so it can appear only if the key
  // really fetches a new listing.
  writeFile(QStringLiteral("mmc/fresh.txt"), 7);
  ASSERT_TRUE(showActive(w));  // the connecting dialog had the focus last
  w.phonePane->ListMO()->setFocus();
  // Focus arrives through the event loop, so the key is held back until the list has it.
  ASSERT_TRUE(waitUntil([&] { return w.phonePane->ListMO()->hasFocus(); }));
  const std::size_t before = phone->requests().size();
  QTest::keyClick(w.phonePane->ListMO(), Qt::Key_F5);
  ASSERT_TRUE(waitListed());
  // The navigation ran from the escape on, back to the same folder.
  EXPECT_EQ(requestNames(before),
            (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "SETPATH-ENTER", "GET-MEMORY", "GET-MEMORY", "GET-LISTING"}));
  EXPECT_TRUE(captions().contains(QStringLiteral("fresh.txt")));
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Browse, DisconnectingAndConnectingAgainWalksBackToTheSameFolder) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  openFolder(QStringLiteral("Pictures"));

  w.Przkumnk1Click();  // the port is open: this disconnects
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.phonePane->ListMO()->rowCount(), 0);
  EXPECT_TRUE(w.pcPaneActive());
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineNotConnected));
  EXPECT_EQ(w.statusPanelText(1), w.line(kLineOffline));
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineConnect));
  expectTimersStopped();

  // Counted after the disconnect, so that only the requests of the second connection are compared.
  const std::size_t before = phone->requests().size();
  connectForFiles();
  // The rows were cleared but the path was kept, and the walk takes one SETPATH-ENTER for each of
  // its folders: mmc, then Pictures. No memory request is made, as the walk ends below the card's
  // top folder.
  EXPECT_EQ(requestNames(before),
            (Names{"AT^SQWE=0", "AT^SQWE=3", "CONNECT", "SETPATH-ENTER", "SETPATH-ENTER", "GET-LISTING"}));
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[..]"), QStringLiteral("[Holiday]"), QStringLiteral("a.jpg")}));
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\Pictures\\"));
  EXPECT_TRUE(w.phonePaneActive());
  EXPECT_TRUE(prompts.messages().isEmpty());
}

TEST_F(Browse, ConnectingForSmsWorkOpensThePortAndSendsOnlyTheEscape) {
  // The same handler connects and disconnects, depending on whether the port is open; the second
  // click below relies on that.
  w.Ostan1Click();
  EXPECT_TRUE(w.port->isOpen());
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineDisconnect));
  EXPECT_EQ(w.statusPanelText(0), w.line(kLineConnected));
  EXPECT_EQ(w.statusPanelText(1), w.port->portName() + QStringLiteral(" & 14400 Bd"));
  // The next check is that nothing more was sent, so anything late needs time to reach the line
  // first.
  pumpEvents(200);
  EXPECT_EQ(wire(), QByteArray("+++"));  // no answer awaited: a phone switched off connects as well
  expectTimersStopped();

  w.Ostan1Click();  // disconnects
  EXPECT_FALSE(w.port->isOpen());
  EXPECT_EQ(w.Pipojit1->title(), w.line(kLineConnect));
}

// These names contain "ERROR", the word a phone also answers a failed command with. Taken for such
// an answer, the listing would end in a message or a closed port, which the last checks rule out.
TEST_F(Browse, AFolderHoldingErrorNamesListsNormally) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  EXPECT_TRUE(captions().contains(QStringLiteral("ERRORLOG.TXT")));
  openFolder(QStringLiteral("ERRORS"));
  EXPECT_EQ(captions(), QStringList{QStringLiteral("[..]")});  // empty below the root
  EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\ERRORS\\"));
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_TRUE(w.port->isOpen());
}

// A phone may list a size no file can have: the row shows it as not readable, sorts after
// the readable sizes either way, and can still be selected and counted.
TEST_F(Browse, ASizeBeyondWhatAFileCanHaveShowsAsUnreadableAndSortsLast) {
  phone->addFault("huge-sizes");
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  PaneList* list = w.phonePane->ListMO();
  ASSERT_GE(rowIndex("over.bin"), 0);
  EXPECT_EQ(list->rowAt(rowIndex("over.bin")).texts.value(0), "?");
  EXPECT_EQ(list->rowAt(rowIndex("wide.bin")).texts.value(0), "?");
  list->headerClicked(PaneList::kSizeColumn);
  EXPECT_EQ(captions().mid(4), (QStringList{"ERRORLOG.TXT", "notes.txt", "over.bin", "wide.bin"}));
  list->headerClicked(PaneList::kSizeColumn);
  // Among themselves they go by name, in the order asked for.
  EXPECT_EQ(captions().mid(4), (QStringList{"notes.txt", "ERRORLOG.TXT", "wide.bin", "over.bin"}));
  list->selectAll();
  w.phonePane->statusMO()->showNow();
  EXPECT_EQ(w.phonePane->statusMO()->wholeText(), "7 of 7 selected, 1.3 kB");
  EXPECT_TRUE(prompts.messages().isEmpty());
  EXPECT_TRUE(w.port->isOpen());
}

// Going up with the mouse ends as Backspace does: on the folder left.
TEST_F(Browse, ADoubleClickOnTheParentRowEndsOnTheFolderLeft) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  openFolder(QStringLiteral("Pictures"));
  PaneList* list = w.phonePane->ListMO();
  const QPoint parentRow = list->visualItemRect(list->topLevelItem(0)).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, parentRow);
  // As the window system has it: press, release, press and double-click, release.
  QTest::mousePress(list->viewport(), Qt::LeftButton, {}, parentRow);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, parentRow);
  QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, parentRow);
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
  EXPECT_EQ(list->currentItem()->text(0), "[Pictures]");
  ASSERT_EQ(list->selectedItems().size(), 1);
  EXPECT_EQ(list->selectedItems().at(0)->text(0), "[Pictures]");
}

}  // namespace

namespace {

TEST_F(Browse, ClosingTheWindowWhileConnectedClosesThePortAndSendsNothing) {
  connectForFiles();
  // All bytes so far are kept, not a count of requests, so that even a lone "+++" at exit would be
  // noticed.
  const QByteArray before = wire();
  w.close();
  EXPECT_FALSE(w.port->isOpen());
  // The phone's end learns of the closing later than the program's own port, hence the wait.
  EXPECT_TRUE(waitUntil([&] { return !phone->lineOpen(); }, 2000)) << "the phone sees the line closed";
  pumpEvents(100);
  EXPECT_EQ(wire(), before) << "no mode switch back to AT mode is sent at exit";
  // At exit only the PC pane's folder is kept, for the next start.
  QFile stored(home.settingsPath());
  ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
  // The whole object is compared, so any further value written at exit fails the test.
  EXPECT_EQ(QJsonDocument::fromJson(stored.readAll()).object(),
            (QJsonObject{{kValuePCFolder, w.pcPane->currentPCPath()}}));
}

}  // namespace
