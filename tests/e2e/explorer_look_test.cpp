// How the explorer page looks once it is connected to the emulated phone: the window's font
// on every control, and the dates of each pane aligned as designed.
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWindow>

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

namespace {

// Where each command button and separator stands, in the window's own coordinates.
QStringList commandRowPlaces(const TForm3& w) {
  QStringList places;
  for (const QWidget* control :
       std::initializer_list<const QWidget*>{w.sbKopirovat, w.Bevel5, w.sbEditovat, w.Bevel7, w.sbNacist, w.Bevel2,
                                             w.sbPrejmenovat, w.Bevel4, w.sbAdresar, w.Bevel6, w.sbSmazat})
    places << QStringLiteral("%1,%2 %3x%4")
                  .arg(control->mapTo(&w, QPoint()).x())
                  .arg(control->mapTo(&w, QPoint()).y())
                  .arg(control->width())
                  .arg(control->height());
  return places;
}

// The window shown anew on a platform window of its own, with or without a frame.
void reshowFramed(TForm3& w, bool frameless) {
  w.hide();
  w.setWindowFlag(Qt::FramelessWindowHint, frameless);
  w.windowHandle()->destroy();
  ASSERT_TRUE(showActive(w));
}

// A window manager frames the window only after it first shows, and the phone's root listing
// lays the page out again: the row stays where it was laid out before the frame came.
TEST_F(ExplorerLook, TheCommandRowStaysPutWhenThePhoneConnectsAfterTheWindowGotItsFrame) {
  reshowFramed(w, true);
  w.FormResize();  // laid out as at start, before any frame is known
  const QStringList laidOut = commandRowPlaces(w);
  const QSize size = w.size();
  reshowFramed(w, false);  // the frame comes
  ASSERT_NE(w.frameGeometry().size(), size) << "the platform draws no frame: nothing is shown";

  connectForFiles();
  ASSERT_TRUE(waitListed());
  QApplication::processEvents();
  EXPECT_EQ(w.size(), size);
  EXPECT_EQ(commandRowPlaces(w), laidOut);
  EXPECT_LE(w.sbSmazat->geometry().bottom(), w.TabSheet1->rect().bottom());  // on the page, above the tabs
}

}  // namespace
