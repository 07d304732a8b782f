// The backup of the whole phone: the Connect menu's command, and the parts of one backup.
#include "app/backup.h"

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>

#include <utility>

#include "app/ComPort.h"
#include "app/contactsroute.h"
#include "app/filecommand.h"
#include "contacts/contactspage.h"
#include "core/Chyba.h"
#include "core/digits.h"
#include "explorer/pcpane.h"
#include "explorer/phonepane.h"
#include "platform/Prompts.h"

namespace {

const QStringList kMemories = {QStringLiteral("mmc"), QStringLiteral("user")};

// Several things said of one part: each on a line of its own under the part's line.
const QString kProblemsApart = QStringLiteral("\n      ");

// The summary stays a box that fits a screen, whatever the phone lists: a long text keeps its
// beginning and its end, a list its first few items and how many more there are.
constexpr int kLongestText = 160;
constexpr int kLongestItem = 60;
constexpr int kMostItems = 5;

QString elided(const QString& text, int longest) {
  if (text.size() <= longest) return text;
  const int kept = longest - 1;
  return text.left(kept / 2) + u'…' + text.right(kept - kept / 2);
}

QString listOf(const QStringList& items) {
  QStringList shown;
  for (const QString& item : items.mid(0, kMostItems)) shown << elided(item, kLongestItem);
  QString text = shown.join(QStringLiteral(", "));
  if (items.size() > kMostItems) text += QStringLiteral(", … (+%1)").arg(items.size() - kMostItems);
  return text;
}

// The files under `folder` and their bytes, as they lie on the PC.
std::pair<int, qint64> countFiles(const QString& folder) {
  int files = 0;
  qint64 bytes = 0;
  QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    ++files;
    bytes += it.fileInfo().size();
  }
  return {files, bytes};
}

}  // namespace

namespace {

// While it lives the backup's prompts stand in for the window's: a message goes into the
// backup's summary in place of a box, and a question is answered as Enter answers it (go on),
// so that the backup runs to its end unattended. Choosing a file or a folder is passed on.
class BackupPrompts : public platform::Prompts {
 public:
  explicit BackupPrompts(QStringList& heard) : heard_(heard), previous_(platform::setPrompts(this)) {}
  ~BackupPrompts() override { platform::setPrompts(previous_); }
  BackupPrompts(const BackupPrompts&) = delete;
  BackupPrompts& operator=(const BackupPrompts&) = delete;

  void message(const QString& text, platform::Icon, const QString&) override { heard_ << text; }
  platform::Answer question(const QString& text, const QString&) override {
    heard_ << text;
    return platform::Answer::Yes;
  }
  platform::OverwriteAnswer overwriteQuestion(const QString& text, const QString&) override {
    heard_ << text;
    return platform::OverwriteAnswer::No;  // the dated folder is new: nothing there is replaced
  }
  std::optional<QString> inputBox(const QString& caption, const QString& prompt, const QString& initial) override {
    return outer().inputBox(caption, prompt, initial);
  }
  std::optional<QString> saveFileName(const QString& title, const QString& folder, const QString& fileName,
                                      const QString& filter) override {
    return outer().saveFileName(title, folder, fileName, filter);
  }
  std::optional<QString> chooseFolder(const QString& title, const QString& folder) override {
    return outer().chooseFolder(title, folder);
  }

 private:
  platform::Prompts& outer() {
    platform::setPrompts(previous_);
    platform::Prompts& shown = platform::prompts();
    platform::setPrompts(this);
    return shown;
  }

  QStringList& heard_;
  platform::Prompts* previous_;
};

}  // namespace

// --- the command ------------------------------------------------------------------

namespace {

// The window as the backup sees it: its trees' copy and its line, and nothing else.
class WindowForBackup : public BackupWindow {
 public:
  WindowForBackup(TForm3& form, ContactsLine& atLine, std::function<Task<MemoryCopy>(QString, QString)> copyTree)
      : form_(form), atLine_(atLine), copyTree_(std::move(copyTree)) {}

  QString line(int n) const override { return form_.line(n); }
  bool connectedForFileWork() const override { return form_.connectedForFileWork(); }
  bool lineOpen() const override { return form_.lineOpen(); }
  QString pcFolder() const override { return form_.pcPane->currentPCPath(); }
  void setPcFolder(const QString& folder) override { form_.pcPane->setCurrentPCPath(folder); }
  void beginTreeCopies() override {
    form_.state.askOverwrite = 1;
    form_.state.skipAllExisting = 0;
  }
  Task<MemoryCopy> copyMemoryTree(QString pcParent, QString memory) override { return copyTree_(pcParent, memory); }
  void endFileWork() override { form_.endCommandSession(); }
  ContactsLine& atLine() override { return atLine_; }
  void showBooks(const PhoneBooks& read) override { form_.contactsPage().showBooks(read); }

 private:
  TForm3& form_;
  ContactsLine& atLine_;
  std::function<Task<MemoryCopy>(QString, QString)> copyTree_;
};

}  // namespace

// The item works while the port is open for files or for messages. A backup connected for
// messages only connects for files first, as Connect -> OBEX does: the user asked for the
// whole phone, files included. The line serves one work at a time: while the contacts page
// works with the phone the backup starts nothing, and while the backup runs neither does the page.
void TForm3::backupClick() {
  // The trees go from the root: no listing of it is needed, the walk enters each memory from
  // there. The counts are the command's, of what the phone listed while the tree was walked.
  // It stands here, inside the window's own member, because the tree copy is the window's
  // private part; it captures nothing, so its coroutine frame holds all it uses.
  static constexpr auto copyMemoryTree = [](TForm3& form, QString pcParent, QString memory) -> Task<MemoryCopy> {
    const int filesBefore = form.command().filesCounted();
    const qint64 bytesBefore = form.command().bytesCounted();
    MemoryCopy copy;
    {
      PhoneTreeCopy treeCopy(form, true, kLineCopyingFolder, true);
      form.cutPhonePath(0);
      form.state.pathWalkIndex = 0;
      try {
        copy.completed = co_await form.copyPhoneFolderTree(pcParent, memory);
      } catch (const Chyba& error) {
        copy.problems << error.text();
      }
      copy.stopped = form.treeCopyStopped();
      // Named here, with the memory they lie in, and not again as the copy ends.
      copy.refused = std::exchange(form.state.refusedFolders, {});
    }
    copy.listedFiles = form.command().filesCounted() - filesBefore;
    copy.listedBytes = form.command().bytesCounted() - bytesBefore;
    co_return copy;
  };
  if (!port->isOpen() || commandRunning() || contactsPage().busy()) return;
  const std::optional<QString> parent =
      platform::prompts().chooseFolder(line(kLineBackupChooseFolder), pcPane->currentPCPath());
  if (!parent) return;
  // The backup, what it is handed of the window and its silence last until its command has ended.
  const auto window =
      std::make_shared<WindowForBackup>(*this, *contactsRoute_, [this](QString pcParent, QString memory) {
        return copyMemoryTree(*this, std::move(pcParent), std::move(memory));
      });
  const auto backup = std::make_shared<PhoneBackup>(*window, *parent);
  if (!backup->makeFolder()) return;
  auto unattended = std::make_shared<std::optional<BackupPrompts>>(std::in_place, backup->heard);
  if (!connectedForFileWork()) {
    disconnectPhone(false);
    Przkumnk1Click();  // what it says goes into the files' lines
  }
  const QStringList phoneFolder = phonePane->phonePath();
  const QStringList cursorPlace = phonePane->ListMO()->captionsFromCursor();
  runCommand(backup->run(), [this, window, backup, unattended, phoneFolder, cursorPlace](std::exception_ptr error) {
    {
      const auto spoken = qScopeGuard([&] { unattended->reset(); });
      rethrowIfAny(error);
      // The copy went from the root: the phone pane lists its folder again, the window's way,
      // with the cursor where it was (on the next row when that one is gone).
      if (connectedForFileWork()) {
        openPhoneFolder(phoneFolder);
        phonePane->placeCursorAfterListing(cursorPlace);  // for the listing that opening asked for
      }
    }
    platform::prompts().message(backup->summary(),
                                backup->failed() ? platform::Icon::Warning : platform::Icon::Information);
  });
}

// --- one backup ---------------------------------------------------------------------

PhoneBackup::PhoneBackup(BackupWindow& window, QString parent)
    : window_(window),
      parent_(std::move(parent)),
      parts_(
          window.atLine(), [shown = &window](int n) { return shown->line(n); }, folder_, info_, summary_) {}

QString PhoneBackup::line(int n) const { return window_.line(n); }

bool PhoneBackup::makeFolder() {
  info_.when = QDateTime::currentDateTime();
  const QDir parent(parent_);
  const QString name = freeBackupFolderName(line(kLineBackupFolderWord), info_.when,
                                            [&](const QString& taken) { return parent.exists(taken); });
  folder_ = parent.absoluteFilePath(name);
  if (parent.mkdir(name)) return true;
  platform::prompts().message(line(kLineCannotCreateFolder) + QDir::toNativeSeparators(folder_), platform::Icon::Error);
  return false;
}

// What a part would have said goes with its line of the summary.
Task<void> PhoneBackup::run() {
  co_await copyFiles();
  window_.endFileWork();  // the AT parts go on the main port
  co_await parts_.readIdentification();
  addHeardToLastLine();
  co_await parts_.backUpMessages();
  addHeardToLastLine();
  co_await parts_.backUpContacts();
  if (parts_.booksRead()) window_.showBooks(*parts_.booksRead());
  addHeardToLastLine();
  parts_.writeInfo();
  addHeardToLastLine();
}

void PhoneBackup::memoryFailed(const QString& memory, const QString& why) {
  summary_.failed = true;
  summary_.lines << line(kLineBackupMemoryFailed).arg(memory, why);
}

QStringList PhoneBackup::takeHeard() {
  // The phone's refusal of a file was a question, answered "go on": the files go in one line.
  const QString refusal = line(kLineCannotDownload);
  QStringList said;
  QStringList notGiven;
  for (const QString& text : std::exchange(heard, {})) {
    if (!refusal.isEmpty() && text.endsWith(refusal))
      notGiven << text.chopped(refusal.size());
    else if (!said.contains(elided(text, kLongestText)))
      said << elided(text, kLongestText);
  }
  if (!notGiven.isEmpty()) said << line(kLineBackupFilesNotGiven) + listOf(notGiven);
  return said;
}

void PhoneBackup::addHeardToLastLine() {
  const QStringList said = takeHeard();
  if (said.isEmpty() || summary_.lines.isEmpty()) return;
  summary_.failed = true;
  summary_.lines.last() += u' ' + said.join(kProblemsApart);
}

QString PhoneBackup::summary() const {
  return line(kLineBackupIsIn).arg(QDir::toNativeSeparators(folder_)) + QStringLiteral("\n\n") +
         summary_.lines.join(u'\n');
}

// --- the files --------------------------------------------------------------------

// The PC pane keeps its folder. The counts of backup.txt are those of the files on the PC.
Task<void> PhoneBackup::copyFiles() {
  const QString pcFolder = window_.pcFolder();
  co_await copyMemories();
  window_.setPcFolder(pcFolder);
  // No file at all, with a memory that failed, is no count of the phone's files.
  if (filesCopied_ == 0 && summary_.failed) co_return;
  const auto [files, bytes] = countFiles(folder_);
  info_.files = files;
  info_.bytes = bytes;
}

// Each memory is copied on its own and has its own outcome: one the phone refuses, or one
// that fails, leaves the other to be copied.
Task<void> PhoneBackup::copyMemories() {
  if (!window_.connectedForFileWork()) {
    const QString why = heard.isEmpty() ? line(kLinePortClosed) : takeHeard().join(kProblemsApart);
    heard.clear();
    for (const QString& memory : kMemories) memoryFailed(memory, why);
    co_return;
  }
  window_.beginTreeCopies();
  for (const QString& memory : kMemories) co_await copyMemory(memory);
}

Task<void> PhoneBackup::copyMemory(QString memory) {
  if (stopped_ || !window_.lineOpen()) {
    memoryFailed(memory, line(stopped_ ? kLineBackupFilesStopped : kLinePortClosed));
    co_return;
  }
  MemoryCopy copy = co_await window_.copyMemoryTree(folder_ + u'/', memory);
  stopped_ = copy.stopped;
  copy.problems << takeHeard();
  noteMemory(memory, copy);
}

void PhoneBackup::noteMemory(const QString& memory, const MemoryCopy& copy) {
  QStringList problems = copy.problems;
  const QString pcFolder = QDir(folder_).filePath(memory);
  if (!QDir(pcFolder).exists() && !copy.refused.isEmpty() && problems.isEmpty()) {
    // The phone would not open the memory itself: there is nothing of it to copy.
    memoryFailed(memory, line(kLineBackupNoMemoryFolder).arg(memory));
    return;
  }
  if (!copy.refused.isEmpty()) problems << line(kLinePhoneRefusedFolders) + listOf(copy.refused);
  const auto [files, bytes] = countFiles(pcFolder);
  if (problems.isEmpty() && !copy.completed)
    problems << line(stopped_ || window_.lineOpen() ? kLineBackupFilesStopped : kLineTransferUnfinished);
  // A file the phone would not give leaves the copy going: the folder must hold every file listed.
  if (problems.isEmpty() && (files != copy.listedFiles || bytes != copy.listedBytes))
    problems << line(kLineTransferUnfinished);
  filesCopied_ += files;
  if (problems.isEmpty()) {
    summary_.lines << line(kLineBackupMemoryDone).arg(memory).arg(files).arg(GroupDigits(bytes));
    return;
  }
  summary_.failed = true;
  if (files == 0) {
    // Nothing of a memory that has files is no backup of it.
    if (copy.listedFiles > 0) problems.prepend(line(kLineBackupNoneCopied).arg(copy.listedFiles));
    memoryFailed(memory, problems.join(kProblemsApart));
    return;
  }
  summary_.lines << line(kLineBackupMemoryIncomplete)
                        .arg(memory)
                        .arg(files)
                        .arg(GroupDigits(bytes))
                        .arg(problems.join(kProblemsApart));
}
