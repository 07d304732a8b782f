#include "explorer/conflict.h"

#include <QFileInfo>

#include "core/digits.h"
#include "explorer/pclisting.h"
#include "platform/Prompts.h"

using platform::OverwriteAnswer;

// `memory` is a copy, but its members are references, so writes here reach the caller's state.
ConflictAction conflictRule(bool exists, OverwriteMemory memory, const std::function<int()>& ask) {
  if (!exists) return ConflictAction::Copy;
  if (memory.skipAllExisting) return ConflictAction::Skip;
  // With asking off, the stored answer decides: 10 overwrites again.
  if (memory.askOverwrite) memory.overwriteAnswer = static_cast<quint8>(ask());
  switch (static_cast<OverwriteAnswer>(memory.overwriteAnswer)) {
    case OverwriteAnswer::YesToAll:
      memory.askOverwrite = 0;  // every later conflict of the command is overwritten
      return ConflictAction::Overwrite;
    case OverwriteAnswer::Yes:
      return ConflictAction::Overwrite;
    case OverwriteAnswer::NoToAll:
      memory.askOverwrite = 0;
      memory.skipAllExisting = 1;
      return ConflictAction::Skip;
    case OverwriteAnswer::Cancel:
      return ConflictAction::Stop;
    // No (7) and any unlisted answer keep the existing file.
    default:
      return ConflictAction::Skip;
  }
}

QString overwriteFacts(const QString& words, const FileFacts& existing, const FileFacts& copied) {
  const QStringList names = words.split(u'|');
  QString text;
  const std::pair<int, const FileFacts*> files[] = {{0, &existing}, {1, &copied}};
  for (const auto& [which, facts] : files) {
    if (!facts->known()) continue;
    QStringList parts;
    if (facts->bytes >= 0) parts << GroupDigits(facts->bytes) + QStringLiteral(" B");
    if (!facts->date.isEmpty()) parts << facts->date;
    text += u'\n' + names.value(which) + QStringLiteral(": ") + parts.join(QStringLiteral(", "));
  }
  return text.isEmpty() ? text : u'\n' + text;
}

FileFacts rowFacts(const PaneRow& row) {
  FileFacts facts;
  if (!row.texts.isEmpty() && sizeTextReadable(row.texts.first()) && !row.isFolder()) facts.bytes = row.bytes();
  facts.date = row.texts.value(1);
  return facts;
}

FileFacts pcFileFacts(const QString& path) {
  const QFileInfo file(path);
  if (!file.exists()) return {};
  return {file.size(), pcDateText(file.lastModified())};
}
