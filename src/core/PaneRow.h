// A row of either file pane: the caption and the texts after it (size, date), as present.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

#include "core/rows.h"

struct PaneRow {
  QString caption;    // a file's name, "[" + folder + "]", or "[..]"
  QStringList texts;  // size text, then date text; only those that are present

  // A folder row: the caption begins with "[" and ends with "]".
  bool isFolder() const { return caption.size() >= 2 && caption.startsWith('[') && caption.endsWith(']'); }
  bool isParent() const { return caption == QStringLiteral("[..]"); }
  // The folder's name without its brackets (the caption itself for a file row).
  QString name() const { return isFolder() ? caption.mid(1, caption.size() - 2) : caption; }
  // The file's size from its size text ("4 096"); 0 when the row shows none.
  qint64 bytes() const {
    if (texts.isEmpty()) return 0;
    QString digits = texts.first();
    digits.remove(u' ');
    return digits.toLongLong();
  }
  bool operator==(const PaneRow&) const = default;
};

// Sorts into showing order by name: "[..]", the folders, then the files (see rowOrder).
inline void sortPaneRows(std::vector<PaneRow>& rows, const QCollator& collator = interfaceCollator(QString())) {
  sortByCaption(rows, collator);
}
