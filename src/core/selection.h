// What a question about the selected rows of a pane adds under its designed text: the name
// of the one row, or how many files and folders it acts on ("3 files and 1 folder").
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/PaneRow.h"
#include "core/lines.h"

// `forms` holds the forms of a count between "|": one, then (as the language has them) a
// few (2 to 4) and many; "%1" stands for the number.
QString countText(const QString& forms, int count);

// Empty when no row but "[..]" is selected. `line` gives language line n.
QString selectionSummary(const std::vector<PaneRow>& selected, const std::function<QString(int)>& line);
inline QString selectionSummary(const std::vector<PaneRow>& selected, const QStringList& lines) {
  return selectionSummary(selected, [&lines](int n) { return languageLine(lines, n); });
}

// The question, and below it what it acts on.
QString questionAbout(const QString& question, const QString& summary);

class QLocale;
// The status line under a pane: `form` is the language's "%1 of %2 selected, %3"; the rows
// other than "[..]" count, and the bytes are those of the selected files.
QString selectionStatus(const std::vector<PaneRow>& rows, const std::vector<PaneRow>& selected, const QString& form,
                        const QLocale& locale);

// The indexes of the rows whose names (a folder's without brackets) match one of `masks`:
// wildcards ("*.jpg", "photo??.*"), several between ";", case-insensitive. "[..]" never does.
std::vector<int> rowsMatching(const std::vector<PaneRow>& rows, const QString& masks);
