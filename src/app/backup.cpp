// The backup of the whole phone: the Connect menu's command, and the parts of one backup.
#include "app/backup.h"

#include <QDir>
#include <QDirIterator>
#include <QSaveFile>
#include <QScopeGuard>

#include <algorithm>
#include <utility>

#include "app/ComPort.h"
#include "app/contactsroute.h"
#include "app/filecommand.h"
#include "at/Text2pdu.h"
#include "at/atreply.h"
#include "contacts/atawait.h"
#include "contacts/contactspage.h"
#include "core/Chyba.h"
#include "core/digits.h"
#include "core/vcard.h"
#include "explorer/phonepane.h"
#include "platform/Prompts.h"
#include "platform/SaveWhole.h"
#include "platform/Volumes.h"
#include "sms/smspage.h"
#include "sms/smsrows.h"

namespace {

// The phone gets this long for the first byte of each answer; an answer under way gets more.
constexpr int kCommandMs = 3000;
// The phone's pause after the escape, before it reads a command line.
constexpr int kAfterEscapeMs = 20;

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

// A part stops with this, in words.
struct PartFailed {
  QString why;
};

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

// The item works while the port is open for files or for messages. A backup connected for
// messages only connects for files first, as Connect -> OBEX does: the user asked for the
// whole phone, files included.
void TForm3::backupClick() {
  if (!port->isOpen() || commandRunning() || contactsPage().busy()) return;
  const std::optional<QString> parent =
      platform::prompts().chooseFolder(line(kLineBackupChooseFolder), pcPane->currentPCPath());
  if (!parent) return;
  // The backup and its silence last until its command has ended.
  const auto backup = std::make_shared<PhoneBackup>(*this, *parent);
  if (!backup->makeFolder()) return;
  auto unattended = std::make_shared<std::optional<BackupPrompts>>(std::in_place, backup->heard);
  if (!connectedForFileWork()) {
    disconnectPhone(false);
    Przkumnk1Click();  // what it says goes into the files' lines
  }
  const QStringList phoneFolder = phonePane->phonePath();
  const QStringList cursorPlace = phonePane->ListMO()->captionsFromCursor();
  runCommand(backup->run(), [this, backup, unattended, phoneFolder, cursorPlace](std::exception_ptr error) {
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

PhoneBackup::PhoneBackup(TForm3& form, QString parent) : form_(form), parent_(std::move(parent)) {}

QString PhoneBackup::line(int n) const { return form_.line(n); }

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
  form_.endCommandSession();  // the AT parts go on the main port
  co_await readIdentification();
  addHeardToLastLine();
  co_await backUpMessages();
  addHeardToLastLine();
  co_await backUpContacts();
  addHeardToLastLine();
  writeInfo();
  addHeardToLastLine();
}

void PhoneBackup::partFailed(int failedLine, const QString& why) {
  failed_ = true;
  summaryLines_ << line(failedLine).arg(why);
}

void PhoneBackup::memoryFailed(const QString& memory, const QString& why) {
  failed_ = true;
  summaryLines_ << line(kLineBackupMemoryFailed).arg(memory, why);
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
  if (said.isEmpty() || summaryLines_.isEmpty()) return;
  failed_ = true;
  summaryLines_.last() += u' ' + said.join(kProblemsApart);
}

QString PhoneBackup::summary() const {
  return line(kLineBackupIsIn).arg(QDir::toNativeSeparators(folder_)) + QStringLiteral("\n\n") +
         summaryLines_.join(u'\n');
}

// A file the backup writes itself; a full disk is named with the folder and its free space.
void PhoneBackup::writeFile(const QString& name, const QByteArray& bytes) const {
  QSaveFile file(QDir(folder_).filePath(name));
  if (platform::saveWhole(file, bytes)) return;
  if (platform::writeFailedOnFullDisk(folder_))
    throw PartFailed{
        line(kLineDiskFull)
            .arg(QDir::toNativeSeparators(folder_), GroupDigits(std::max<qint64>(0, platform::freeBytesOf(folder_))))};
  throw PartFailed{QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + file.errorString()};
}

// --- the files --------------------------------------------------------------------

// The PC pane keeps its folder. The counts of backup.txt are those of the files on the PC.
Task<void> PhoneBackup::copyFiles() {
  const QString pcFolder = form_.pcPane->currentPCPath();
  co_await copyMemories();
  form_.pcPane->setCurrentPCPath(pcFolder);
  // No file at all, with a memory that failed, is no count of the phone's files.
  if (filesCopied_ == 0 && failed_) co_return;
  const auto [files, bytes] = countFiles(folder_);
  info_.files = files;
  info_.bytes = bytes;
}

// Each memory is copied on its own and has its own outcome: one the phone refuses, or one
// that fails, leaves the other to be copied.
Task<void> PhoneBackup::copyMemories() {
  if (!form_.connectedForFileWork()) {
    const QString why = heard.isEmpty() ? line(kLinePortClosed) : takeHeard().join(kProblemsApart);
    heard.clear();
    for (const QString& memory : kMemories) memoryFailed(memory, why);
    co_return;
  }
  form_.state.askOverwrite = 1;
  form_.state.skipAllExisting = 0;
  for (const QString& memory : kMemories) co_await copyMemory(memory);
}

// The trees go from the root: no listing of it is needed, the walk enters each memory from there.
Task<void> PhoneBackup::copyMemory(QString memory) {
  if (stopped_ || !form_.lineOpen()) {
    memoryFailed(memory, line(stopped_ ? kLineBackupFilesStopped : kLinePortClosed));
    co_return;
  }
  const int filesBefore = form_.command().filesCounted();
  const qint64 bytesBefore = form_.command().bytesCounted();
  QStringList problems;
  QStringList refused;
  bool completed = false;
  {
    TForm3::PhoneTreeCopy copy(form_, true, kLineCopyingFolder, true);
    form_.cutPhonePath(0);
    form_.state.pathWalkIndex = 0;
    try {
      completed = co_await form_.copyPhoneFolderTree(folder_ + u'/', memory);
    } catch (const Chyba& error) {
      problems << error.text();
    }
    stopped_ = form_.treeCopyStopped();
    // Named here, with the memory they lie in, and not again as the copy ends.
    refused = std::exchange(form_.state.refusedFolders, {});
  }
  problems << takeHeard();
  noteMemory(memory, form_.command().filesCounted() - filesBefore, form_.command().bytesCounted() - bytesBefore,
             problems, refused, completed);
}

void PhoneBackup::noteMemory(const QString& memory, int listedFiles, qint64 listedBytes, QStringList problems,
                             const QStringList& refused, bool completed) {
  const QString pcFolder = QDir(folder_).filePath(memory);
  if (!QDir(pcFolder).exists() && !refused.isEmpty() && problems.isEmpty()) {
    // The phone would not open the memory itself: there is nothing of it to copy.
    memoryFailed(memory, line(kLineBackupNoMemoryFolder).arg(memory));
    return;
  }
  if (!refused.isEmpty()) problems << line(kLinePhoneRefusedFolders) + listOf(refused);
  const auto [files, bytes] = countFiles(pcFolder);
  if (problems.isEmpty() && !completed)
    problems << line(stopped_ || form_.lineOpen() ? kLineBackupFilesStopped : kLineTransferUnfinished);
  // A file the phone would not give leaves the copy going: the folder must hold every file listed.
  if (problems.isEmpty() && (files != listedFiles || bytes != listedBytes)) problems << line(kLineTransferUnfinished);
  filesCopied_ += files;
  if (problems.isEmpty()) {
    summaryLines_ << line(kLineBackupMemoryDone).arg(memory).arg(files).arg(GroupDigits(bytes));
    return;
  }
  failed_ = true;
  if (files == 0) {
    // Nothing of a memory that has files is no backup of it.
    if (listedFiles > 0) problems.prepend(line(kLineBackupNoneCopied).arg(listedFiles));
    memoryFailed(memory, problems.join(kProblemsApart));
    return;
  }
  summaryLines_ << line(kLineBackupMemoryIncomplete)
                       .arg(memory)
                       .arg(files)
                       .arg(GroupDigits(bytes))
                       .arg(problems.join(kProblemsApart));
}

// --- AT mode ------------------------------------------------------------------------

Task<void> PhoneBackup::escape() {
  if (!form_.port->isOpen()) throw PartFailed{line(kLinePortClosed)};
  form_.escapeToAtMode();
  co_await Pause(&form_, kAfterEscapeMs);
}

Task<AtReply> PhoneBackup::askOk(QByteArray command) {
  if (!form_.port->isOpen()) throw PartFailed{line(kLinePortClosed)};
  const AtAnswer answer = co_await AtCommand(*form_.contactsRoute_, command, kCommandMs);
  // A port closed under the command has had its word from the failure path.
  if (answer.end == AtAnswer::End::LineLost || !form_.port->isOpen()) throw PartFailed{line(kLinePortClosed)};
  if (answer.end == AtAnswer::End::Expired || answer.reply.kind == AtReply::Kind::Obex)
    throw PartFailed{line(kLineContactsNoAnswer).arg(QString::fromLatin1(command))};
  if (answer.reply.kind != AtReply::Kind::Ok)
    throw PartFailed{line(kLineContactsRefused).arg(QString::fromLatin1(command), answer.reply.result)};
  co_return answer.reply;
}

Task<void> PhoneBackup::readIdentification() {
  try {
    co_await escape();
    const auto answerOf = [](const AtReply& reply) { return reply.info.join(u' ').trimmed(); };
    const QString manufacturer = answerOf(co_await askOk("AT+CGMI"));
    const QString model = answerOf(co_await askOk("AT+CGMM"));
    const QString serialNumber = answerOf(co_await askOk("AT+CGSN"));
    info_.manufacturer = manufacturer;
    info_.model = model;
    info_.serialNumber = serialNumber;
    summaryLines_
        << line(kLineBackupIdentityDone).arg(manufacturer + u' ' + model + QStringLiteral(", ") + serialNumber);
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupIdentityFailed, stopped.why);
  }
}

// Every message as the SMS page's export writes it, in both forms.
Task<void> PhoneBackup::backUpMessages() {
  try {
    co_await escape();
    const AtReply listing = co_await askOk("AT+CMGL=4");
    // The listing as the phone wrote it, its entries' lines and the blank line before OK.
    const QString answer = listing.info.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nOK\r\n");
    const TText2pdu codec;
    const std::optional<std::vector<SmsRow>> rows = smsRows(answer, codec, QString(), line(kLineSmsDamaged));
    if (!rows && !listing.info.isEmpty()) throw PartFailed{line(kLineNoMessages)};
    const std::vector<SmsRow> messages = rows.value_or(std::vector<SmsRow>());
    writeFile(kMessagesCsv, form_.smsPage().csvExport(messages));
    writeFile(kMessagesXls, form_.smsPage().spreadsheetExport(messages));
    info_.messages = int(messages.size());
    summaryLines_ << line(kLineBackupMessagesDone).arg(messages.size());
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupMessagesFailed, stopped.why);
  }
}

// Both books as the contacts page reads them; the page shows them afterwards.
Task<void> PhoneBackup::backUpContacts() {
  try {
    if (!form_.port->isOpen()) throw PartFailed{line(kLinePortClosed)};
    const QString why = co_await form_.contactsPage().readBooksAwaited();
    if (!why.isEmpty()) throw PartFailed{why};
    const QList<Contact>& contacts = form_.contactsPage().contacts();
    writeFile(kContactsVcf, writeVCards(contacts));
    info_.contacts = int(contacts.size());
    summaryLines_ << line(kLineBackupContactsDone).arg(contacts.size());
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupContactsFailed, stopped.why);
  }
}

void PhoneBackup::writeInfo() {
  const BackupInfoTexts texts{{line(kLineBackupManufacturer), line(kLineBackupModel), line(kLineBackupSerialNumber),
                               line(kLineBackupDate), line(kLineBackupFileCount), line(kLineBackupByteCount),
                               line(kLineBackupMessageCount), line(kLineBackupContactCount)},
                              line(kLineBackupNotBackedUp)};
  try {
    writeFile(kInfoTxt, backupInfoText(info_, texts).toUtf8());
    summaryLines_ << line(kLineBackupInfoDone);
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupInfoFailed, stopped.why);
  }
}
