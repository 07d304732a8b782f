// PhoneBackup: one backup of the whole phone into a new dated folder of a PC folder: the file
// trees of mmc and user in one file command (the transfer window shows the whole command's
// progress), then, in AT mode on the main port, the phone's identification, every message (as
// CSV and as the spreadsheet file), both phone books as one vCard file, and last backup.txt.
// A part that fails is named in the summary, and the next part runs. Nothing is written to
// the phone.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/backupfolder.h"
#include "core/task.h"

class TForm3;
struct AtReply;

class PhoneBackup {
 public:
  // `parent`: the PC folder the user chose; the dated folder is made in it.
  PhoneBackup(TForm3& form, QString parent);

  // Makes the dated folder; false (the user has been told) when it cannot be made.
  bool makeFolder();
  // The parts in their order, each caught; run as one file command.
  Task<void> run();
  // The summary: the folder, and a line for each part, its count or its failure.
  QString summary() const;
  bool failed() const { return failed_; }
  const QString& folder() const { return folder_; }

  // The files the backup writes beside the phone's trees.
  static inline const QString kMessagesCsv = QStringLiteral("messages.csv");
  static inline const QString kMessagesXls = QStringLiteral("messages.xls");
  static inline const QString kContactsVcf = QStringLiteral("contacts.vcf");
  static inline const QString kInfoTxt = QStringLiteral("backup.txt");

 private:
  Task<void> copyFiles();
  Task<void> copyMemories();
  Task<void> readIdentification();
  Task<void> backUpMessages();
  Task<void> backUpContacts();
  void writeInfo();
  // The part's failure, in words, goes into the summary.
  void partFailed(int failedLine, const QString& why);

  Task<void> escape();
  // The phone's answer ending in OK; anything else fails the part.
  Task<AtReply> askOk(QByteArray command);
  void writeFile(const QString& name, const QByteArray& bytes) const;
  QString line(int n) const;

  TForm3& form_;
  QString parent_;
  QString folder_;  // the dated folder, without a separator at its end
  BackupInfo info_;
  QStringList summaryLines_;
  bool failed_ = false;
};
