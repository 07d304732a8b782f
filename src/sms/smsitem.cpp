// A row of the message list: its texts and its order.
#include "sms/smsitem.h"

#include <QTreeWidget>
#include <algorithm>
#include <utility>

SmsItem::SmsItem(SmsRow row) : row_(std::move(row)) {
  setText(kSmsIndexColumn, row_.caption);
  for (qsizetype cell = 0; cell < row_.cells.size(); ++cell) setText(int(cell) + 1, shownText(row_.cells[cell]));
}

void SmsItem::setName(const QString& name) {
  if (row_.cells.size() < kSmsNameColumn) return;  // a row without its cells has no name either
  row_.cells[kSmsNameColumn - 1] = name;
  setText(kSmsNameColumn, name);
}

bool SmsItem::operator<(const QTreeWidgetItem& other) const {
  const int column = treeWidget() ? treeWidget()->sortColumn() : kSmsIndexColumn;
  return CompareSmsRows(row_, smsRowOf(other), column) < 0;
}

SmsRow smsRowOf(const QTreeWidgetItem& item) {
  if (const auto* own = dynamic_cast<const SmsItem*>(&item)) return own->row();
  SmsRow row{item.text(kSmsIndexColumn), {}};
  for (int column = 1; column < std::min(item.columnCount(), kSmsColumnCount); ++column) row.cells << item.text(column);
  return row;
}
