// PhoneBackup: one backup of the whole phone into a new dated folder of a PC folder: the file
// trees of mmc and user in one file command (the transfer window shows the whole command's
// progress), then, in AT mode on the main port, the parts of BackupParts (jobs/backupparts.h):
// the phone's identification, every message, both phone books, and last backup.txt.
// A part that fails is named in the summary, and the next part runs; each memory is a part of
// its own. Nothing is written to the phone, and no message box stops the backup before the
// summary: what would have been said is said there.
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/backupfolder.h"
#include "core/task.h"
#include "jobs/backupparts.h"

// What one memory's tree copy came to.
struct MemoryCopy {
  bool completed = false;  // the tree was walked to its end
  bool stopped = false;    // the user stopped the copy: no further memory is copied
  QStringList problems;    // what went wrong, in words
  QStringList refused;     // the folders in it the phone would not open
  int listedFiles = 0;     // the files and bytes the phone listed in it
  qint64 listedBytes = 0;
};

// What the backup needs of the main window: the copy of a memory's tree, which is the window's
// for now, and the phone's line in AT mode. The window hands it to the backup it starts.
class BackupWindow {
 public:
  virtual ~BackupWindow() = default;
  virtual QString line(int n) const = 0;
  // Connected for file work: the trees can be copied.
  virtual bool connectedForFileWork() const = 0;
  // The line a copy goes over is open (the port, or the command's own session).
  virtual bool lineOpen() const = 0;
  // The PC pane's folder, which the backup keeps.
  virtual QString pcFolder() const = 0;
  virtual void setPcFolder(const QString& folder) = 0;
  // Before the first tree: nothing is asked before a file is written.
  virtual void beginTreeCopies() = 0;
  // The phone's folder `memory` from its root into `pcParent` (ending in a separator).
  virtual Task<MemoryCopy> copyMemoryTree(QString pcParent, QString memory) = 0;
  // The files are done: the AT parts go on the main port.
  virtual void endFileWork() = 0;
  virtual ContactsLine& atLine() = 0;
  // The books the backup read are shown as a Load shows them.
  virtual void showBooks(const PhoneBooks& read) = 0;
};

class PhoneBackup {
 public:
  // `parent`: the PC folder the user chose; the dated folder is made in it.
  PhoneBackup(BackupWindow& window, QString parent);

  // Makes the dated folder; false (the user has been told) when it cannot be made.
  bool makeFolder();
  // The parts in their order, each caught; run as one file command.
  Task<void> run();
  // The summary: the folder, and a line for each part, its count or its failure.
  QString summary() const;
  bool failed() const { return summary_.failed; }
  const QString& folder() const { return folder_; }

  // The files the backup writes beside the phone's trees.
  static inline const QString kMessagesCsv = BackupParts::kMessagesCsv;
  static inline const QString kMessagesXls = BackupParts::kMessagesXls;
  static inline const QString kContactsVcf = BackupParts::kContactsVcf;
  static inline const QString kInfoTxt = BackupParts::kInfoTxt;

 private:
  Task<void> copyFiles();
  Task<void> copyMemories();
  // The tree of `memory` into its folder of the same name; its line of the summary.
  Task<void> copyMemory(QString memory);
  // What the copy of `memory` came to: its files on the PC against those the phone listed.
  void noteMemory(const QString& memory, const MemoryCopy& copy);
  void memoryFailed(const QString& memory, const QString& why);
  // What was heard since it was last taken, a refused file named as such.
  QStringList takeHeard();
  // What the last part would have said joins its line, and the backup did not go well.
  void addHeardToLastLine();
  QString line(int n) const;

  BackupWindow& window_;
  QString parent_;
  QString folder_;  // the dated folder, without a separator at its end
  BackupInfo info_;
  BackupSummary summary_;
  BackupParts parts_;
  bool stopped_ = false;  // the user stopped the copy: no further memory is copied
  int filesCopied_ = 0;   // of every memory

 public:
  // The messages the parts would have shown while the backup ran, gathered for the summary
  // (the command's own prompts put them here).
  QStringList heard;
};
