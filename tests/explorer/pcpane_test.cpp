// The PC pane: listing real folders, the rows, dates and navigation.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "app/ComPort.h"
#include "explorer/pclisting.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

namespace {

// Checks the PC pane at two levels: first the plain functions that format dates, round sizes,
// normalise paths and list a folder, then the pane inside a real main form. The function tests run
// tables of input and expected output, or list a temporary folder filled with known files. The
// form tests create their folders first, show the form, and then list, open or click. They read
// the outcome from the pane's path and rows and from the scripted prompts.
void makeFile(const QString& path, qint64 size, const QDateTime& lastWrite = {}) {
  QFile file(path);
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  if (size > 0) file.resize(size);
  // Set after the resize, because changing the size would stamp the file with the current time.
  if (lastWrite.isValid()) file.setFileTime(lastWrite, QFileDevice::FileModificationTime);
}

QStringList captions(const std::vector<PaneRow>& rows) {
  QStringList all;
  for (const PaneRow& row : rows) all << row.caption;
  return all;
}

}  // namespace

TEST(EditPCdate, ZeroFillsDayMonthHourAndMinute) {
  // The cases pad the day, month, hour and minute in different combinations, and the last one is
  // already padded and must come back unchanged. The seconds have two digits in each input that
  // has a time.
  const std::pair<const char*, const char*> cases[] = {{"5.3.2006 9:05:07", "05.03.2006 09:05:07"},
                                                       {"5.3.2006", "05.03.2006"},
                                                       {"15.3.2006 19:05:07", "15.03.2006 19:05:07"},
                                                       {"5.12.2006 9:5:07", "05.12.2006 09:05:07"},
                                                       {"05.03.2006 09:05:07", "05.03.2006 09:05:07"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(editPCdate(in), QString(out)) << in;
}

TEST(PCDateText, DateAloneAtMidnight) {
  EXPECT_EQ(pcDateText(QDateTime(QDate(2006, 3, 5), QTime(9, 5, 7))), "05.03.2006 09:05:07");
  EXPECT_EQ(pcDateText(QDateTime(QDate(2006, 3, 5), QTime(0, 0, 0))), "05.03.2006");
  // One second past midnight is enough to bring the time back, so the seconds count in the
  // midnight test as well.
  EXPECT_EQ(pcDateText(QDateTime(QDate(2006, 3, 5), QTime(0, 0, 1))), "05.03.2006 00:00:01");
}

TEST(Kilobytes, RoundHalfEvenAtStartTruncateOnChoice) {
  // 1536 bytes are exactly 1.5 k and 2560 exactly 2.5 k; both halves go to the even 2. One byte
  // more than 2560 rounds up to 3, and one byte less than 1536 rounds down to 1. Truncation gives
  // 1 right up to 2047.
  EXPECT_EQ(kilobytesRounded(1536), 2);
  EXPECT_EQ(kilobytesRounded(2560), 2);
  EXPECT_EQ(kilobytesRounded(2561), 3);
  EXPECT_EQ(kilobytesRounded(1535), 1);
  EXPECT_EQ(kilobytesTruncated(1536), 1);
  EXPECT_EQ(kilobytesTruncated(2047), 1);
}

TEST(PCListingFolder, ParentAndTrailingSeparator) {
  // A trailing ".." removes itself and the name before it, so "/a/b/.." becomes "/a/". Going up
  // from the root stays at the root, and a path that already ends in a separator does not get a
  // second one.
  const std::pair<const char*, const char*> cases[] = {{"/", "/"},        {"/a/b/..", "/a/"}, {"/a/..", "/"},
                                                       {"/a/b", "/a/b/"}, {"/a/b/", "/a/b/"}, {"/a/b/c/..", "/a/b/"},
                                                       {"/..", "/"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(pcListingFolder(in), QString(out)) << in;
}

TEST(FolderLeftBy, TheLastFolderOfARequestThatGoesUp) {
  // A name comes back only when the path ends in ".." itself: "/a/b/../" with its trailing
  // separator gives none. A doubled separator is skipped, and "/.." leaves no folder to name.
  const std::pair<const char*, const char*> cases[] = {
      {"/a/b/..", "b"}, {"/a/b/../", ""}, {"/a/b//..", "b"}, {"/a/..", "a"}, {"/a/b", ""}, {"/a/b/", ""}, {"/..", ""}};
  for (const auto& [in, out] : cases) EXPECT_EQ(folderLeftBy(in), QString(out)) << in;
}

TEST(ListPCFolder, RowsOfARealFolder) {
  QTemporaryDir dir;
  const QString folder = dir.path() + "/";
  makeFile(folder + "visible.bin", 1234567);
  makeFile(folder + ".hidden", 10);
  // Created after "visible.bin" but expected before it, so the rows cannot simply be in order of
  // creation. Its midnight time also makes the date column drop the time.
  makeFile(folder + "midnight.txt", 3, QDateTime(QDate(2006, 3, 5), QTime(0, 0)));
  QDir().mkdir(folder + "Photos");
  QDir().mkdir(folder + ".cache");
  const std::vector<PaneRow> rows = listPCFolder(folder);
  EXPECT_EQ(captions(rows), (QStringList{"[..]", "[Photos]", "midnight.txt", "visible.bin"}));
  // Column 0 holds the size, or the folder mark, and column 1 the date.
  EXPECT_EQ(rows[1].texts.at(0), "  <DIR>");
  EXPECT_EQ(rows[3].texts.at(0), "1 234 567");  // grouped as the free and total figures
  EXPECT_EQ(rows[2].texts.at(1), "05.03.2006");
}

TEST(ListPCFolder, AnUnreadableFolderListsAsEmpty) {
  const std::vector<PaneRow> rows = listPCFolder("/no/such/folder/here/");
  // The parent row is still there, so the user has a way out of a folder that cannot be read.
  EXPECT_EQ(captions(rows), (QStringList{"[..]"}));
}

// The form is not a member: each test makes its own after preparing its folders, and it is
// destroyed before the temporary configuration home and the prompts.
class PCPane : public ::testing::Test {
 protected:
  TempConfigHome home;
  ScriptedPrompts prompts;
  QTemporaryDir dir;
  QString folder() const { return dir.path() + "/"; }
};

TEST_F(PCPane, NavigatesDownAndUpWithRowsButtonsAndKeys) {
  QDir().mkpath(folder() + "A/B");
  makeFile(folder() + "A/B/file.txt", 5);
  TForm3 form;
  ASSERT_TRUE(showActive(form));
  form.PCFolderListing(folder() + "A/B");
  EXPECT_EQ(form.pcPane->currentPCPath(), folder() + "A/B/");
  EXPECT_EQ(form.pcPane->sPCCesta()->text(), folder() + "A/B/");
  EXPECT_EQ(form.pcPane->listPC()->rowAt(0).caption, "[..]");
  EXPECT_EQ(form.pcPane->listPC()->currentRowIndex(), 0);
  EXPECT_TRUE(form.pcPane->Button1()->isEnabled());
  EXPECT_TRUE(form.pcPane->Button2()->isEnabled());

  // listPCOpen() does nothing unless the list has the focus, so it is set explicitly before the
  // call.
  form.pcPane->listPC()->setFocus();
  form.pcPane->listPCOpen(false);  // opening "[..]"
  EXPECT_EQ(form.pcPane->currentPCPath(), folder() + "A/");
  form.Button2Click();
  EXPECT_EQ(form.pcPane->currentPCPath(), folder());
  form.Button1Click();
  EXPECT_EQ(form.pcPane->currentPCPath(), "/");
  EXPECT_FALSE(form.pcPane->Button1()->isEnabled());
  EXPECT_FALSE(form.pcPane->Button2()->isEnabled());
  EXPECT_NE(form.pcPane->listPC()->rowAt(0).caption, "[..]");
}

TEST_F(PCPane, OpeningAFolderRowEntersIt) {
  QDir().mkpath(folder() + "Music");
  TForm3 form;
  ASSERT_TRUE(showActive(form));
  form.PCFolderListing(folder());
  form.pcPane->listPC()->selectOnly(1);
  ASSERT_EQ(form.pcPane->listPC()->rowAt(1).caption, "[Music]");
  form.pcPane->listPC()->setFocus();
  form.pcPane->listPCOpen(false);
  EXPECT_EQ(form.pcPane->currentPCPath(), folder() + "Music/");
}

TEST_F(PCPane, TheEditButtonOnAFolderRowShowsLine50) {
  QDir().mkpath(folder() + "Music");
  TForm3 form;
  ASSERT_TRUE(showActive(form));
  form.PCFolderListing(folder());
  form.pcPane->listPC()->setFocus();
  form.pcPane->listPC()->selectOnly(1);
  QTest::mouseClick(form.sbEditovat, Qt::LeftButton);
  // Fatal on purpose: the at(0) calls below need an entry to exist.
  ASSERT_EQ(prompts.messages().size(), 1);
  EXPECT_EQ(prompts.messages().at(0), form.line(kLineCannotEditFolder));
  EXPECT_EQ(prompts.shown.at(0).icon, platform::Icon::Information);
  EXPECT_EQ(form.pcPane->currentPCPath(), folder());
}

TEST_F(PCPane, NothingOpensWithoutTheFocus) {
  QDir().mkpath(folder() + "Music");
  TForm3 form;
  ASSERT_TRUE(showActive(form));
  form.PCFolderListing(folder());
  // Selecting a row from code does not bring the focus back, so the PC list has a selected folder
  // but no focus. Editing and opening must then both do nothing, without a message.
  form.phonePane->ListMO()->setFocus();
  form.pcPane->listPC()->selectOnly(1);
  form.pcPane->listPCOpen(true);
  form.pcPane->listPCOpen(false);
  EXPECT_TRUE(prompts.shown.empty());
  EXPECT_EQ(form.pcPane->currentPCPath(), folder());
}

TEST_F(PCPane, ClickingThePanesSwitchesTheActivePane) {
  TForm3 form;
  ASSERT_TRUE(showActive(form));
  // The phone pane is made active first so that the click below has a change to cause.
  form.activatePhonePane();
  EXPECT_TRUE(form.phonePaneActive());
  EXPECT_FALSE(form.pcPaneActive());
  QTest::mouseClick(form.pcPane->sPCCesta(), Qt::LeftButton);
  EXPECT_TRUE(form.pcPaneActive());
  EXPECT_FALSE(form.phonePaneActive());
  // Compares the two labels with each other rather than with fixed colours, so a change of colour
  // scheme does not break the test.
  EXPECT_NE(form.pcPane->sPCCesta()->palette().color(QPalette::Window),
            form.phonePane->sMOCesta()->palette().color(QPalette::Window));
}

TEST_F(PCPane, ChoosingTheDocumentsEntryListsIt) {
  TForm3 form;
  ASSERT_TRUE(showActive(form));
  const int documents = form.pcPane->Combo1()->count() - 1;
  form.pcPane->Combo1()->setCurrentIndex(documents);
  form.Combo1Change();
  const QString expected = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).absolutePath();
  EXPECT_EQ(form.pcPane->currentPCPath(), pcListingFolder(expected));
  // The path alone could match while the box jumped back to a drive, so the chosen entry is
  // checked too.
  EXPECT_EQ(form.pcPane->Combo1()->currentIndex(), documents);
}
