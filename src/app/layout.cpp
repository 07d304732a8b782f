// The resize rules of the main window's file-manager page.
#include "app/layout.h"

#include <QFontMetrics>
#include <QStringList>
#include <algorithm>

// Works in integers by comparing twice the remainder with d: 905 / 2 leaves 452 and a tie, and 452
// is even, so it stays; 907 / 2 ties on 453 and goes up to 454.
int roundHalfEven(long long n, long long d) {
  long long quotient = n / d;
  const long long twiceRemainder = 2 * (n % d);
  if (twiceRemainder > d || (twiceRemainder == d && (quotient % 2) != 0)) ++quotient;
  return static_cast<int>(quotient);
}

ExplorerGeometry explorerGeometry(int width, int height, const ExplorerControlSizes& sizes) {
  ExplorerGeometry g;
  g.tabWidth = roundHalfEven(width, 4) - 4;
  const int half = roundHalfEven(width, 2);
  g.listMOLeft = half - 8;
  g.paneWidth = half - 10;
  g.paneHeight = height - 171;
  g.listHeight = g.paneHeight - sizes.statusLineHeight;
  g.sMOCestaLeft = g.listMOLeft;
  g.sMOCestaWidth = g.paneWidth - 5 - sizes.button17Width;
  g.sPCCestaWidth = g.paneWidth - 3 - sizes.button16Width;
  g.button1Left = g.sMOCestaWidth - 2 * sizes.button1Width + 2 + sizes.button16Width;
  g.button2Left = g.button1Left + sizes.button1Width + 2;
  g.button3Left = g.sMOCestaLeft + g.sMOCestaWidth - 2 * sizes.button1Width + sizes.button17Width;
  g.button5Left = g.button3Left + sizes.button3Width + 2;
  g.combo2Left = g.sMOCestaLeft;
  g.button16Left = sizes.sPCCestaLeft + g.sPCCestaWidth + 2;
  g.commandWidth = width / 6;
  for (int i = 0; i < 6; ++i) g.commandLefts[i] = i * g.commandWidth;
  for (int i = 0; i < 5; ++i) g.separatorLefts[i] = (i + 1) * g.commandWidth - 1;
  g.label2Left = g.combo2Left + sizes.combo2Width + 30;
  return g;
}

// Inverts explorerGeometry's formulas, so a change to its 10, 6 or 171 must be repeated here.
QSize smallestWindowSize(const SmallestSizeInputs& in) {
  // Each pane takes half the width less 10; each command button a sixth of it.
  const int forPanes = 2 * (std::max(in.pcTopRowWidth, in.phoneTopRowWidth) + 10);
  const int forCommands = 6 * in.commandButtonWidth;
  const int width = std::max({forPanes, forCommands, in.statusBarWidth});
  return {width, in.leastPaneHeight + 171};  // a pane is 171 less than the window high
}

QSize designedOuterSize(const QSize& pageSize) { return pageSize + kDesignedChrome; }

QSize leastPageSize(const SmallestSizeInputs& inputs) {
  // Clamped because small inputs could leave a negative size once the chrome is subtracted.
  return (smallestWindowSize(inputs) - kDesignedChrome).expandedTo(QSize(0, 0));
}

int nameColumnWidth(int paneWidth, int otherColumnsWidth, bool rowsOverflow) {
  return paneWidth - otherColumnsWidth - (rowsOverflow ? 21 : 5);
}

QString fittingLabelText(const QStringList& forms, int room, const QFontMetrics& metrics) {
  for (const QString& form : forms)
    if (metrics.horizontalAdvance(form) <= room) return form;
  return forms.isEmpty() ? QString() : metrics.elidedText(forms.last(), Qt::ElideRight, room);
}

int labelLeft(int designedLeft, int width, int minLeft, int limit) {
  constexpr int kGap = 4;
  // The outer max lets minLeft win even if the label then reaches limit. With designedLeft 200,
  // width 80 and limit 260, the label moves to 176.
  return std::max(minLeft, std::min(designedLeft, limit - kGap - width));
}

QPoint centredTopLeft(const QSize& frame, const QRect& available) {
  const int x = available.x() + (available.width() - frame.width()) / 2;
  const int y = available.y() + (available.height() - frame.height()) / 2;
  return {std::max(available.x(), x), std::max(available.y(), y)};
}
