// Walking phone folder trees against a phone that misbehaves: a folder it lists but will not
// open, a folder that lists itself, and a PC folder that cannot be made. Every walk and every
// copy ends, says why, and keeps what it has copied.
#include <QFileInfo>
#include <QKeyEvent>

#include "core/paths.h"
#include "explorer/FolderCopyProgress.h"
#include "phone_fixture.h"

namespace {

class PhoneTree : public QuickPhoneTest {
 protected:
  QString onPhone(const QString& relative) const { return tree.filePath(QStringLiteral("mmc/") + relative); }
  QString onPC(const QString& relative) const { return pc.filePath(relative); }

  void makePhoneFiles(const QStringList& files) {
    for (const QString& file : files) {
      ASSERT_TRUE(QDir().mkpath(QFileInfo(onPhone(file)).absolutePath()));
      writeFile(QStringLiteral("mmc/") + file, 7);
    }
  }

  // Connected, the phone pane in mmc, the PC pane in the test's PC folder.
  void connectIntoCard() {
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    w.PCFolderListing(pc.path());
  }

  void copyPhoneRows(const QStringList& rows) {
    selectRows(w.phonePane->ListMO(), rows);
    press(w.phonePane->ListMO(), Qt::CTRL | Qt::Key_T);
  }

  void expectPaneBackInCard() {
    EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
    EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
    EXPECT_GE(rowIndex(QStringLiteral("notes.txt")), 0);  // the card's own listing
    EXPECT_EQ(w.folderCopyProgress, nullptr);
  }

  // How many levels of `name` the PC holds below the test's PC folder; withContents: each
  // with a/f, as the looping folder holds a folder "a", which sorts first and so is copied
  // before the copy goes deeper.
  int copiedLevels(const QString& name, bool withContents) const {
    int levels = 0;
    QString folder = pc.path();
    while (QFileInfo(folder + u'/' + name).isDir()) {
      folder += u'/' + name;
      if (withContents) {
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/a/f"))) << folder.toStdString();
      }
      ++levels;
    }
    return levels;
  }

  std::vector<std::string> requestsSince(std::size_t first) const { return requestNames(first); }

  QTemporaryDir pc;
};

TEST_F(PhoneTree, AFolderThePhoneWillNotOpenIsNamedAndThePaneStaysWhereItWas) {
  makePhoneFiles({"nogo/x.txt"});
  connectForFiles();
  phone->addFault("refuse-folder=nogo");
  phone->addFault("refuse-folder=user");
  struct Case {
    QString folder;
    QStringList pathBefore;  // also the path after
    bool buttonsOn;
  };
  const Case cases[] = {{"nogo", {"mmc"}, true}, {"user", {}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    if (!c.pathBefore.isEmpty()) openFolder(c.pathBefore.first());
    const QStringList rowsBefore = captions();
    prompts.shown.clear();

    openFolder(c.folder);

    EXPECT_TRUE(waitUntil([&] { return !prompts.messages().isEmpty(); }));
    QStringList refused = c.pathBefore;
    refused << c.folder;
    EXPECT_EQ(prompts.messages(), QStringList{w.line(kLinePhoneRefusedFolder) + phonePathLabel(refused)});
    EXPECT_EQ(w.phonePane->phonePath(), c.pathBefore);
    EXPECT_EQ(w.phonePane->sMOCesta()->text(), phonePathLabel(c.pathBefore));
    EXPECT_EQ(captions(), rowsBefore);
    EXPECT_EQ(w.phonePane->Button3()->isEnabled(), c.buttonsOn);
    EXPECT_EQ(w.phonePane->Button5()->isEnabled(), c.buttonsOn);
    w.Button3Click();  // back to the root for the next case
    ASSERT_TRUE(waitListed());
  }
}

// The job's walk meets the refusal: nothing is asked of the folder the phone stayed in.
TEST_F(PhoneTree, AJobInAFolderThePhoneNoLongerOpensDoesNothingThere) {
  makePhoneFiles({"A/x.txt", "x.txt"});
  connectIntoCard();
  openFolder(QStringLiteral("A"));
  phone->addFault("refuse-folder=A");
  const std::size_t before = phone->requests().size();

  copyPhoneRows({"x.txt"});

  const auto names = requestsSince(before);
  EXPECT_EQ(std::count(names.begin(), names.end(), "GET-FILE"), 0);
  EXPECT_EQ(prompts.messages(), (QStringList{w.line(kLinePhoneRefusedFolders) + QStringLiteral("mmc\\A\\"),
                                             w.line(kLineTransferUnfinished)}));
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{"mmc", "A"}));  // the next listing meets the refusal too
  EXPECT_FALSE(QFile::exists(onPC("x.txt")));
}

TEST_F(PhoneTree, ACopySkipsTheFoldersThePhoneWillNotOpenAndNamesThemAtItsEnd) {
  makePhoneFiles({"A/a.txt", "A/nogo/x.txt", "A/B/nogo/y.txt", "A/B/b.txt", "A/z.txt"});
  connectIntoCard();
  phone->addFault("refuse-folder=nogo");

  copyPhoneRows({"[A]", "notes.txt"});

  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLinePhoneRefusedFolders) + QStringLiteral("mmc\\A\\B\\nogo\\, mmc\\A\\nogo\\")});
  for (const char* copied : {"A/a.txt", "A/z.txt", "A/B/b.txt", "notes.txt"})
    EXPECT_TRUE(QFile::exists(onPC(QString::fromUtf8(copied)))) << copied;
  EXPECT_FALSE(QFileInfo::exists(onPC("A/nogo")));
  EXPECT_FALSE(QFileInfo::exists(onPC("A/B/nogo")));
  expectPaneBackInCard();
}

// A folder that lists itself: the copy stops at whichever limit comes first, says where, and
// keeps the levels it has copied.
struct LoopCase {
  const char* label;
  QString name;
  int levelsCopied;
};

class LoopingFolder : public PhoneTree, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopingFolder, StopsAtItsLimitAndNamesTheFolder) {
  const LoopCase& c = GetParam();
  makePhoneFiles({c.name + QStringLiteral("/f")});
  connectIntoCard();
  phone->addFault("loop-folder=" + c.name.toStdString());

  copyPhoneRows({u'[' + c.name + u']'});

  QStringList stoppedAt{"mmc"};
  for (int level = 0; level <= c.levelsCopied; ++level) stoppedAt << c.name;
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineCopyTooDeep) + phonePathLabel(stoppedAt)});
  EXPECT_EQ(copiedLevels(c.name, false), c.levelsCopied);
  expectPaneBackInCard();
}

INSTANTIATE_TEST_SUITE_P(
    PhoneTree, LoopingFolder,
    ::testing::Values(LoopCase{"DeeperThan32Levels", QStringLiteral("o"), TForm3::kMostCopyLevels},
                      // "/mmc/" and three levels of 40 characters and "/" pass the 127 a packet carries
                      LoopCase{"PastTheLongestPath", QString(40, u'p'), 2}),
    [](const auto& test) { return std::string(test.param.label); });

// Escape, or the progress window's close box, stops the copy before its next step.
class StoppedCopy : public PhoneTree, public ::testing::WithParamInterface<bool> {};

TEST_P(StoppedCopy, EndsBetweenTwoStepsAndKeepsWhatItCopied) {
  const bool byEscape = GetParam();
  makePhoneFiles({"o/a/f"});
  connectIntoCard();
  phone->addFault("loop-folder=o");
  const QString thirdLevel = QStringLiteral("mmc\\o\\o\\o\\");
  QString shownAtStop;
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    FolderCopyProgress* progress = w.folderCopyProgress;
    if (!shownAtStop.isEmpty() || !progress || progress->folderShown() != thirdLevel) return;
    shownAtStop = progress->folderShown();
    EXPECT_TRUE(progress->isVisible());
    if (byEscape)
      QTest::keyClick(progress, Qt::Key_Escape);
    else
      progress->close();
  });
  stopper.start(1);

  copyPhoneRows({"[o]"});

  EXPECT_EQ(shownAtStop, thirdLevel);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  const int levels = copiedLevels(QStringLiteral("o"), true);
  EXPECT_GE(levels, 2);
  EXPECT_LE(levels, 3);
  expectPaneBackInCard();
}

INSTANTIATE_TEST_SUITE_P(PhoneTree, StoppedCopy, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "ByEscape" : "ByTheCloseBox"); });

TEST_F(PhoneTree, APCFolderThatCannotBeMadeEndsTheCopyAndKeepsWhatWasCopied) {
  makePhoneFiles({"A/B/b.txt", "A/C/c.txt", "A/a.txt"});
  ASSERT_TRUE(QDir().mkpath(onPC("A")));
  {
    QFile inTheWay(onPC("A/C"));  // a file where the folder C would go
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
    inTheWay.write("keep");
  }
  connectIntoCard();

  copyPhoneRows({"[A]", "notes.txt"});

  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineCannotCreateFolder) + QDir::toNativeSeparators(onPC("A/C/"))});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_TRUE(QFile::exists(onPC("A/B/b.txt")));
  EXPECT_FALSE(QFile::exists(onPC("A/a.txt")));
  EXPECT_FALSE(QFile::exists(onPC("notes.txt")));  // the command has ended
  QFile kept(onPC("A/C"));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), QByteArray("keep"));
  expectPaneBackInCard();
}

}  // namespace
