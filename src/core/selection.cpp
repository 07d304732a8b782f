#include "core/selection.h"

#include "core/digits.h"
#include "core/lines.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <limits>

QString countText(const QString& forms, int count) {
  const QStringList all = forms.split(u'|');
  // Stays 0 for a text without "|", so its one form serves every count.
  qsizetype form = 0;
  if (all.size() == 2) form = count == 1 ? 0 : 1;
  // With three forms, 1 takes the first, 3 the second, and 0, 5 or 22 the third.
  if (all.size() >= 3) form = count == 1 ? 0 : (count >= 2 && count <= 4 ? 1 : 2);
  return QString(all.at(form)).replace(QStringLiteral("%1"), QString::number(count));
}

QString selectionSummary(const std::vector<PaneRow>& selected, const std::function<QString(int)>& line) {
  std::vector<PaneRow> acted;
  for (const PaneRow& row : selected)
    if (!row.isParent()) acted.push_back(row);
  if (acted.empty()) return {};
  if (acted.size() == 1) return acted.front().name();
  int files = 0, folders = 0;
  for (const PaneRow& row : acted) ++(row.isFolder() ? folders : files);
  const QString fileText = countText(line(kLineFileCount), files);
  const QString folderText = countText(line(kLineFolderCount), folders);
  // A zero count is left out, so the joined line is used only for a mixed selection.
  if (folders == 0) return fileText;
  if (files == 0) return folderText;
  return QString(line(kLineCountAndCount))
      .replace(QStringLiteral("%1"), fileText)
      .replace(QStringLiteral("%2"), folderText);
}

QString questionAbout(const QString& question, const QString& summary) {
  // Without a summary, no blank line trails the question.
  if (summary.isEmpty()) return question;
  return question + QStringLiteral("\n\n") + summary;
}

QString selectionStatus(const std::vector<PaneRow>& rows, const std::vector<PaneRow>& selected, const QString& form,
                        const QLocale& locale) {
  const auto counted = [](const std::vector<PaneRow>& some) {
    return std::count_if(some.begin(), some.end(), [](const PaneRow& row) { return !row.isParent(); });
  };
  qint64 bytes = 0;
  for (const PaneRow& row : selected)
    if (!row.isFolder())
      bytes += std::min(std::max<qint64>(row.bytes(), 0), std::numeric_limits<qint64>::max() - bytes);
  return QString(form)
      .replace(QStringLiteral("%1"), locale.toString(qlonglong(counted(selected))))
      .replace(QStringLiteral("%2"), locale.toString(qlonglong(counted(rows))))
      .replace(QStringLiteral("%3"), shortByteSize(bytes, locale));
}

std::vector<int> rowsMatching(const std::vector<PaneRow>& rows, const QString& masks) {
  std::vector<QRegularExpression> patterns;
  for (const QString& mask : masks.split(u';', Qt::SkipEmptyParts))
    if (const QString trimmed = mask.trimmed(); !trimmed.isEmpty())
      patterns.emplace_back(QRegularExpression::wildcardToRegularExpression(trimmed),
                            QRegularExpression::CaseInsensitiveOption);
  std::vector<int> matching;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].isParent()) continue;
    const QString name = rows[i].name();
    if (std::any_of(patterns.begin(), patterns.end(),
                    [&name](const QRegularExpression& pattern) { return pattern.match(name).hasMatch(); }))
      matching.push_back(int(i));
  }
  return matching;
}
