// The progress window of a phone folder copy, alone: the folder it names fits the window.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLabel>

#include "explorer/FolderCopyProgress.h"
#include "support/printers.h"

namespace {

QString deepFolder() {
  QString path = QStringLiteral("mmc\\");
  for (int level = 0; level < 20; ++level) path += QStringLiteral("Holiday %1\\").arg(2000 + level);
  return path;
}

// The label that shows the path: the one whose tooltip holds it.
const QLabel* pathLabel(const FolderCopyProgress& window) {
  for (const QLabel* label : window.findChildren<QLabel*>())
    if (!label->toolTip().isEmpty()) return label;
  return nullptr;
}

// Whether the label's text, as drawn, ends within the label.
bool wholeInItsLabel(const QLabel& label) {
  return label.fontMetrics().horizontalAdvance(label.text()) <= label.contentsRect().width();
}

TEST(FolderCopyProgressAlone, ADeepFolderIsCutInItsMiddleToTheRoomTheWindowHas) {
  FolderCopyProgress window(nullptr, QStringLiteral("Copying the folder"));
  window.showFolder(deepFolder());
  window.show();
  QApplication::processEvents();
  for (const int width : {window.width(), 380, 420}) {
    SCOPED_TRACE(width);
    window.resize(width, window.height());
    QApplication::processEvents();
    const QLabel* label = pathLabel(window);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(wholeInItsLabel(*label)) << label->text().toStdString() << " in " << label->contentsRect().width()
                                         << " px";
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("mmc\\Holiday 2000")));
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("Holiday 2019\\"))) << label->text().toStdString();
    EXPECT_EQ(window.folderShown(), deepFolder());
  }
}

TEST(FolderCopyProgressAlone, AShortFolderShowsWhole) {
  FolderCopyProgress window(nullptr, QStringLiteral("Copying the folder"));
  window.show();
  window.showFolder(QStringLiteral("mmc\\Pictures\\"));
  QApplication::processEvents();
  EXPECT_EQ(pathLabel(window)->text(), QStringLiteral("mmc\\Pictures\\"));
}

}  // namespace
