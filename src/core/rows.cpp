// The showing order of rows: collation keys made once per row, then one stable sort.
#include "core/rows.h"

#include <QCollator>
#include <QStringView>
#include <algorithm>
#include <limits>
#include <optional>

namespace {

bool isParentCaption(const QString& caption) { return caption == QLatin1String("[..]"); }
bool isFolderCaption(const QString& caption) {
  return caption.size() >= 2 && caption.startsWith(u'[') && caption.endsWith(u']');
}
// A folder sorts by its name, without the brackets that mark it.
QString sortName(const QString& caption) {
  return isFolderCaption(caption) ? caption.mid(1, caption.size() - 2) : caption;
}

// "[..]" first, then the folders, then the files.
int groupOf(const QString& caption) {
  if (isParentCaption(caption)) return 0;
  return isFolderCaption(caption) ? 1 : 2;
}

// The bytes a size text gives ("12 345"; a folder's "  <DIR>" and a missing size give 0), read
// with checked arithmetic: a phone may list any number of digits. Nothing for a size that is
// not a number or lies beyond what a file can hold.
std::optional<qint64> sizeValue(const QString& text) {
  const QString digits = QString(text).remove(u' ');
  if (digits.isEmpty() || digits == QLatin1String("<DIR>")) return 0;
  qint64 value = 0;
  for (const QChar c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
    if (value > (std::numeric_limits<qint64>::max() - (c.unicode() - u'0')) / 10) return std::nullopt;
    value = value * 10 + (c.unicode() - u'0');
  }
  return value;
}

// "DD.MM.YYYY hh:mm:ss" (or shorter) as text that sorts by time: "YYYYMMDD hh:mm:ss".
QString dateKey(const QString& text) {
  if (text.size() < 10 || text.at(2) != u'.' || text.at(5) != u'.') return text;
  return text.mid(6, 4) + text.mid(3, 2) + text.left(2) + text.mid(10);
}

// A name as parts that sort one by one: a run of digits by its value, any other run by the
// locale's collation of its case-folded text. The collation is not asked for case or numbers:
// under the C locale it knows neither.
class NameKey {
 public:
  NameKey(const QCollator& collator, const QString& name) {
    qsizetype start = 0;
    while (start < name.size()) {
      const bool digits = name.at(start).isDigit();
      qsizetype end = start;
      while (end < name.size() && name.at(end).isDigit() == digits) ++end;
      const QStringView run = QStringView(name).sliced(start, end - start);
      if (digits) {
        const QStringView value = withoutLeadingZeros(run);
        parts_.push_back({true, value.toString(), collator.sortKey(QString())});
      } else {
        parts_.push_back({false, QString(), collator.sortKey(run.toString().toCaseFolded())});
      }
      start = end;
    }
  }
  // Negative, zero or positive as this sorts before, with or after `other`.
  int compare(const NameKey& other) const {
    for (size_t i = 0; i < parts_.size() && i < other.parts_.size(); ++i)
      if (const int order = parts_[i].compare(other.parts_[i]); order != 0) return order;
    return int(parts_.size()) - int(other.parts_.size());
  }

 private:
  static QStringView withoutLeadingZeros(QStringView digits) {
    while (digits.size() > 1 && digits.front() == u'0') digits = digits.sliced(1);
    return digits;
  }
  struct Part {
    bool number;
    QString digits;  // a number's digits without leading zeros
    QCollatorSortKey text;
    int compare(const Part& other) const {
      if (number != other.number) return number ? -1 : 1;  // numbers before words
      if (!number) return text.compare(other.text);
      if (digits.size() != other.digits.size()) return digits.size() < other.digits.size() ? -1 : 1;
      return digits.compare(other.digits);
    }
  };
  std::vector<Part> parts_;
};

}  // namespace

std::vector<size_t> rowOrder(const std::vector<RowSortFields>& rows, RowSortColumn column, bool descending,
                             const QCollator& collator) {
  struct Key {
    int group;
    NameKey name;
    std::optional<qint64> size;
    QString date;
    size_t at;
  };
  std::vector<Key> keys;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    keys.push_back({groupOf(rows[i].caption), NameKey(collator, sortName(rows[i].caption)), sizeValue(rows[i].size),
                    dateKey(rows[i].date), i});
  // Negative when a goes first in ascending order.
  const auto compare = [column](const Key& a, const Key& b) {
    if (column == RowSortColumn::Size && a.size != b.size) return a.size < b.size ? -1 : 1;
    if (column == RowSortColumn::Date && a.date != b.date) return a.date < b.date ? -1 : 1;
    return a.name.compare(b.name);
  };
  std::stable_sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
    if (a.group != b.group) return a.group < b.group;
    // A size that cannot be read goes after every readable one, in either direction.
    if (column == RowSortColumn::Size && a.size.has_value() != b.size.has_value()) return a.size.has_value();
    const int order = compare(a, b);
    return descending ? order > 0 : order < 0;
  });
  std::vector<size_t> order;
  order.reserve(keys.size());
  for (const Key& key : keys) order.push_back(key.at);
  return order;
}

std::vector<size_t> captionOrder(const QStringList& captions, const QCollator& collator) {
  std::vector<RowSortFields> rows;
  rows.reserve(size_t(captions.size()));
  for (const QString& caption : captions) rows.push_back({caption, {}, {}});
  return rowOrder(rows, RowSortColumn::Name, false, collator);
}

bool sizeTextReadable(const QString& sizeText) { return sizeValue(sizeText).has_value(); }

QCollator interfaceCollator(const QString& languageCode) { return QCollator(interfaceLocale(languageCode)); }

QLocale interfaceLocale(const QString& languageCode) {
  if (languageCode.compare(QLatin1String("CZ"), Qt::CaseInsensitive) == 0)
    return QLocale(QLocale::Czech, QLocale::Czechia);
  if (languageCode.compare(QLatin1String("DE"), Qt::CaseInsensitive) == 0)
    return QLocale(QLocale::German, QLocale::Germany);
  return QLocale(QLocale::English, QLocale::UnitedKingdom);
}
