// The delete of a phone folder tree against a folder that lists itself: the delete goes no
// deeper than a folder-tree copy, says at its end where it stopped, and Escape or the close box
// of its progress window stops it; the pane ends where the command started.
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>

#include "core/paths.h"
#include "explorer/FolderCopyProgress.h"
#include "phone_fixture.h"

namespace {

class SelfListingDelete : public QuickPhoneTest {
 protected:
  // Connected, the phone pane in mmc, where the folder `name` holds the file f and lists itself.
  void connectToLoop(const QString& name) {
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("mmc/") + name));
    writeFile(QStringLiteral("mmc/") + name + QStringLiteral("/f"), 7);
    connectForFiles();
    openFolder(QStringLiteral("mmc"));
    phone->addFault("loop-folder=" + name.toStdString());
  }

  // Deletes the folder `name` after both questions are answered yes.
  void deleteFolder(const QString& name) {
    prompts.answers = {platform::Answer::Yes, platform::Answer::Yes};
    selectRows(w.phonePane->ListMO(), {u'[' + name + u']'});
    press(w.phonePane->ListMO(), QKeyCombination(Qt::Key_F8));
    ASSERT_TRUE(waitListed());
  }

  void expectTheFolderKeptAndThePaneBackInCard(const QString& name) {
    EXPECT_TRUE(QFileInfo::exists(tree.filePath(QStringLiteral("mmc/") + name + QStringLiteral("/f"))));
    EXPECT_EQ(w.phonePane->phonePath(), QStringList{"mmc"});
    EXPECT_EQ(w.phonePane->sMOCesta()->text(), QStringLiteral("mmc\\"));
    EXPECT_GE(rowIndex(QStringLiteral("notes.txt")), 0);  // the card's own listing
    EXPECT_GE(rowIndex(u'[' + name + u']'), 0);
    EXPECT_EQ(w.folderCopyProgress, nullptr);
    EXPECT_TRUE(w.phonePaneActive());
  }

  // The folder-listing requests the phone has had.
  long listings() const {
    const auto names = requestNames(0);
    return std::count(names.begin(), names.end(), "GET-LISTING");
  }
};

struct ReachCase {
  const char* label;
  QString name;
  int levelsEntered;
};

class SelfListingDeleteReach : public SelfListingDelete, public ::testing::WithParamInterface<ReachCase> {};

}  // namespace

TEST_P(SelfListingDeleteReach, StopsAtTheCopysLimitAndNamesTheFolderAtTheEnd) {
  const ReachCase& c = GetParam();
  connectToLoop(c.name);

  deleteFolder(c.name);

  QStringList stoppedAt{"mmc"};
  for (int level = 0; level <= c.levelsEntered; ++level) stoppedAt << c.name;
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineDeleteTooDeep) + phonePathLabel(stoppedAt)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  expectTheFolderKeptAndThePaneBackInCard(c.name);
}

INSTANTIATE_TEST_SUITE_P(
    PhoneTree, SelfListingDeleteReach,
    ::testing::Values(ReachCase{"DeeperThan32Levels", QStringLiteral("o"), TForm3::kMostCopyLevels},
                      // "/mmc/" and three levels of 40 characters and "/" pass the 127 a packet carries
                      ReachCase{"PastTheLongestPath", QString(40, u'p'), 2}),
    [](const auto& test) { return std::string(test.param.label); });

// Escape, or the progress window's close box, stops the delete before its next step.
class StoppedDelete : public SelfListingDelete, public ::testing::WithParamInterface<bool> {};

TEST_P(StoppedDelete, EndsBetweenTwoStepsAndSaysNothing) {
  const bool byEscape = GetParam();
  connectToLoop(QStringLiteral("o"));
  const QString thirdLevel = QStringLiteral("mmc\\o\\o\\o\\");
  QString shownAtStop;
  long listingsAtStop = 0;
  QTimer stopper;
  QObject::connect(&stopper, &QTimer::timeout, [&] {
    FolderCopyProgress* progress = w.folderCopyProgress;
    if (!shownAtStop.isEmpty() || !progress || progress->folderShown() != thirdLevel) return;
    shownAtStop = progress->folderShown();
    listingsAtStop = listings();
    EXPECT_TRUE(progress->isVisible());
    QStringList texts;
    for (const QLabel* label : progress->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(w.line(kLineDeletingFolder))) << texts.join(u'|').toStdString();
    if (byEscape)
      QTest::keyClick(progress, Qt::Key_Escape);
    else
      progress->close();
  });
  stopper.start(1);

  deleteFolder(QStringLiteral("o"));

  EXPECT_EQ(shownAtStop, thirdLevel);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  // The level being entered at the stop is listed, and then the card, where the pane ends.
  EXPECT_LE(listings(), listingsAtStop + 2);
  expectTheFolderKeptAndThePaneBackInCard(QStringLiteral("o"));
}

INSTANTIATE_TEST_SUITE_P(PhoneTree, StoppedDelete, ::testing::Bool(),
                         [](const auto& test) { return std::string(test.param ? "ByEscape" : "ByTheCloseBox"); });
