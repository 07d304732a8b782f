// The backup of the whole phone: the Connect menu's command, and the parts of one backup.
#include "app/backup.h"

#include <QDir>
#include <QDirIterator>
#include <QSaveFile>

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
#include "sms/smspage.h"
#include "sms/smsrows.h"

namespace {

// The phone gets this long for the first byte of each answer; an answer under way gets more.
constexpr int kCommandMs = 3000;
// The phone's pause after the escape, before it reads a command line.
constexpr int kAfterEscapeMs = 20;

const QStringList kMemories = {QStringLiteral("mmc"), QStringLiteral("user")};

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

// --- the command ------------------------------------------------------------------

// The item works while the port is open for files or for messages. A backup connected for
// messages only connects for files first, as Connect -> OBEX does: the user asked for the
// whole phone, files included.
void TForm3::backupClick() {
  if (!port->isOpen() || commandRunning() || contactsPage().busy()) return;
  const std::optional<QString> parent =
      platform::prompts().chooseFolder(line(kLineBackupChooseFolder), pcPane->currentPCPath());
  if (!parent) return;
  PhoneBackup backup(*this, *parent);
  if (!backup.makeFolder()) return;
  if (!connectedForFileWork()) {
    disconnectPhone(false);
    Przkumnk1Click();  // says itself when it fails; the parts then fail one by one
  }
  const QStringList phoneFolder = phonePane->phonePath();
  runCommand(backup.run());
  // The copy went from the root: the phone pane lists its folder again, the window's way.
  if (connectedForFileWork()) openPhoneFolder(phoneFolder);
  platform::prompts().message(backup.summary(),
                              backup.failed() ? platform::Icon::Warning : platform::Icon::Information);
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

Task<void> PhoneBackup::run() {
  co_await copyFiles();
  form_.endCommandSession();  // the AT parts go on the main port
  co_await readIdentification();
  co_await backUpMessages();
  co_await backUpContacts();
  writeInfo();
}

void PhoneBackup::partFailed(int failedLine, const QString& why) {
  failed_ = true;
  summaryLines_ << line(failedLine).arg(why);
}

QString PhoneBackup::summary() const {
  return line(kLineBackupIsIn).arg(QDir::toNativeSeparators(folder_)) + QStringLiteral("\n\n") +
         summaryLines_.join(u'\n');
}

void PhoneBackup::writeFile(const QString& name, const QByteArray& bytes) const {
  QSaveFile file(QDir(folder_).filePath(name));
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    throw PartFailed{QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + file.errorString()};
}

// --- the files --------------------------------------------------------------------

// The PC pane keeps its folder.
Task<void> PhoneBackup::copyFiles() {
  const QString pcFolder = form_.pcPane->currentPCPath();
  std::optional<QString> failure;
  try {
    co_await copyMemories();
  } catch (const PartFailed& stopped) {
    failure = stopped.why;
  } catch (const Chyba& error) {
    failure = error.text();
  }
  form_.pcPane->setCurrentPCPath(pcFolder);
  if (failure) {
    partFailed(kLineBackupFilesFailed, *failure);
    co_return;
  }
  const auto [files, bytes] = countFiles(folder_);
  info_.files = files;
  info_.bytes = bytes;
  summaryLines_ << line(kLineBackupFilesDone).arg(files).arg(GroupDigits(bytes));
}

// The trees go from the root: no listing of it is needed, the walk enters each memory from there.
Task<void> PhoneBackup::copyMemories() {
  if (!form_.connectedForFileWork()) throw PartFailed{line(kLinePortClosed)};
  form_.state.askOverwrite = 1;
  form_.state.skipAllExisting = 0;
  form_.cutPhonePath(0);
  form_.state.pathWalkIndex = 0;
  QStringList missing;
  bool completed = true;
  {
    TForm3::PhoneTreeCopy copy(form_, true);
    for (const QString& memory : kMemories) {
      completed = co_await form_.copyPhoneFolderTree(folder_ + u'/', memory);
      if (!completed) break;
      // A memory the phone will not open (the walk has noted it) leaves no folder behind.
      if (!QDir(folder_).exists(memory)) missing << line(kLineBackupNoMemoryFolder).arg(memory);
    }
  }
  if (!completed) throw PartFailed{form_.lineOpen() ? line(kLineBackupFilesStopped) : line(kLineTransferUnfinished)};
  if (!missing.isEmpty()) throw PartFailed{missing.join(u' ')};
  // A file the phone would not give leaves the copy going: the folder must hold every file listed.
  const auto [files, bytes] = countFiles(folder_);
  if (files != form_.command().filesCounted() || bytes != form_.command().bytesCounted())
    throw PartFailed{line(kLineTransferUnfinished)};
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
