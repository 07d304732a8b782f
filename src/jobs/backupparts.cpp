// The backup's parts in AT mode: identification, messages, contacts and backup.txt.
#include "jobs/backupparts.h"

#include <QDir>
#include <QSaveFile>
#include <algorithm>

#include "at/Text2pdu.h"
#include "at/smsrows.h"
#include "core/biff.h"
#include "core/digits.h"
#include "core/lines.h"
#include "core/smscsv.h"
#include "core/vcard.h"
#include "platform/SaveWhole.h"
#include "platform/Text.h"
#include "platform/Volumes.h"

namespace {

// A part stops with this, in words.
struct PartFailed {
  QString why;
};

}  // namespace

BackupParts::BackupParts(ContactsLine& line, LineTexts texts, const QString& folder, BackupInfo& info,
                         BackupSummary& summary)
    : line_(line),
      text_(std::move(texts)),
      folder_(folder),
      info_(info),
      summary_(summary),
      asking_(line, &pauses_, text_) {}

void BackupParts::partFailed(int failedLine, const QString& why) {
  summary_.failed = true;
  summary_.lines << text_(failedLine).arg(why);
}

// With the port closed nothing is sent: the failure path is not run for it again.
Task<void> BackupParts::escape() {
  if (!line_.isOpen()) throw PartFailed{text_(kLinePortClosed)};
  try {
    co_await asking_.escape();
  } catch (const LineLost&) {
    throw PartFailed{text_(kLinePortClosed)};
  }
}

Task<AtAnswer> BackupParts::askOk(QByteArray command) {
  if (!line_.isOpen()) throw PartFailed{text_(kLinePortClosed)};
  try {
    co_return co_await asking_.askOkWhole(command);
  } catch (const WorkStopped& stopped) {
    throw PartFailed{stopped.message};
  } catch (const LineLost&) {
    throw PartFailed{text_(kLinePortClosed)};  // a port closed under the command has had its word
  }
}

void BackupParts::writeFile(const QString& name, const QByteArray& bytes) const {
  QSaveFile file(QDir(folder_).filePath(name));
  if (platform::saveWhole(file, bytes)) return;
  if (platform::writeFailedOnFullDisk(folder_))
    throw PartFailed{
        text_(kLineDiskFull)
            .arg(QDir::toNativeSeparators(folder_), GroupDigits(std::max<qint64>(0, platform::freeBytesOf(folder_))))};
  throw PartFailed{QDir::toNativeSeparators(file.fileName()) + QStringLiteral(": ") + file.errorString()};
}

Task<void> BackupParts::readIdentification() {
  try {
    co_await escape();
    const auto answerOf = [](const AtAnswer& answer) { return answer.reply.info.join(u' ').trimmed(); };
    const QString manufacturer = answerOf(co_await askOk("AT+CGMI"));
    const QString model = answerOf(co_await askOk("AT+CGMM"));
    const QString serialNumber = answerOf(co_await askOk("AT+CGSN"));
    info_.manufacturer = manufacturer;
    info_.model = model;
    info_.serialNumber = serialNumber;
    summary_.lines
        << text_(kLineBackupIdentityDone).arg(manufacturer + u' ' + model + QStringLiteral(", ") + serialNumber);
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupIdentityFailed, stopped.why);
  }
}

// Every message, in the listing's order and without names, as the SMS page's export writes it,
// in both forms. The listing is read into rows once, as the phone sent it.
Task<void> BackupParts::backUpMessages() {
  try {
    co_await escape();
    const AtAnswer listing = co_await askOk("AT+CMGL=4");
    const TText2pdu codec;
    const std::optional<std::vector<SmsRow>> rows =
        smsRows(QString::fromLatin1(listing.bytes), codec, QString(), text_(kLineSmsDamaged));
    if (!rows && !listing.reply.info.isEmpty()) throw PartFailed{text_(kLineNoMessages)};
    const std::vector<SmsRow> messages = rows.value_or(std::vector<SmsRow>());
    writeFile(kMessagesCsv, smsCsv(messages, smsCsvTexts(text_)));
    writeFile(kMessagesXls, smsSheet(messages, platform::toWindows1250));
    info_.messages = int(messages.size());
    summary_.lines << text_(kLineBackupMessagesDone).arg(messages.size());
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupMessagesFailed, stopped.why);
  }
}

// Both books as the contacts page reads them, one card an entry. A reading with something to
// tell (a book refused, lines left out) is no backup of them.
Task<void> BackupParts::backUpContacts() {
  try {
    if (!line_.isOpen()) throw PartFailed{text_(kLinePortClosed)};
    PhoneBooksReading reading(asking_);
    try {
      booksRead_ = co_await reading.read();
    } catch (const WorkStopped& stopped) {
      throw PartFailed{stopped.message};
    } catch (const LineLost&) {
      throw PartFailed{text_(kLinePortClosed)};
    }
    if (!booksRead_->notes.isEmpty()) throw PartFailed{booksRead_->notes.join(u'\n')};
    writeFile(kContactsVcf, writeVCards(booksRead_->contacts));
    info_.contacts = int(booksRead_->contacts.size());
    summary_.lines << text_(kLineBackupContactsDone).arg(booksRead_->contacts.size());
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupContactsFailed, stopped.why);
  }
}

void BackupParts::writeInfo() {
  const BackupInfoTexts texts{{text_(kLineBackupManufacturer), text_(kLineBackupModel), text_(kLineBackupSerialNumber),
                               text_(kLineBackupDate), text_(kLineBackupFileCount), text_(kLineBackupByteCount),
                               text_(kLineBackupMessageCount), text_(kLineBackupContactCount)},
                              text_(kLineBackupNotBackedUp)};
  try {
    writeFile(kInfoTxt, backupInfoText(info_, texts).toUtf8());
    summary_.lines << text_(kLineBackupInfoDone);
  } catch (const PartFailed& stopped) {
    partFailed(kLineBackupInfoFailed, stopped.why);
  }
}
