// BackupParts: the parts of a whole-phone backup that ask the phone in AT mode, without windows:
// the phone's identification, every message as the CSV and the spreadsheet file (the forms of
// the SMS page's export), both phone books as one vCard file, and last backup.txt. Each part's
// outcome is a line of the summary; a part that fails is named there, and the next part runs.
#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/backupfolder.h"
#include "core/task.h"
#include "jobs/contactsline.h"
#include "jobs/phonebooks.h"

// What a backup has come to: a line for each part, and whether any did not go well.
struct BackupSummary {
  QStringList lines;
  bool failed = false;
};

class BackupParts {
 public:
  // The parts ask the phone over `line` and write into the folder `folder` names once it is
  // made; what they read goes into `info`, their lines into `summary`.
  BackupParts(ContactsLine& line, LineTexts texts, const QString& folder, BackupInfo& info, BackupSummary& summary);

  Task<void> readIdentification();
  Task<void> backUpMessages();
  Task<void> backUpContacts();
  void writeInfo();
  // The books the contacts' part read, for a page that shows them; none when it read none.
  const std::optional<PhoneBooks>& booksRead() const { return booksRead_; }

  // The files the backup writes beside the phone's trees.
  static inline const QString kMessagesCsv = QStringLiteral("messages.csv");
  static inline const QString kMessagesXls = QStringLiteral("messages.xls");
  static inline const QString kContactsVcf = QStringLiteral("contacts.vcf");
  static inline const QString kInfoTxt = QStringLiteral("backup.txt");

 private:
  Task<void> escape();
  // The phone's whole answer ending in OK; anything else fails the part.
  Task<AtAnswer> askOk(QByteArray command);
  // A file the backup writes itself; a full disk is named with the folder and its free space.
  void writeFile(const QString& name, const QByteArray& bytes) const;
  void partFailed(int failedLine, const QString& why);

  ContactsLine& line_;
  LineTexts text_;
  const QString& folder_;
  BackupInfo& info_;
  BackupSummary& summary_;
  QObject pauses_;  // owns the pauses after an escape
  AtAsking asking_;
  std::optional<PhoneBooks> booksRead_;
};
