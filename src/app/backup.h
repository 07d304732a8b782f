// PhoneBackup: one backup of the whole phone into a new dated folder of a PC folder: the file
// trees of mmc and user in one file command (the transfer window shows the whole command's
// progress), then, in AT mode on the main port, the phone's identification, every message (as
// CSV and as the spreadsheet file), both phone books as one vCard file, and last backup.txt.
// A part that fails is named in the summary, and the next part runs; each memory is a part of
// its own. Nothing is written to the phone, and no message box stops the backup before the
// summary: what would have been said is said there.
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
  // The tree of `memory` into its folder of the same name; its line of the summary.
  Task<void> copyMemory(QString memory);
  // What the copy of `memory` came to: its files on the PC against those the phone listed,
  // with `problems` (what went wrong, in words), the folders in it the phone would not open,
  // and whether the tree was walked to its end.
  void noteMemory(const QString& memory, int listedFiles, qint64 listedBytes, QStringList problems,
                  const QStringList& refused, bool completed);
  void memoryFailed(const QString& memory, const QString& why);
  Task<void> readIdentification();
  Task<void> backUpMessages();
  Task<void> backUpContacts();
  void writeInfo();
  // The part's failure, in words, goes into the summary.
  void partFailed(int failedLine, const QString& why);
  // What was heard since it was last taken, a refused file named as such.
  QStringList takeHeard();
  // What the last part would have said joins its line, and the backup did not go well.
  void addHeardToLastLine();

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
  bool stopped_ = false;  // the user stopped the copy: no further memory is copied
  int filesCopied_ = 0;   // of every memory

 public:
  // The messages the parts would have shown while the backup ran, gathered for the summary
  // (the command's own prompts put them here).
  QStringList heard;
};
