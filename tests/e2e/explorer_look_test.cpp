// How the explorer page looks once it is connected to the emulated phone: the window's font
// on every control, and the dates of each pane aligned as designed.
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "phone_fixture.h"

namespace {

using ExplorerLook = PhoneTest;

// Every control of the explorer page that is not in the window's 8-point bold font.
QStringList controlsNotInTheWindowFont(const TForm3& w) {
  QStringList wrong;
  for (const QWidget* control : w.TabSheet1->findChildren<QWidget*>()) {
    const QFont font = control->font();
    if (font.bold() && font.pointSize() == 8 && font.family() == w.font().family()) continue;
    wrong << QString::fromLatin1(control->metaObject()->className()) + u' ' + control->objectName() +
                 QStringLiteral(": ") + font.toString();
  }
  return wrong;
}

TEST_F(ExplorerLook, TheControlsKeepTheWindowsBoldFontAfterConnectingAndBrowsing) {
  ASSERT_TRUE(w.font().bold());
  ASSERT_EQ(w.font().pointSize(), 8);
  EXPECT_EQ(controlsNotInTheWindowFont(w), QStringList());

  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  w.resize(1000, 800);  // the resize rules run again
  QApplication::processEvents();

  EXPECT_EQ(controlsNotInTheWindowFont(w), QStringList());
  const QWidget* drawn[] = {
      w.pcPane->listPC(), w.phonePane->ListMO(), w.pcPane->Label1(), w.phonePane->Label2(), w.sbNacist,
      w.sbSmazat,         w.pcPane->sPCCesta()};
  for (const QWidget* control : drawn)  // the font the text is drawn in, not only the one asked for
    EXPECT_TRUE(QFontInfo(control->font()).bold()) << control->metaObject()->className();
  EXPECT_TRUE(w.Page->tabBar()->font().bold());
  EXPECT_EQ(w.Page->tabBar()->font().pointSize(), 10);
  EXPECT_TRUE(w.Status->findChild<QLabel*>()->font().bold());
}

TEST_F(ExplorerLook, ThePhonePanesDatesAreRightAlignedAndThePcPanesLeft) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  ASSERT_GT(w.pcPane->listPC()->rowCount(), 0);
  const auto horizontal = [](int alignment) { return Qt::Alignment(alignment) & Qt::AlignHorizontal_Mask; };
  EXPECT_EQ(horizontal(w.phonePane->ListMO()->headerItem()->textAlignment(PaneList::kDateColumn)), Qt::AlignRight);
  EXPECT_EQ(horizontal(w.pcPane->listPC()->headerItem()->textAlignment(PaneList::kDateColumn)), Qt::AlignLeft);
  for (int i = 0; i < w.phonePane->ListMO()->rowCount(); ++i)
    EXPECT_EQ(horizontal(w.phonePane->ListMO()->topLevelItem(i)->textAlignment(PaneList::kDateColumn)), Qt::AlignRight)
        << i;
  for (int i = 0; i < w.pcPane->listPC()->rowCount(); ++i)
    EXPECT_EQ(horizontal(w.pcPane->listPC()->topLevelItem(i)->textAlignment(PaneList::kDateColumn)), Qt::AlignLeft)
        << i;
}

}  // namespace
