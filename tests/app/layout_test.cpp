// The resize rules of the file-manager page, and their effect on a real window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QToolButton>

#include "app/ComPort.h"
#include "app/layout.h"
#include "support/config_home.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

// Checks the page's sizing arithmetic first as plain functions of numbers, then on a real TForm3.
// The function tests pin the rounding, the pane and command-button places, the name column, the
// label places and the centred window position for given sizes. The WindowLayout tests build a
// window over a temporary settings home and scripted prompts, size it, and compare widget geometry
// with those same functions or with one another. Where a test depends on Qt delivering a show or
// resize, it runs processEvents before reading any geometry.
TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
  struct Case {
    long long n, d;
    int expected;
  };
  // 906/4 is 226.5 and goes down to 226, while 907/2 is 453.5 and goes up to 454. Adding a half
  // and truncating would give 227 for the first.
  const Case cases[] = {{905, 4, 226}, {906, 4, 226},   {907, 4, 227},   {905, 2, 452},   {907, 2, 454},
                        {906, 2, 453}, {1536, 1024, 2}, {2560, 1024, 2}, {3584, 1024, 4}, {0, 4, 0}};
  for (const Case& c : cases) EXPECT_EQ(roundHalfEven(c.n, c.d), c.expected) << c.n << "/" << c.d;
}

TEST(ExplorerGeometry, AtTheDesignedWidth) {
  const ExplorerGeometry g = explorerGeometry(905, 746);
  // A quarter of 905 is 226.25, rounded to 226, less 4.
  EXPECT_EQ(g.tabWidth, 222);
  // Half of 905 is 452.5, which rounds to the even 452. The pane is 10 narrower than that half and
  // the right list starts 8 before it.
  EXPECT_EQ(g.paneWidth, 442);
  EXPECT_EQ(g.listMOLeft, 444);
  EXPECT_EQ(g.paneHeight, 575);
  // 905 / 6 is cut to 150, not rounded to 151, so six buttons take 900 and stay within the width.
  EXPECT_EQ(g.commandWidth, 150);
  EXPECT_EQ(g.commandLefts, (std::array<int, 6>{0, 150, 300, 450, 600, 750}));
  EXPECT_EQ(g.separatorLefts, (std::array<int, 5>{149, 299, 449, 599, 749}));
  EXPECT_EQ(g.sMOCestaWidth, 442 - 5 - 19);
  EXPECT_EQ(g.sPCCestaWidth, 442 - 3 - 19);
  EXPECT_EQ(g.button3Left, 444 + 418 - 38 + 19);
  EXPECT_EQ(g.button5Left, g.button3Left + 21);
  EXPECT_EQ(g.button16Left, 420 + 2);
  EXPECT_EQ(g.label2Left, 444 + 113 + 30);
}

TEST(ExplorerGeometry, FollowsTheWidth) {
  struct Case {
    int width, tab, half, command;
  };
  // 907 and 1921 have halves ending in .5 and round opposite ways, to 454 and 960, because both go
  // to the even neighbour.
  const Case cases[] = {
      {906, 222, 453, 151}, {907, 223, 454, 151}, {800, 196, 400, 133}, {1280, 316, 640, 213}, {1921, 476, 960, 320}};
  for (const Case& c : cases) {
    const ExplorerGeometry g = explorerGeometry(c.width, 700);
    EXPECT_EQ(g.tabWidth, c.tab) << c.width;
    EXPECT_EQ(g.paneWidth, c.half - 10) << c.width;
    EXPECT_EQ(g.listMOLeft, c.half - 8) << c.width;
    EXPECT_EQ(g.commandWidth, c.command) << c.width;
    EXPECT_EQ(g.commandLefts[5], 5 * c.command) << c.width;
  }
}

TEST(NameColumn, LeavesRoomForTheScrollBarOnlyWhenRowsOverflow) {
  // 442 - 220 leaves 222, of which 5 stay free. Overflowing rows take another 16 for the scroll
  // bar.
  EXPECT_EQ(nameColumnWidth(442, 220, false), 217);
  EXPECT_EQ(nameColumnWidth(442, 220, true), 201);
}

// The arguments are the usual left, the label's width, the smallest left and the button's left.
// With width 270 the label would end at 406, past 400 - 4 = 396, so it starts at 396 - 270 = 126.
// Width 400 would ask for -4, and the smallest left of 117 wins.
TEST(LabelLeft, StaysAtItsPlaceUnlessItWouldRunIntoTheButtons) {
  EXPECT_EQ(labelLeft(136, 240, 117, 400), 136);  // ends at 376
  EXPECT_EQ(labelLeft(136, 270, 117, 400), 126);  // moved left to end 4 before the button
  EXPECT_EQ(labelLeft(136, 400, 117, 400), 117);  // no further than the drive list
}

TEST(CentredTopLeft, CentresOnTheAvailableAreaAndKeepsTheTitleBarOnIt) {
  struct Case {
    QSize frame;
    QRect available;
    QPoint expected;
  };
  // The spare space is halved and cut to whole pixels, then added to the area's origin: (1920 -
  // 905) / 2 gives 507, and 32 + (1048 - 746) / 2 gives 183. A negative spare counts as zero in
  // its own direction, so the last case still centres vertically.
  const Case cases[] = {{{905, 746}, {0, 0, 1920, 1040}, {507, 147}},
                        {{905, 746}, {0, 32, 1920, 1048}, {507, 183}},     // a panel along the top
                        {{905, 746}, {1920, 0, 1280, 1024}, {2107, 139}},  // the second of two screens
                        {{905, 746}, {0, 0, 800, 600}, {0, 0}},            // larger than the screen
                        {{905, 500}, {100, 0, 800, 600}, {100, 50}}};      // wider only
  for (const Case& c : cases)
    EXPECT_EQ(centredTopLeft(c.frame, c.available), c.expected) << c.available.x() << "," << c.available.y();
}

class WindowLayout : public ::testing::Test {
 protected:
  // Both members are built before a test body creates its TForm3 and outlive it, so the window has
  // them for its whole life.
  TempConfigHome home;
  ScriptedPrompts prompts;
};

TEST_F(WindowLayout, ResizingTheWindowPlacesPanesAndCommandRow) {
  TForm3 form;
  form.show();
  form.resize(1200, 800);
  QApplication::processEvents();
  // The page's own size with what the designed window holds round it; never the frame.
  const QSize outer = form.TabSheet1->size() + kDesignedChrome;
  const ExplorerGeometry g = explorerGeometry(outer.width(), outer.height());
  EXPECT_EQ(form.phonePane->ListMO()->x(), g.listMOLeft);
  EXPECT_EQ(form.phonePane->ListMO()->width(), g.paneWidth);
  EXPECT_EQ(form.pcPane->listPC()->width(), g.paneWidth);
  // Each pane is its list and the status line under it.
  EXPECT_EQ(form.pcPane->listPC()->height() + form.pcPane->statusPC()->height(), outer.height() - 171);
  EXPECT_EQ(form.pcPane->statusPC()->y(), form.pcPane->listPC()->geometry().bottom() + 1);
  EXPECT_EQ(
      form.phonePane->statusMO()->geometry(),
      QRect(g.listMOLeft, form.phonePane->ListMO()->geometry().bottom() + 1, g.paneWidth, form.statusLineHeight()));
  EXPECT_EQ(form.sbSmazat->x(), 5 * (outer.width() / 6));
  EXPECT_EQ(form.sbKopirovat->y(), form.phonePane->statusMO()->geometry().bottom() + 2);
  EXPECT_EQ(form.Button17->x() + form.Button17->width(),
            form.phonePane->sMOCesta()->x() + form.phonePane->sMOCesta()->width() + 21);
}

// At its smallest the window keeps every control of the file manager whole, inside the page
// and apart from the others, in each language.
TEST_F(WindowLayout, AtItsSmallestSizeEveryControlIsWholeAndApart) {
  TForm3 form;
  form.show();
  for (const char* code : {"CZ", "EN", "DE"}) {
    SCOPED_TRACE(code);
    form.LoadLanguage(code);
    // Qt raises a size below the window's minimum to that minimum, so asking for 1 by 1 gives the
    // smallest window the current language allows.
    form.resize(1, 1);
    QApplication::processEvents();
    const QRect page = form.TabSheet1->rect();
    // The path labels and "*" buttons stand before the two lists because designedTouch looks for a
    // list in its second argument. The geometries are compared with the page's rect directly, so a
    // control added here must have the page as its parent.
    const std::vector<QWidget*> controls{form.pcPane->Combo1(),
                                         form.pcPane->Label1(),
                                         form.pcPane->Button1(),
                                         form.pcPane->Button2(),
                                         form.phonePane->Combo2(),
                                         form.phonePane->Label2(),
                                         form.phonePane->Button3(),
                                         form.phonePane->Button5(),
                                         form.pcPane->sPCCesta(),
                                         form.phonePane->sMOCesta(),
                                         form.Button16,
                                         form.Button17,
                                         form.pcPane->listPC(),
                                         form.phonePane->ListMO(),
                                         form.sbKopirovat,
                                         form.sbEditovat,
                                         form.sbNacist,
                                         form.sbPrejmenovat,
                                         form.sbAdresar,
                                         form.sbSmazat};
    // The path labels and the "*" buttons touch the lists by one pixel, as designed.
    const auto designedTouch = [&](QWidget* a, QWidget* b) {
      // QRect::bottom() is the last row inside the rectangle, so equality with the list's top
      // means exactly one shared row. A deeper overlap still fails.
      const bool list = b == form.pcPane->listPC() || b == form.phonePane->ListMO();
      return list && a->geometry().bottom() == b->geometry().top();
    };
    for (size_t i = 0; i < controls.size(); ++i) {
      // A command button narrower than its caption would pass on its geometry alone, so its width
      // is replaced by the size hint. The test on y tells the command row from tool buttons near
      // the top.
      const QRect at = controls[i]->geometry();
      // a command button shows its whole caption within the page
      const QRect shown = qobject_cast<QToolButton*>(controls[i]) && controls[i]->y() > 100
                              ? QRect(at.topLeft(), QSize(controls[i]->sizeHint().width(), at.height()))
                              : at;
      EXPECT_TRUE(page.contains(shown)) << i;
      // Starting at i + 1 takes each pair once and never compares a control with itself.
      for (size_t j = i + 1; j < controls.size(); ++j)
        EXPECT_TRUE(!at.intersects(controls[j]->geometry()) || designedTouch(controls[i], controls[j]))
            << i << "," << j;
    }
    EXPECT_GE(form.phonePane->ListMO()->height(), 4 * form.phonePane->ListMO()->fontMetrics().height());
  }
}

// A click on a menu bar item reaches the menu bar: nothing of the window lies over it.
TEST_F(WindowLayout, TheMenuBarItemsTakeTheirClicks) {
  TForm3 form;
  form.show();
  QApplication::processEvents();
  for (QAction* item : form.menuBar()->actions()) {
    // actionGeometry is in the menu bar's coordinates, while widgetAt expects global ones.
    const QPoint centre = form.menuBar()->mapToGlobal(form.menuBar()->actionGeometry(item).center());
    EXPECT_EQ(QApplication::widgetAt(centre), form.menuBar()) << item->text().toStdString();
  }
  EXPECT_EQ(form.Bevel1->geometry(), QRect(0, form.menuBar()->height(), form.width(), 1));
}

TEST_F(WindowLayout, AFullPaneGetsANarrowerNameColumn) {
  TForm3 form;
  form.show();
  form.resize(905, 746);
  form.phonePane->ListMO()->setRows({PaneRow{"a", {}}});
  std::vector<PaneRow> many;
  for (int i = 0; i < 400; ++i) many.push_back(PaneRow{QString::number(i), {"1"}});
  form.pcPane->listPC()->setRows(many);
  // Filling the lists does not change the window's size, so the layout is run directly to take the
  // new row counts into account. The panes are equally wide, which leaves the scroll bar's 16 as
  // the difference.
  form.FormResize();
  EXPECT_EQ(form.phonePane->ListMO()->columnWidth(0) - form.pcPane->listPC()->columnWidth(0), 16);
}

TEST_F(WindowLayout, TheWindowOpensCentredOnItsScreen) {
  TForm3 form;
  form.resize(400, 300);  // smaller than the test screen, so that the centre shows
  form.show();
  QApplication::processEvents();
  const QRect available = form.screen()->availableGeometry();
  // A frame wider than the screen would be placed at its left edge instead of its centre, so the
  // comparison below needs this to hold.
  ASSERT_LT(form.frameGeometry().width(), available.width());
  // One pixel of tolerance covers the halves lost when the place and the centre are cut to whole
  // pixels.
  EXPECT_NEAR(form.frameGeometry().center().x(), available.center().x(), 1);
  EXPECT_NEAR(form.frameGeometry().center().y(), available.center().y(), 1);
}
