// The rule a copy follows when its target already holds a file of the same name, with the
// answers it remembers for the rest of the command.
#pragma once
#include <QString>
#include <QtGlobal>
#include <functional>

#include "core/PaneRow.h"

enum class ConflictAction { Copy, Overwrite, Skip, Stop };

// What a copy command remembers of the overwrite question's answers.
struct OverwriteMemory {
  quint8& askOverwrite;     // ask at the next conflict
  quint8& skipAllExisting;  // "no to all" was answered
  quint8& overwriteAnswer;  // the answer that holds while nothing is asked
};

// `exists`: the target has the name. `ask` shows the overwrite question and gives its answer
// (6 yes, 10 yes to all, 7 no, 9 no to all, 2 cancel).
ConflictAction conflictRule(bool exists, OverwriteMemory memory, const std::function<int()>& ask);

// What the overwrite question says of each file: its size in bytes (-1: not known) and its
// date text.
struct FileFacts {
  qint64 bytes = -1;
  QString date;
  bool known() const { return bytes >= 0 || !date.isEmpty(); }
};
// The lines under the overwrite question that set the two files side by side:
// "Existing file: 2 000 B, 05.03.2006 09:05:07" and "Copied file: …". `words` is the
// language's "existing|copied"; a file with no facts has no line, and with neither, nothing.
QString overwriteFacts(const QString& words, const FileFacts& existing, const FileFacts& copied);
// A row's facts: its size text's bytes (when readable) and its date text.
FileFacts rowFacts(const PaneRow& row);
// A PC file's facts, as the PC pane shows them; none when it is not there.
FileFacts pcFileFacts(const QString& path);
