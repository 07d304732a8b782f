// What the rows of every listing share, whether they come from a PC folder or from the
// phone: the size text of a folder row and the order in which rows are shown.
#pragma once
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The size text of a folder row: two spaces, then "<DIR>".
inline const QString kDirSizeText = QStringLiteral("  <DIR>");

// What a row is sorted by: its caption ("[name]" for a folder), its size and date texts.
struct RowSortFields {
  QString caption;
  QString size;  // digits, perhaps grouped; a folder's "  <DIR>" counts as 0
  QString date;  // "DD.MM.YYYY hh:mm:ss" or shorter
};
enum class RowSortColumn { Name, Size, Date };

// The positions of `rows` in showing order: "[..]" first, then the folders, then the files;
// within each, by `column` (descending reverses it), then by name. Names sort without their
// brackets, by the user's locale, case-insensitive, numbers by their value ("lib" "lib32"
// "lib64"); rows equal in all of this keep their order.
std::vector<size_t> rowOrder(const std::vector<RowSortFields>& rows, RowSortColumn column, bool descending);

// rowOrder by name, ascending, for rows known by their captions alone.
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
