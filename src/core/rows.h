// What the rows of every listing share, whether they come from a PC folder or from the
// phone: the size text of a folder row and the order in which rows are shown.
#pragma once
#include <QCollator>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The size text of a folder row: two spaces, then "<DIR>".
inline const QString kDirSizeText = QStringLiteral("  <DIR>");
// The size text of a file whose size cannot be read (not a number, or beyond 2^63 - 1).
inline const QString kUnreadableSizeText = QStringLiteral("?");

// What a row is sorted by: its caption ("[name]" for a folder), its size and date texts.
struct RowSortFields {
  QString caption;
  QString size;  // digits, perhaps grouped; a folder's "  <DIR>" counts as 0
  QString date;  // "DD.MM.YYYY hh:mm:ss" or shorter
};
enum class RowSortColumn { Name, Size, Date };

// The interface language's own rules, whatever the system's locale says: `languageCode` is
// the language file's code, "CZ" (Czech: "Čaj" after "Cena", "Šaty" before "Zebra"), "DE" or
// anything else for English. Every list that sorts names for the user takes its collator.
QLocale interfaceLocale(const QString& languageCode);
QCollator interfaceCollator(const QString& languageCode);

// The positions of `rows` in showing order: "[..]" first, then the folders, then the files;
// within each, by `column` (descending reverses it), then by name. Names sort without their
// brackets, by `collator`, case-insensitive, numbers by their value ("lib" "lib32" "lib64");
// rows equal in all of this keep their order. A size that cannot be read (not a number, or
// beyond 2^63 - 1) sorts after the readable ones, whichever the direction.
std::vector<size_t> rowOrder(const std::vector<RowSortFields>& rows, RowSortColumn column, bool descending,
                             const QCollator& collator = interfaceCollator(QString()));

// rowOrder by name, ascending, for rows known by their captions alone.
std::vector<size_t> captionOrder(const QStringList& captions, const QCollator& collator = interfaceCollator(QString()));

// A size text that rowOrder can read: digits (grouped or not) within 2^63 - 1, or a folder's.
bool sizeTextReadable(const QString& sizeText);

// Sorts rows of any type with a `caption` into showing order.
template <class Row>
void sortByCaption(std::vector<Row>& rows, const QCollator& collator = interfaceCollator(QString())) {
  QStringList captions;
  captions.reserve(qsizetype(rows.size()));
  for (const Row& row : rows) captions << row.caption;
  std::vector<Row> sorted;
  sorted.reserve(rows.size());
  for (const size_t at : captionOrder(captions, collator)) sorted.push_back(std::move(rows[at]));
  rows = std::move(sorted);
}
