// What the rows of every listing share, whether they come from a PC folder or from the
// phone: the size text of a folder row and the order in which rows are shown.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The size text of a folder row: two spaces, then "<DIR>".
inline const QString kDirSizeText = QStringLiteral("  <DIR>");

// The positions of `captions` in showing order: captions beginning with "[" (folders and
// "[..]") first, then by the user's locale, case-sensitive; equal captions keep their order.
std::vector<size_t> captionOrder(const QStringList& captions);

// Sorts rows of any type with a `caption` into showing order.
template <class Row>
void sortByCaption(std::vector<Row>& rows) {
  QStringList captions;
  captions.reserve(qsizetype(rows.size()));
  for (const Row& row : rows) captions << row.caption;
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (const size_t at : captionOrder(captions)) sorted.push_back(std::move(rows[at]));
  rows = std::move(sorted);
}
