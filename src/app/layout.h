// The resize rules of the main window's file-manager page, as pure arithmetic.
#pragma once
#include <QFontMetrics>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <array>

// n / d rounded to the nearest integer, halves to the even neighbour (d > 0).
int roundHalfEven(long long n, long long d);

struct ExplorerControlSizes {
  int button1Width = 19;
  int button3Width = 19;
  int button16Width = 19;
  int button17Width = 19;
  int combo2Width = 113;
  int sPCCestaLeft = 0;
  int statusLineHeight = 0;  // the status line under each pane's list
};

struct ExplorerGeometry {
  int tabWidth = 0;
  int listMOLeft = 0;
  int paneWidth = 0;   // both panes
  int paneHeight = 0;  // both panes: the list and the status line under it
  int listHeight = 0;  // both lists: the pane less its status line
  int sMOCestaLeft = 0, sMOCestaWidth = 0, sPCCestaWidth = 0;
  int button1Left = 0, button2Left = 0, button3Left = 0, button5Left = 0;
  int combo2Left = 0, button16Left = 0, label2Left = 0;
  int commandWidth = 0;
  std::array<int, 6> commandLefts{};
  std::array<int, 5> separatorLefts{};
};

// The geometry for a window of outer size width × height.
ExplorerGeometry explorerGeometry(int width, int height, const ExplorerControlSizes& sizes = {});

// What the window's smallest size must hold, in pixels: the widest of the six command
// buttons, a pane's top row (drive or model list, its space label, "\" and ".."), the status
// bar's panels, and the least height a pane's list keeps.
struct SmallestSizeInputs {
  int commandButtonWidth = 0;
  int pcTopRowWidth = 0;
  int phoneTopRowWidth = 0;
  int statusBarWidth = 0;
  int leastPaneHeight = 0;
};
// The smallest outer size at which explorerGeometry keeps every control whole and apart.
QSize smallestWindowSize(const SmallestSizeInputs& inputs);

// What the designed window holds round its file-manager page: the designed outer size
// 905 × 746 less the page's 897 × 672 (frame, caption, menu, tabs and status bar). The resize
// rules take the page's own size plus this as the window's outer size, so that the page looks
// as designed whatever frame a window manager draws, and nothing moves when that frame becomes
// known, which is only after the window first shows.
inline constexpr QSize kDesignedChrome{905 - 897, 746 - 672};
QSize designedOuterSize(const QSize& pageSize);
// The least size of the page that holds what smallestWindowSize asks for.
QSize leastPageSize(const SmallestSizeInputs& inputs);

// The "Jméno" column: what the other two columns leave, less room for a scroll bar
// when the pane holds more rows than it shows.
int nameColumnWidth(int paneWidth, int otherColumnsWidth, bool rowsOverflow);

// What a label of `room` pixels shows: the first of `forms` (the exact text first, then
// shorter ones) whose width fits, else the last cut short with "…".
QString fittingLabelText(const QStringList& forms, int room, const QFontMetrics& metrics);

// The left of a label `width` wide that stands at `designedLeft` unless it would run into
// whatever begins at `limit`; then it moves left, but no further than `minLeft`.
int labelLeft(int designedLeft, int width, int minLeft, int limit);

// Where a window of outer size `frame` goes to stand centred on the screen area `available`.
// A window larger than the area keeps its top-left corner (and so its title bar) inside it.
QPoint centredTopLeft(const QSize& frame, const QRect& available);
