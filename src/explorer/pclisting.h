// The PC pane's pure core: folder paths, rows, dates and kilobyte figures.
#pragma once
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

#include "core/PaneRow.h"

// The folder a listing request names, with exactly one trailing "/":
// "/a/b/.." gives "/a/", "/a/b" and "/a/b/" give "/a/b/", "/" stays "/".
QString pcListingFolder(const QString& path);
bool isPCRoot(const QString& folder);
// The name of the folder a listing request leaves when it goes up: "b" for "/a/b/.." (and
// "/a/b.."); empty for a request that does not go up.
QString folderLeftBy(const QString& path);
// `folder` when it still exists, else its nearest parent that does (at last the root), in the
// form pcListingFolder gives.
QString nearestExistingFolder(const QString& folder);

// How the rename command tells a folder row: "<DIR>" at characters 3 to 7 of its size text,
// as in "  <DIR>". (The delete command goes by the brackets of the caption instead.)
bool sizeTextMarksFolder(const QString& sizeText);

// Zero-fills a d.m.yyyy h:mm:ss text: 5.3.2006 9:05:07 gives 05.03.2006 09:05:07.
QString editPCdate(const QString& text);
// DD.MM.YYYY hh:mm:ss in local time; the date alone at exactly midnight.
QString pcDateText(const QDateTime& lastWrite);
QString pcDateText(qint64 secondsSinceEpoch);

// The time a row's date text stands for, in local time ("05.03.2006 09:05:07", or the date
// alone for midnight); nullopt for a text of another form or a date that does not exist.
std::optional<QDateTime> paneDateTime(const QString& text);
// Gives the PC file `path` the modified time of the row it came from (its date text); false
// when the text gives no time or the file's time cannot be set.
bool setModifiedFromRow(const QString& path, const QString& dateText);

// Bytes to kilobytes, nearest with halves to even (start) or truncated (drive choice).
qint64 kilobytesRounded(qint64 bytes);
qint64 kilobytesTruncated(qint64 bytes);

// The rows of a PC folder: "[..]" unless it is the root, then every entry that is not hidden,
// folders as "[name]" with "  <DIR>", files with their size in bytes, digits grouped as the
// free and total figures are ("1 234 567"); sorted.
// A folder that cannot be read lists as empty (with "[..]" below the root).
std::vector<PaneRow> listPCFolder(const QString& folder);
