// The PC pane's pure core: folder paths, rows, dates and kilobyte figures.
#include "explorer/pclisting.h"

#include "core/digits.h"
#include "platform/Folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <ctime>

QString pcListingFolder(const QString& path) {
  QString folder = path.isEmpty() ? QStringLiteral("/") : path;
  if (folder.endsWith(QLatin1String("/..")) || folder == QLatin1String("..")) {
    // A bare ".." becomes empty here and ends as the root. "/a/b/.." shrinks to "/a/b", whose last
    // "/" is at 2, leaving "/a"; for "/a/.." the cut is 0, which also means the root.
    folder.chop(3);
    while (folder.endsWith('/') && folder.size() > 1) folder.chop(1);
    const qsizetype cut = folder.lastIndexOf('/');
    folder = cut <= 0 ? QStringLiteral("/") : folder.left(cut);
  }
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}

bool isPCRoot(const QString& folder) { return QDir(folder).isRoot(); }

QString folderLeftBy(const QString& path) {
  if (!path.endsWith(QLatin1String(".."))) return QString();
  QString left = path.chopped(2);
  while (left.endsWith(u'/')) left.chop(1);
  // For "/.." nothing is left after the stripping, so going up from the root names no folder.
  return left.mid(left.lastIndexOf(u'/') + 1);
}

QString nearestExistingFolder(const QString& folder) {
  QString candidate = pcListingFolder(folder);
  // Each round adds ".." to a path that ends in "/", which pcListingFolder turns into the parent.
  // The root is accepted without asking whether it exists, so the loop ends.
  while (!isPCRoot(candidate) && !QFileInfo(candidate).isDir())
    candidate = pcListingFolder(candidate + QStringLiteral(".."));
  return candidate;
}

bool sizeTextMarksFolder(const QString& sizeText) { return sizeText.mid(2, 5) == QLatin1String("<DIR>"); }

QString editPCdate(const QString& text) {
  QString s = text;
  // The zeros go in from left to right, because each one moves the later separators to the fixed
  // places tested next: "5.3.2006" becomes "05.3.2006", then "05.03.2006".
  if (s.size() < 3 || s.at(2) != '.') s.insert(0, '0');
  if (s.size() < 6 || s.at(5) != '.') s.insert(3, '0');
  // A filled date without a time has 10 characters and stops here.
  if (s.size() >= 17) {
    if (s.at(13) != ':') s.insert(11, '0');
    if (s.size() < 17 || s.at(16) != ':') s.insert(14, '0');
  }
  return s;
}

QString pcDateText(const QDateTime& lastWrite) { return pcDateText(lastWrite.toSecsSinceEpoch()); }

// Formatted by hand: a folder of 100 000 files needs 100 000 of these.
QString pcDateText(qint64 secondsSinceEpoch) {
  const time_t seconds = static_cast<time_t>(secondsSinceEpoch);
  struct tm local {};
  // A time that cannot be converted gives an empty text, not a wrong date.
  if (!localtime_r(&seconds, &local)) return QString();
  char text[32];
  const bool midnight = local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0;
  const int length =
      midnight
          ? std::snprintf(text, sizeof text, "%02d.%02d.%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900)
          : std::snprintf(text, sizeof text, "%02d.%02d.%04d %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                          local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
  return QString::fromLatin1(text, length);
}

std::optional<QDateTime> paneDateTime(const QString& text) {
  const QString form = text.size() > 10 ? QStringLiteral("dd.MM.yyyy HH:mm:ss") : QStringLiteral("dd.MM.yyyy");
  const QDateTime time = QDateTime::fromString(text, form);
  if (!time.isValid()) return std::nullopt;
  return time;
}

bool setModifiedFromRow(const QString& path, const QString& dateText) {
  const std::optional<QDateTime> time = paneDateTime(dateText);
  if (!time) return false;
  QFile file(path);
  return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) &&
         file.setFileTime(*time, QFileDevice::FileModificationTime);
}

qint64 kilobytesRounded(qint64 bytes) {
  qint64 q = bytes / 1024;
  const qint64 twice = 2 * (bytes % 1024);
  // Doubling the remainder keeps the half test in whole numbers. 1536 bytes is 1 and a half, and
  // the odd 1 goes up to 2; 2560 is 2 and a half, and the even 2 stays.
  if (twice > 1024 || (twice == 1024 && q % 2 != 0)) ++q;
  return q;
}

qint64 kilobytesTruncated(qint64 bytes) { return bytes / 1024; }

static PaneRow rowFor(const platform::FolderEntry& entry) {
  PaneRow row;
  if (entry.isFolder) {
    row.caption = '[' + entry.name + ']';
    // The size text has to come before the date: the rename command tells a folder by the first
    // text.
    row.texts << kDirSizeText;
  } else {
    row.caption = entry.name;
    row.texts << GroupDigits(entry.size);
  }
  row.texts << pcDateText(entry.modifiedSeconds);
  return row;
}

std::vector<PaneRow> listPCFolder(const QString& folder) {
  std::vector<PaneRow> rows;
  const std::vector<platform::FolderEntry> entries = platform::readFolder(folder);
  rows.reserve(entries.size() + 1);
  if (!isPCRoot(folder)) {
    PaneRow parent{QStringLiteral("[..]"), {kDirSizeText}};
    // The ".." is joined on directly, so `folder` must end in "/". A zero time counts as unknown
    // and leaves the row without a date text.
    const platform::FolderEntry parentEntry = platform::entryFor(folder + QStringLiteral(".."));
    if (parentEntry.modifiedSeconds != 0) parent.texts << pcDateText(parentEntry.modifiedSeconds);
    rows.push_back(parent);
  }
  for (const platform::FolderEntry& entry : entries) rows.push_back(rowFor(entry));
  sortPaneRows(rows);
  return rows;
}
