// A row of the message list: the list control shows its texts and sorts it by its cells.
#pragma once
#include <QTreeWidgetItem>

#include "at/smsrows.h"

class SmsItem : public QTreeWidgetItem {
 public:
  explicit SmsItem(SmsRow row);
  const SmsRow& row() const { return row_; }
  // The name cell: a contact's name for the row's number, or empty.
  void setName(const QString& name);
  // The list sorts by the column it was last told to sort by.
  bool operator<(const QTreeWidgetItem& other) const override;

 private:
  SmsRow row_;
};

// The row an item of the list shows: its own when it is an SmsItem, else read from its texts
// (the caption and as many cells as it has texts).
SmsRow smsRowOf(const QTreeWidgetItem& item);
