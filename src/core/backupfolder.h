// The backup's pure parts: the name of its dated folder, and the text of its backup.txt.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// "Backup 2026-12-25 22-41" for the word "Backup" and that minute; `number` 2 and up adds
// " (2)", for a second backup within the same minute.
QString backupFolderName(const QString& word, const QDateTime& when, int number = 1);

// The first name of backupFolderName's, from number 1 up, for which `taken` says no: a backup
// never lands in the folder of another.
QString freeBackupFolderName(const QString& word, const QDateTime& when,
                             const std::function<bool(const QString&)>& taken);

// What backup.txt says: the phone's identification, the date, and the counts of what went
// into the folder. A part that failed has no count (nullopt) and is written as `failed`.
struct BackupInfo {
  QString manufacturer;  // the phone's AT+CGMI answer, as the phone wrote it; empty: unknown
  QString model;         // AT+CGMM
  QString serialNumber;  // AT+CGSN
  QDateTime when;
  std::optional<int> files;
  std::optional<qint64> bytes;
  std::optional<int> messages;
  std::optional<int> contacts;
};
// The captions in the language of the program, in the order of the lines: manufacturer,
// model, serial number, date, files, bytes, messages, contacts.
struct BackupInfoTexts {
  QStringList captions;
  QString failed;  // stands for a count that is missing
};
// One "Caption: value" line each, ended by CR LF; the date as "2026-12-25 22:41:07".
QString backupInfoText(const BackupInfo& info, const BackupInfoTexts& texts);
