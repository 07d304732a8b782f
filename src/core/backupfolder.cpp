// The backup's dated folder name and its backup.txt.
#include "core/backupfolder.h"

// Any number below 2 leaves the bare name, so freeBackupFolderName can start counting at 1.
QString backupFolderName(const QString& word, const QDateTime& when, int number) {
  QString name = word + u' ' + when.toString(QStringLiteral("yyyy-MM-dd HH-mm"));
  if (number > 1) name += QStringLiteral(" (%1)").arg(number);
  return name;
}

QString freeBackupFolderName(const QString& word, const QDateTime& when,
                             const std::function<bool(const QString&)>& taken) {
  // The loop has no upper limit and ends only when `taken` answers no. With the bare name and "
  // (2)" taken, it returns the name ending in " (3)".
  for (int number = 1;; ++number) {
    const QString name = backupFolderName(word, when, number);
    if (!taken(name)) return name;
  }
}

QString backupInfoText(const BackupInfo& info, const BackupInfoTexts& texts) {
  // Tests whether a count is present, not its value, so a count of 0 is written as "0".
  const auto count = [&](const auto& value) { return value ? QString::number(*value) : texts.failed; };
  const auto known = [&](const QString& value) { return value.isEmpty() ? texts.failed : value; };
  // The order must match texts.captions, because the loop below pairs them by position.
  const QStringList values = {known(info.manufacturer), known(info.model),
                              known(info.serialNumber), info.when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                              count(info.files),        count(info.bytes),
                              count(info.messages),     count(info.contacts)};
  QString text;
  for (qsizetype i = 0; i < values.size(); ++i)
    text += texts.captions.value(i) + QStringLiteral(": ") + values[i] + QStringLiteral("\r\n");
  return text;
}
