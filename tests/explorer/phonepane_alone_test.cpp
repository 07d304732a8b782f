// The phone pane on a bare page of its own, with no main window and no phone: its controls,
// its path, the rows of a listing, the memory label, and what it asks of the window it sits in.
#include <gtest/gtest.h>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "core/Chyba.h"
#include "core/lines.h"
#include "explorer/phonepane.h"
#include "obex/packets.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// Runs the phone pane without a phone: listings are given to it as XML or ready-made rows, and its
// requests to the window are noted as strings in a shared list. Commands change the path, its
// depth and the label at once and then ask the window to navigate; a test supplies the rows that
// an answer would bring. One flag makes the window refuse commands as offline, another makes
// navigation throw. The order of the noted requests matters in many checks, so tests clear the
// list between steps.
const QByteArray kListing = QByteArrayLiteral(
    "<?xml version=\"1.0\"?>\n"
    "<folder-listing version=\"1.0\">\n"
    "<file name=\"b.txt\" size=\"5\" modified=\"20080229T235959\"/>\n"
    "<folder name=\"Music\" modified=\"20060316T142501\"/>\n"
    "<file name=\"a.txt\" size=\"12\" modified=\"20060316T142501\"/>\n"
    "<folder name=\"Broken\" modified=\"20060316T142501\"\n"
    "</folder-listing>\n");

QStringList captions(const std::vector<PaneRow>& rows) {
  QStringList all;
  for (const PaneRow& row : rows) all << row.caption;
  return all;
}

// A folder's name is bracketed in the caption, so "Music" becomes "[Music]", and the first column
// holds the folder mark instead of a size.
PaneRow folderRow(const QString& name) { return PaneRow{u'[' + name + u']', {QStringLiteral("  <DIR>")}}; }

class PhonePaneAlone : public ::testing::Test {
 protected:
  void SetUp() override {
    pane.createMemoryRow();
    pane.createPathLabel();
    pane.createList();
    ASSERT_TRUE(showActive(page));
    calls.clear();  // the list took the focus as the page showed
  }

  // The window's half of the bargain, reduced to notes. A refusal is noted only when it happens,
  // and returning true tells the pane to drop the command. The connected answer comes from the
  // same flag, so the two cannot disagree.
  PhonePane::Window window() {
    return {.line = [](int n) { return QStringLiteral("<%1>").arg(n); },
            .activate = [this] { calls << "activate"; },
            .refuseOffline =
                [this] {
                  if (offline) calls << "refused";
                  return offline;
                },
            .connected = [this] { return !offline; },
            .navigate =
                [this] {
                  calls << "navigate";
                  // Thrown after the note is made, so a failed navigation still leaves "navigate"
                  // in calls.
                  if (navigationFails) throw Chyba(QStringLiteral("no line"));
                },
            .rewindWalk = [this] { calls << "rewind"; },
            .fail = [this](const QString& message) { calls << "fail: " + message; }};
  }

  // The pane below the root, showing `rows`, the first one selected.
  void showFolder(const QStringList& path, const std::vector<PaneRow>& rows) {
    pane.setPhonePath(path);
    // The depth counts the root as 1, so it is one more than the number of names: {"mmc"} has
    // depth 2. The two are set separately and must be kept in step. The path label is not written
    // here; tests that need it call showPathLabel().
    pane.setPhonePathDepth(int(path.size()) + 1);
    pane.showRows(rows);
  }

  void open(const QString& caption) {
    // Works on a copy, since opening a folder empties the list.
    const std::vector<PaneRow> rows = pane.ListMO()->rows();
    for (int i = 0; i < int(rows.size()); ++i)
      if (rows[i].caption == caption) pane.ListMO()->selectOnly(i);
    // If no caption matched, the current row is still the earlier one, and this stops the helper
    // before it opens the wrong row.
    ASSERT_EQ(pane.ListMO()->rowAt(pane.ListMO()->currentRowIndex()).caption, caption);
    emit pane.ListMO()->opened();  // as a double-click on the row
  }

  ScriptedPrompts prompts;
  QStringList calls;
  bool offline = false;
  bool navigationFails = false;
  QWidget page;
  // Declared last because its callbacks use calls and both flags, which must be built before it
  // and outlive it.
  PhonePane pane{&page, window()};
};

TEST_F(PhonePaneAlone, StartsAtTheRootWithItsControlsWhereTheDesignHasThem) {
  EXPECT_TRUE(pane.phonePath().isEmpty());
  EXPECT_EQ(pane.phonePathDepth(), 1);
  EXPECT_EQ(pane.phoneFreeBytes(), 0);
  // The focus made the pane ask for activation during set-up, yet it is not active: it asks, and
  // the window decides by calling setActive().
  EXPECT_FALSE(pane.isActive());
  EXPECT_EQ(pane.Combo2()->currentText(), QStringLiteral("Korven KX-1"));
  EXPECT_FALSE(pane.Button3()->isEnabled());
  EXPECT_FALSE(pane.Button5()->isEnabled());
  EXPECT_EQ(pane.Button3()->text(), QStringLiteral("\\"));
  EXPECT_EQ(pane.Button5()->text(), QStringLiteral(".."));
  // Each rectangle is x, y, width and height within the page.
  const std::pair<const QWidget*, QRect> designed[] = {
      {pane.Combo2(), QRect(448, 1, 113, 20)},    {pane.Label2(), QRect(592, 5, 250, 14)},
      {pane.Button3(), QRect(843, 1, 19, 20)},    {pane.Button5(), QRect(864, 1, 19, 20)},
      {pane.sMOCesta(), QRect(448, 24, 409, 17)}, {pane.ListMO(), QRect(447, 40, 442, 513)}};
  for (const auto& [widget, rect] : designed) EXPECT_EQ(widget->geometry(), rect) << widget->metaObject()->className();
  EXPECT_TRUE(calls.isEmpty());
}

TEST_F(PhonePaneAlone, AListingBecomesSortedRowsWithTheParentRowBelowTheRootOnly) {
  const PhonePane::Listing atRoot = pane.readListing(kListing);
  // readListing() puts folders before files but leaves "b.txt" ahead of "a.txt" as in the XML;
  // sorting by name happens later, in showRows().
  EXPECT_EQ(captions(atRoot.rows), (QStringList{"[Music]", "b.txt", "a.txt"})) << "folders first, in listing order";
  EXPECT_TRUE(atRoot.damaged) << "the folder tag that never closes is dropped with a word";

  pane.setPhonePath({QStringLiteral("mmc")});
  pane.setPhonePathDepth(2);
  PhonePane::Listing below = pane.readListing(kListing);
  EXPECT_EQ(captions(below.rows).first(), QStringLiteral("[..]"));

  // Sets the cursor that a running navigation would have left, so the check below can see
  // showRows() remove it.
  pane.ListMO()->setCursor(Qt::WaitCursor);
  pane.showRows(below.rows);
  EXPECT_EQ(captions(pane.ListMO()->rows()), (QStringList{"[..]", "[Music]", "a.txt", "b.txt"}));
  EXPECT_EQ(pane.ListMO()->currentRowIndex(), 0);
  EXPECT_TRUE(pane.ListMO()->hasFocus());
  EXPECT_FALSE(pane.ListMO()->testAttribute(Qt::WA_SetCursor)) << "the wait cursor goes with the rows";
  // Row 2 is "a.txt": its 12 bytes stay as they are, and 20060316T142501 is turned into day,
  // month, year and time.
  EXPECT_EQ(pane.ListMO()->rowAt(2).texts, (QStringList{"12", "16.03.2006 14:25:01"}));
}

TEST_F(PhonePaneAlone, OpeningAFolderRowEntersItAndTheParentRowLeavesIt) {
  showFolder({QStringLiteral("mmc")}, {PaneRow{QStringLiteral("[..]"), {}}, folderRow("Music")});
  open(QStringLiteral("[Music]"));
  // The path is extended as soon as the row is opened, before any listing arrives.
  EXPECT_EQ(pane.phonePath(), (QStringList{"mmc", "Music"}));
  EXPECT_EQ(pane.phonePathDepth(), 3);
  EXPECT_EQ(pane.sMOCesta()->text(), QStringLiteral("mmc\\Music\\"));
  EXPECT_EQ(pane.ListMO()->rowCount(), 0) << "the rows go until the folder's listing comes";
  EXPECT_TRUE(pane.ListMO()->testAttribute(Qt::WA_SetCursor));
  EXPECT_EQ(calls, QStringList{"navigate"});

  calls.clear();
  // Takes the place of the phone's answer for "Music" and gives the emptied list a parent row to
  // open.
  pane.showRows({PaneRow{QStringLiteral("[..]"), {}}});
  open(QStringLiteral("[..]"));
  EXPECT_EQ(pane.phonePath(), QStringList{"mmc"});
  EXPECT_EQ(pane.phonePathDepth(), 2);
  EXPECT_EQ(pane.sMOCesta()->text(), QStringLiteral("mmc\\"));
  EXPECT_EQ(calls, QStringList{"navigate"});
}

TEST_F(PhonePaneAlone, AFileRowOrTheParentRowAtTheRootChangesNothing) {
  showFolder({}, {PaneRow{QStringLiteral("[..]"), {}}, PaneRow{QStringLiteral("a.txt"), {QStringLiteral("3")}}});
  open(QStringLiteral("a.txt"));
  open(QStringLiteral("[..]"));
  EXPECT_TRUE(pane.phonePath().isEmpty());
  EXPECT_EQ(pane.ListMO()->rowCount(), 2);
  EXPECT_FALSE(calls.contains("navigate"));
}

TEST_F(PhonePaneAlone, TheRootButtonEmptiesThePathAndWalksFromTheRootKeepingTheRows) {
  showFolder({QStringLiteral("mmc"), QStringLiteral("Music")}, {folderRow("Jazz")});
  pane.showPathLabel();
  QTest::mouseClick(pane.Button3(), Qt::LeftButton);  // disabled: the walk has entered nothing yet
  EXPECT_TRUE(calls.isEmpty());
  // From here the same click works; only the enabled state has changed.
  pane.setFolderButtonsEnabled(true);
  QTest::mouseClick(pane.Button3(), Qt::LeftButton);
  EXPECT_TRUE(pane.phonePath().isEmpty());
  EXPECT_EQ(pane.phonePathDepth(), 1);
  EXPECT_TRUE(pane.sMOCesta()->text().isEmpty());
  EXPECT_EQ(pane.ListMO()->rowCount(), 1) << "the root's listing replaces them";
  // The walk is rewound before navigating, so that it starts again from the root instead of from
  // the folder it had reached.
  EXPECT_EQ(calls, (QStringList{"activate", "rewind", "navigate"}));
}

TEST_F(PhonePaneAlone, TheParentButtonGoesUpAndAtTheRootOnlyActivates) {
  showFolder({QStringLiteral("mmc")}, {});
  pane.setFolderButtonsEnabled(true);
  QTest::mouseClick(pane.Button5(), Qt::LeftButton);
  EXPECT_TRUE(pane.phonePath().isEmpty());
  EXPECT_EQ(pane.phonePathDepth(), 1);
  // Unlike the root button, going up one level needs no rewind.
  EXPECT_EQ(calls, (QStringList{"activate", "navigate"}));
  calls.clear();
  // The button is still enabled, so the click arrives, but with an empty path there is nowhere to
  // go and no navigation is requested.
  QTest::mouseClick(pane.Button5(), Qt::LeftButton);
  EXPECT_EQ(calls, QStringList{"activate"});
}

TEST_F(PhonePaneAlone, ANameThePhoneCouldNotTakeIsRefusedBeforeAnythingIsSent) {
  struct Case {
    QString name;
    int line;
    QString shown;
  };
  // One character over the limit, the shortest name that must be refused for its length.
  const QString tooLong(obex::kMaxEnterFolderName + 1, u'x');
  const Case cases[] = {{QStringLiteral("a\\b"), kLineNameNotSendable, QStringLiteral("a\\b")},
                        {tooLong, kLineNameTooLong, tooLong}};
  for (const Case& c : cases) {
    const QString expected = QStringLiteral("<%1>").arg(c.line) + c.shown;
    ASSERT_EQ(pane.unsendableNameText(c.name, obex::kMaxEnterFolderName), expected);
    showFolder({QStringLiteral("mmc")}, {folderRow(c.name)});
    // Each case expects exactly one message, so those of the previous case have to go.
    prompts.shown.clear();
    open(u'[' + c.name + u']');
    EXPECT_EQ(prompts.messages(), QStringList{expected});
    EXPECT_EQ(pane.phonePath(), QStringList{"mmc"});
    // The same name is refused in two ways: opening the row shows a message, while the direct call
    // throws. Neither may change the path.
    EXPECT_THROW(pane.EnterPhoneFolder(c.name), Chyba);
    EXPECT_EQ(pane.phonePath(), QStringList{"mmc"});
  }
  // The first name is acceptable and the second is not, so the whole path has to be checked before
  // navigation is requested.
  EXPECT_THROW(pane.openPhoneFolder({QStringLiteral("mmc"), tooLong}), Chyba) << "a favourite too long to send";
  EXPECT_EQ(pane.phonePath(), QStringList{"mmc"});
  EXPECT_THROW(pane.EnterPhoneFolder(QString()), Chyba);
  // An acceptable name yields no text at all, which is what tests as false here.
  EXPECT_FALSE(pane.unsendableNameText(QStringLiteral("Music"), obex::kMaxEnterFolderName));
  EXPECT_FALSE(calls.contains("navigate"));
}

TEST_F(PhonePaneAlone, OfflineTheCommandsAreRefusedAndNothingMoves) {
  offline = true;
  showFolder({QStringLiteral("mmc")}, {PaneRow{QStringLiteral("[..]"), {}}, folderRow("Music")});
  // Enabled so that the clicks reach the handlers; a disabled button would leave calls empty
  // instead of giving a refusal.
  pane.setFolderButtonsEnabled(true);
  const std::pair<const char*, std::function<void()>> commands[] = {
      {"open a folder", [&] { open(QStringLiteral("[Music]")); }},
      {"open the parent", [&] { open(QStringLiteral("[..]")); }},
      {"root", [&] { QTest::mouseClick(pane.Button3(), Qt::LeftButton); }},
      {"parent", [&] { QTest::mouseClick(pane.Button5(), Qt::LeftButton); }}};
  for (const auto& [name, command] : commands) {
    calls.clear();
    command();
    // The refusal is the sole note, so the offline check comes before the pane asks to be
    // activated, and before the rows are cleared.
    EXPECT_EQ(calls, QStringList{"refused"}) << name;
    EXPECT_EQ(pane.phonePath(), QStringList{"mmc"}) << name;
    EXPECT_EQ(pane.ListMO()->rowCount(), 2) << name;
  }
}

TEST_F(PhonePaneAlone, AFavouriteFolderIsReachedFromTheRoot) {
  pane.openPhoneFolder({QStringLiteral("mmc"), QStringLiteral("Music")});
  EXPECT_EQ(pane.phonePath(), (QStringList{"mmc", "Music"}));
  EXPECT_EQ(pane.phonePathDepth(), 3);
  EXPECT_EQ(pane.sMOCesta()->text(), QStringLiteral("mmc\\Music\\"));
  // The names form a full path from the root, so the walk is rewound first, wherever it stood.
  EXPECT_EQ(calls, (QStringList{"activate", "rewind", "navigate"}));
}

TEST_F(PhonePaneAlone, AFailedNavigationTakesTheFailurePathNamingTheHandler) {
  showFolder({}, {folderRow("mmc")});
  navigationFails = true;
  open(QStringLiteral("[mmc]"));
  // The pane catches the exception itself and passes on its text, a space and the name of the
  // handler that failed.
  EXPECT_EQ(calls.last(), QStringLiteral("fail: no line ListMODblClick"));
}

TEST_F(PhonePaneAlone, ACutPathShowsItsLabelOnlyWhileConnected) {
  pane.setPhonePath({QStringLiteral("mmc"), QStringLiteral("A"), QStringLiteral("B")});
  // The argument is the number of names to keep: 2 leaves "mmc" and "A", with depth 3.
  pane.cutPhonePath(2);
  EXPECT_EQ(pane.phonePath(), (QStringList{"mmc", "A"}));
  EXPECT_EQ(pane.phonePathDepth(), 3);
  EXPECT_EQ(pane.sMOCesta()->text(), QStringLiteral("mmc\\A\\"));
  offline = true;
  pane.cutPhonePath(1);
  EXPECT_EQ(pane.phonePath(), QStringList{"mmc"});
  EXPECT_TRUE(pane.sMOCesta()->text().isEmpty()) << "after the failure path the label waits for a connection";
  pane.cutPhonePath(5);
  EXPECT_EQ(pane.phonePath(), QStringList{"mmc"}) << "a cut never lengthens the path";
}

TEST_F(PhonePaneAlone, ACreatedFolderIsEnteredAsThePhoneEntersIt) {
  pane.setPhonePath({QStringLiteral("mmc")});
  pane.setPhonePathDepth(2);
  pane.showPathLabel();
  // Appends one name to the path and brings the depth and the label along, from 2 to 3 and from
  // "mmc\" to "mmc\New\".
  pane.enterCreatedFolder(QStringLiteral("New"));
  EXPECT_EQ(pane.phonePath(), (QStringList{"mmc", "New"}));
  EXPECT_EQ(pane.phonePathDepth(), 3);
  EXPECT_EQ(pane.sMOCesta()->text(), QStringLiteral("mmc\\New\\"));
}

TEST_F(PhonePaneAlone, TheMemoryLabelShowsFreeThenTotalAndClearingLeavesThePath) {
  // The 1023 spare bytes do not make another k, so the label shows 4 096, while phoneFreeBytes()
  // keeps the exact count. The total is the largest 32-bit unsigned value, which a signed 32-bit
  // number could not hold; it comes out as 4 194 303 k.
  pane.showFreeMemory(4096u * 1024u + 1023u);
  pane.showTotalMemory(4294967295u);
  EXPECT_EQ(pane.Label2()->text(), QStringLiteral("<%1>4 096 k <%2>4 194 303 k ").arg(kLineFree).arg(kLineTotal));
  EXPECT_EQ(pane.phoneFreeBytes(), 4096 * 1024 + 1023);

  showFolder({QStringLiteral("mmc")}, {folderRow("Music")});
  pane.showPathLabel();
  pane.clearPhonePane();
  EXPECT_EQ(pane.ListMO()->rowCount(), 0);
  EXPECT_TRUE(pane.sMOCesta()->text().isEmpty());
  EXPECT_TRUE(pane.Label2()->text().isEmpty());
  EXPECT_EQ(pane.phonePath(), QStringList{"mmc"}) << "the next connection walks back to it";
}

TEST_F(PhonePaneAlone, TheListAndThePathLabelAskToMakeThePaneActive) {
  QTest::mouseClick(pane.sMOCesta(), Qt::LeftButton);
  // The click produces a request and nothing more; the active state changes with the setActive()
  // call below, which also reaches the path label.
  EXPECT_EQ(calls, QStringList{"activate"});
  pane.setActive(true);
  EXPECT_TRUE(pane.isActive());
  EXPECT_TRUE(pane.sMOCesta()->isActive());
}

}  // namespace
