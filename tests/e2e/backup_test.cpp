// The backup of the whole phone against the emulated phone: the dated folder checked file by
// file (the phone's trees byte for byte, the messages' CSV and spreadsheet file, the contacts'
// vCard file, backup.txt), a second backup beside the first, and the messages' or the files'
// part failing while the others are written.
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <set>

#include "app/backup.h"
#include "contacts/contactspage.h"
#include "core/vcard.h"
#include "phone_fixture.h"
#include "shown_messages.h"
#include "support/command_end.h"
#include "support/small_disk.h"

namespace {

// Every file and folder under `root`, by its path from there, with a file's bytes.
std::map<QString, QByteArray> treeOf(const QString& root) {
  std::map<QString, QByteArray> entries;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QByteArray bytes = "(folder)";
    if (it.fileInfo().isFile()) {
      QFile file(path);
      if (file.open(QIODevice::ReadOnly)) bytes = file.readAll();
    }
    entries[QDir(root).relativeFilePath(path)] = bytes;
  }
  return entries;
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class Backup : public QuickPhoneTest {
 protected:
  phonesim::Options phoneOptions() const override {
    phonesim::Options options = QuickPhoneTest::phoneOptions();
    options.faults = faults;
    return options;
  }

  // Backs up into `parent` and gives the dated folders it holds afterwards, sorted.
  QStringList backUp() {
    prompts.folders.push_back(parent.path());
    runToEnd(w, [&] { w.backupClick(); });
    return QDir(parent.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
  }

  QString summary() const { return prompts.messages().value(prompts.messages().size() - 1); }

  // The phone's trees as the backup is to hold them: mmc and user, every file and folder.
  std::map<QString, QByteArray> phoneTrees() const { return treeOf(tree.path()); }

  // The backup's own files left out: what it holds of the phone's trees.
  static std::map<QString, QByteArray> treesIn(const QString& folder) {
    std::map<QString, QByteArray> entries = treeOf(folder);
    for (const QString& own :
         {PhoneBackup::kMessagesCsv, PhoneBackup::kMessagesXls, PhoneBackup::kContactsVcf, PhoneBackup::kInfoTxt})
      entries.erase(own);
    return entries;
  }

  // The records of a CSV file as an outside reader reads them.
  static QJsonArray csvRecords(const QString& path) {
    QProcess reader;
    reader.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                 "    print(json.dumps(list(csv.reader(f, strict=True))))\n"),
                  path});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) return {};
    return QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  }

  // Both books of the phone as (name, number), sorted.
  std::multiset<std::pair<QString, QString>> storedContacts() const {
    std::multiset<std::pair<QString, QString>> entries;
    for (const char* book : {"SM", "ME"})
      for (const phonesim::StoredContact& c : phone->contacts(book))
        entries.emplace(QString::fromStdString(c.name), QString::fromStdString(c.number));
    return entries;
  }

  // backup.txt as "caption" -> "value".
  std::map<QString, QString> infoOf(const QString& folder) const {
    std::map<QString, QString> values;
    const QString text = QString::fromUtf8(fileBytes(QDir(folder).filePath(PhoneBackup::kInfoTxt)));
    for (const QString& line : text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
      const qsizetype colon = line.indexOf(QStringLiteral(": "));
      values[line.left(colon)] = line.mid(colon + 2);
    }
    return values;
  }

  // The summary's line of a memory copied whole.
  QString memoryDone(const char* memory, int files, qint64 bytes) const {
    return w.line(kLineBackupMemoryDone).arg(QString::fromLatin1(memory)).arg(files).arg(GroupDigits(bytes));
  }

  std::vector<std::string> faults;
  QTemporaryDir parent;
};

TEST_F(Backup, WritesEveryPartIntoADatedFolder) {
  connectForFiles();
  const std::map<QString, QByteArray> trees = phoneTrees();
  const std::vector<ShownMessage> messages = shownMessages(phone->messages());  // before the listing reads them
  const auto contacts = storedContacts();

  const QStringList folders = backUp();
  ASSERT_EQ(folders.size(), 1) << prompts.messages().join(u'|').toStdString();
  const QRegularExpression dated(
      QRegularExpression::anchoredPattern(QRegularExpression::escape(w.line(kLineBackupFolderWord)) +
                                          QStringLiteral(" \\d{4}-\\d\\d-\\d\\d \\d\\d-\\d\\d")));
  EXPECT_TRUE(dated.match(folders[0]).hasMatch()) << folders[0].toStdString();
  const QString folder = QDir(parent.path()).filePath(folders[0]);

  // every phone file byte for byte, every folder, nothing more
  EXPECT_EQ(treesIn(folder), trees);

  const QJsonArray records = csvRecords(QDir(folder).filePath(PhoneBackup::kMessagesCsv));
  ASSERT_EQ(records.size(), qsizetype(messages.size()) + 1);
  EXPECT_EQ(records[0].toArray()[0].toString(), w.line(kLineCsvIndex));
  for (std::size_t m = 0; m < messages.size(); ++m) {
    const QJsonArray record = records[qsizetype(m) + 1].toArray();
    EXPECT_EQ(record[0].toString(), QString::number(messages[m].index));
    EXPECT_EQ(record[2].toString(), messages[m].number);
    EXPECT_EQ(record[4].toString(), messages[m].text);
  }
  const QByteArray sheet = fileBytes(QDir(folder).filePath(PhoneBackup::kMessagesXls));
  EXPECT_TRUE(sheet.startsWith(QByteArray::fromHex("0908")));  // the spreadsheet's start record
  EXPECT_TRUE(sheet.contains("Korven"));

  const VCardRead cards = readVCards(fileBytes(QDir(folder).filePath(PhoneBackup::kContactsVcf)));
  std::multiset<std::pair<QString, QString>> written;
  for (const Contact& card : cards.cards) written.emplace(card.name, card.number);
  EXPECT_FALSE(contacts.empty());
  EXPECT_EQ(written, contacts);

  qint64 phoneBytes = 0;
  int phoneFiles = 0;
  for (const auto& [path, bytes] : trees)
    if (bytes != "(folder)") {
      ++phoneFiles;
      phoneBytes += bytes.size();
    }
  const std::map<QString, QString> info = infoOf(folder);
  EXPECT_EQ(info.at(w.line(kLineBackupManufacturer)), QStringLiteral("Korven"));
  EXPECT_EQ(info.at(w.line(kLineBackupModel)), QStringLiteral("KX-1"));
  EXPECT_EQ(info.at(w.line(kLineBackupSerialNumber)), QStringLiteral("351234560000010"));
  EXPECT_TRUE(QDateTime::fromString(info.at(w.line(kLineBackupDate)), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
  EXPECT_EQ(info.at(w.line(kLineBackupFileCount)), QString::number(phoneFiles));
  EXPECT_EQ(info.at(w.line(kLineBackupByteCount)), QString::number(phoneBytes));
  EXPECT_EQ(info.at(w.line(kLineBackupMessageCount)), QString::number(messages.size()));
  EXPECT_EQ(info.at(w.line(kLineBackupContactCount)), QString::number(contacts.size()));

  // one summary, naming the folder and every part done
  ASSERT_EQ(prompts.messages().size(), 1) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information);
  EXPECT_TRUE(summary().startsWith(w.line(kLineBackupIsIn).arg(QDir::toNativeSeparators(folder))));
  EXPECT_TRUE(summary().contains(memoryDone("mmc", phoneFiles, phoneBytes))) << summary().toStdString();
  EXPECT_TRUE(summary().contains(memoryDone("user", 0, 0)));
  EXPECT_TRUE(summary().contains(w.line(kLineBackupMessagesDone).arg(messages.size())));
  EXPECT_TRUE(summary().contains(w.line(kLineBackupContactsDone).arg(contacts.size())));
  // nothing on the phone changed, and the window is still connected for files at the root
  EXPECT_EQ(phoneTrees(), trees);
  EXPECT_EQ(storedContacts(), contacts);
  EXPECT_TRUE(w.connectedForFileWork());
  EXPECT_TRUE(waitListed());
  EXPECT_TRUE(w.phonePane->phonePath().isEmpty());
  EXPECT_EQ(captions(), (QStringList{QStringLiteral("[mmc]"), QStringLiteral("[user]")}));
}

// The messages' and contacts' files of the demo phone, byte for byte as the backup wrote them
// when the SMS page's export and the contacts page's reading made them (tests/fixtures/backup).
TEST_F(Backup, WritesTheMessagesAndContactsFilesAsTheyWereWritten) {
  connectForFiles();
  const QStringList folders = backUp();
  ASSERT_EQ(folders.size(), 1);
  const QDir folder(QDir(parent.path()).filePath(folders[0]));
  const QDir fixtures(QStringLiteral(KORVEN_FIXTURES_DIR "/backup"));
  for (const QString& name : {PhoneBackup::kMessagesCsv, PhoneBackup::kMessagesXls, PhoneBackup::kContactsVcf}) {
    const QByteArray written = fileBytes(folder.filePath(name));
    EXPECT_FALSE(written.isEmpty()) << name.toStdString();
    EXPECT_EQ(written, fileBytes(fixtures.filePath(name))) << name.toStdString();
  }
}

TEST_F(Backup, ASecondBackupMakesASecondFolderAndLeavesTheFirst) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  const QStringList first = backUp();
  ASSERT_EQ(first.size(), 1);
  const std::map<QString, QByteArray> firstHeld = treeOf(QDir(parent.path()).filePath(first[0]));
  const QStringList both = backUp();
  ASSERT_EQ(both.size(), 2) << both.join(u'|').toStdString();
  EXPECT_TRUE(both.contains(first[0]));
  EXPECT_EQ(treeOf(QDir(parent.path()).filePath(first[0])), firstHeld);
  const QString second = both[0] == first[0] ? both[1] : both[0];
  EXPECT_EQ(treesIn(QDir(parent.path()).filePath(second)), phoneTrees());
  // the phone pane is back in the folder it showed
  EXPECT_TRUE(waitListed());
  EXPECT_EQ(w.phonePane->phonePath(), QStringList{QStringLiteral("mmc")});
  EXPECT_GE(rowIndex(QStringLiteral("[Pictures]")), 0) << captions().join(u'|').toStdString();
}

// The phone pane is back in the folder it showed, listed anew, the cursor on the row it was on.
TEST_F(Backup, LeavesThePhonePaneInItsFolderWithTheCursorWhereItWas) {
  connectForFiles();
  openFolder(QStringLiteral("mmc"));
  openFolder(QStringLiteral("Pictures"));
  const int cursor = rowIndex(QStringLiteral("a.jpg"));
  ASSERT_GE(cursor, 0) << captions().join(u'|').toStdString();
  w.phonePane->ListMO()->setCurrentItem(w.phonePane->ListMO()->topLevelItem(cursor));
  writeFile(QStringLiteral("mmc/Pictures/b.jpg"), 10);  // the listing after the backup is new

  ASSERT_EQ(backUp().size(), 1);
  ASSERT_TRUE(waitListed());
  EXPECT_EQ(w.phonePane->phonePath(), (QStringList{QStringLiteral("mmc"), QStringLiteral("Pictures")}));
  EXPECT_GE(rowIndex(QStringLiteral("b.jpg")), 0) << captions().join(u'|').toStdString();
  const int current = w.phonePane->ListMO()->currentRowIndex();
  ASSERT_GE(current, 0);
  EXPECT_EQ(w.phonePane->ListMO()->rowAt(current).caption, QStringLiteral("a.jpg"));
}

// A phone that refuses to list its messages.
class BackupOfRefusedMessages : public Backup {
 protected:
  BackupOfRefusedMessages() { faults = {"error-on=CMGL"}; }
};

TEST_F(BackupOfRefusedMessages, AreNamedAtTheEndAndTheOtherPartsAreWritten) {
  connectForSms();  // the backup connects for files itself
  EXPECT_TRUE(w.BackupItem->isEnabled());
  const std::map<QString, QByteArray> trees = phoneTrees();

  const QStringList folders = backUp();
  ASSERT_EQ(folders.size(), 1);
  const QString folder = QDir(parent.path()).filePath(folders[0]);
  EXPECT_EQ(treesIn(folder), trees);
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(PhoneBackup::kMessagesCsv)));
  EXPECT_FALSE(QFile::exists(QDir(folder).filePath(PhoneBackup::kMessagesXls)));
  EXPECT_EQ(readVCards(fileBytes(QDir(folder).filePath(PhoneBackup::kContactsVcf))).cards.size(),
            storedContacts().size());
  const std::map<QString, QString> info = infoOf(folder);
  EXPECT_EQ(info.at(w.line(kLineBackupModel)), QStringLiteral("KX-1"));
  EXPECT_EQ(info.at(w.line(kLineBackupMessageCount)), w.line(kLineBackupNotBackedUp));

  ASSERT_FALSE(prompts.messages().isEmpty());
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  const QString refused = w.line(kLineContactsRefused).arg(QStringLiteral("AT+CMGL=4"), QStringLiteral("ERROR"));
  EXPECT_TRUE(summary().contains(w.line(kLineBackupMessagesFailed).arg(refused))) << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupInfoDone)));
}

TEST_F(Backup, ACancelledFolderQuestionWritesNothing) {
  EXPECT_FALSE(w.BackupItem->isEnabled());  // not connected
  connectForFiles();
  EXPECT_TRUE(w.BackupItem->isEnabled());
  const std::size_t requestsBefore = phone->requests().size();
  runToEnd(w, [&] { w.backupClick(); });  // nothing queued: the chooser is cancelled
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("folder"));
  EXPECT_TRUE(QDir(parent.path()).isEmpty());
  EXPECT_EQ(phone->requests().size(), requestsBefore);
}

// A phone that refuses to give its files.
class BackupOfRefusedFiles : public Backup {
 protected:
  BackupOfRefusedFiles() { faults = {"refuse-get"}; }
};

TEST_F(BackupOfRefusedFiles, AreNamedAtTheEndAndTheOtherPartsAreWritten) {
  connectForFiles();
  const QStringList folders = backUp();
  ASSERT_EQ(folders.size(), 1);
  const QString folder = QDir(parent.path()).filePath(folders[0]);
  EXPECT_EQ(csvRecords(QDir(folder).filePath(PhoneBackup::kMessagesCsv)).size(),
            qsizetype(shownMessages(phone->messages()).size()) + 1);
  EXPECT_EQ(readVCards(fileBytes(QDir(folder).filePath(PhoneBackup::kContactsVcf))).cards.size(),
            storedContacts().size());
  const std::map<QString, QString> info = infoOf(folder);
  EXPECT_EQ(info.at(w.line(kLineBackupFileCount)), w.line(kLineBackupNotBackedUp));
  EXPECT_EQ(info.at(w.line(kLineBackupSerialNumber)), QStringLiteral("351234560000010"));
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  // no question in the middle: the one summary names every file the phone would not give
  ASSERT_EQ(prompts.shown.size(), 2u);  // the folder chooser, the summary
  EXPECT_TRUE(summary().contains(
      w.line(kLineBackupMemoryFailed).arg(QStringLiteral("mmc"), w.line(kLineBackupNoneCopied).arg(5))))
      << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupFilesNotGiven)));
  EXPECT_TRUE(summary().contains(QStringLiteral("mmc\\Pictures\\Holiday\\beach.jpg, ")));
  EXPECT_TRUE(summary().contains(memoryDone("user", 0, 0)));
}

// The messages page shows, and the phone pane was never filled there: the backup lists each
// folder it copies itself.
TEST_F(Backup, StartedFromTheMessagesPageCopiesEveryFile) {
  connectForFiles();
  w.Page->setCurrentWidget(w.TabSheet2);
  const std::size_t before = phone->requests().size();
  QTest::mouseClick(w.smsPage().bNacist(), Qt::LeftButton);
  ASSERT_TRUE(waitUntil([&] {
    return phone->requests().size() > before && w.smsPage().requestWaiting() == SmsPage::Request::None &&
           w.smsPage().ListSMS()->topLevelItemCount() > 0 && !w.contactsPage().busy();
  }));
  const QStringList folders = backUp();
  ASSERT_EQ(folders.size(), 1);
  EXPECT_EQ(treesIn(QDir(parent.path()).filePath(folders[0])), phoneTrees()) << summary().toStdString();
  EXPECT_TRUE(summary().contains(memoryDone("mmc", 5, cardBytesUsed()))) << summary().toStdString();
}

// The line serves one work at a time. A Load asked while the backup runs, in its files' part or
// in its AT parts, starts nothing and says nothing, as a Load asked while the page reads; the
// books are read once, by the backup, and the page shows them.
class BackupWithALoadAsked : public Backup, public ::testing::WithParamInterface<const char*> {};

TEST_P(BackupWithALoadAsked, StartsNothingAndTheBackupGoesOn) {
  connectForFiles();
  const std::size_t before = phone->requests().size();
  const auto countOf = [&](const std::string& name) {
    const std::vector<phonesim::RequestRecord> requests = phone->requests();
    return std::count_if(requests.begin() + qsizetype(before), requests.end(),
                         [&](const phonesim::RequestRecord& request) { return request.name == name; });
  };
  bool asked = false;
  bool busyAfterLoad = false;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (asked || countOf(GetParam()) == 0) return;
    asked = true;
    w.contactsPage().loadClick();
    busyAfterLoad = w.contactsPage().busy();
  });
  watch.start(1);
  ASSERT_EQ(backUp().size(), 1);
  watch.stop();
  ASSERT_TRUE(asked);
  EXPECT_FALSE(busyAfterLoad);
  EXPECT_EQ(countOf("AT+CPBS=?"), 1);                                                  // the backup's own reading
  ASSERT_EQ(prompts.shown.size(), 2u) << prompts.messages().join(u'|').toStdString();  // the chooser, the summary
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information) << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupMessagesDone).arg(13))) << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupContactsDone).arg(20)));
  EXPECT_TRUE(w.contactsPage().loaded());
  EXPECT_EQ(w.contactsPage().contacts().size(), 20);
  EXPECT_FALSE(w.contactsPage().busy());
}

INSTANTIATE_TEST_SUITE_P(During, BackupWithALoadAsked, ::testing::Values("GET-LISTING", "AT+CGMI", "AT+CMGL=4"),
                         [](const auto& test) {
                           std::string name = test.param;
                           name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return !isalnum(c); }),
                                      name.end());
                           return name;
                         });

// A backup asked for while the page reads the books starts nothing, as a Load asked then does;
// the page's reading goes on to its end.
TEST_F(Backup, AskedWhileThePageLoadsStartsNothing) {
  connectForSms();
  w.contactsPage().loadClick();
  ASSERT_TRUE(w.contactsPage().busy());
  prompts.folders.push_back(parent.path());
  w.backupClick();
  EXPECT_TRUE(prompts.shown.empty()) << prompts.messages().join(u'|').toStdString();
  ASSERT_TRUE(waitUntil([&] { return !w.contactsPage().busy(); }, 20000));
  EXPECT_TRUE(QDir(parent.path()).isEmpty());
  EXPECT_EQ(w.contactsPage().contacts().size(), 20);
  EXPECT_TRUE(prompts.shown.empty()) << prompts.messages().join(u'|').toStdString();
}

// Phones that refuse a memory or a folder, list a folder inside itself, or hang up: the one
// box is the summary at the end, each memory has its own line there, and the messages and
// contacts are still backed up.
struct MidBackupFault {
  const char* name;
  const char* fault;  // set once connected
  // What the summary says of the files, in the window's texts.
  std::function<QStringList(const TForm3&)> says;
};

class BackupWithAFault : public Backup, public ::testing::WithParamInterface<MidBackupFault> {};

TEST_P(BackupWithAFault, SaysItAllInTheOneSummaryAndGoesOn) {
  connectForFiles();
  phone->addFault(GetParam().fault);
  const QStringList folders = backUp();
  ASSERT_EQ(folders.size(), 1);
  // the folder chooser, then nothing until the summary
  ASSERT_EQ(prompts.shown.size(), 2u) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  for (const QString& said : GetParam().says(w)) EXPECT_TRUE(summary().contains(said)) << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupMessagesDone).arg(13))) << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupContactsDone).arg(20)));
  EXPECT_TRUE(summary().contains(w.line(kLineBackupInfoDone)));
  EXPECT_TRUE(w.connectedForFileWork());
}

namespace {

QString memoryLine(const TForm3& w, const char* memory, int files, qint64 bytes) {
  return w.line(kLineBackupMemoryDone).arg(QString::fromLatin1(memory)).arg(files).arg(GroupDigits(bytes));
}

QString memoryFailed(const TForm3& w, const char* memory, const QString& why) {
  return w.line(kLineBackupMemoryFailed).arg(QString::fromLatin1(memory), why);
}

// The card without Pictures\Holiday\beach.jpg: four files.
constexpr qint64 kCardWithoutBeach = 2000 + 50 + 1234 + 10;

QString mmcIncomplete(const TForm3& w, int files, qint64 bytes) {
  return w.line(kLineBackupMemoryIncomplete)
      .arg(QStringLiteral("mmc"))
      .arg(files)
      .arg(GroupDigits(bytes))
      .arg(QString());
}

const MidBackupFault kMidBackupFaults[] = {
    {"TheUserMemoryRefused", "refuse-folder=user",
     [](const TForm3& w) {
       return QStringList{memoryLine(w, "mmc", 5, 100 + kCardWithoutBeach),
                          memoryFailed(w, "user", w.line(kLineBackupNoMemoryFolder).arg(QStringLiteral("user")))};
     }},
    {"AFolderRefused", "refuse-folder=Holiday",
     [](const TForm3& w) {
       return QStringList{mmcIncomplete(w, 4, kCardWithoutBeach),
                          w.line(kLinePhoneRefusedFolders) + QStringLiteral("mmc\\Pictures\\Holiday\\"),
                          memoryLine(w, "user", 0, 0)};
     }},
    // The copy stops going down at its depth limit, and copies everything beside it.
    {"AFolderInsideItself", "loop-folder=ERRORS",
     [](const TForm3& w) {
       return QStringList{mmcIncomplete(w, 5, 100 + kCardWithoutBeach), w.line(kLineCopyTooDeep).left(40),
                          memoryLine(w, "user", 0, 0)};
     }},
    // The phone ends its OBEX side while the card is listed: its AT side still answers.
    {"ThePhoneHangsUp", "hangup-after=12",
     [](const TForm3& w) {
       return QStringList{memoryFailed(w, "mmc", QString()), QStringLiteral("Files of user")};
     }},
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Faults, BackupWithAFault, ::testing::ValuesIn(kMidBackupFaults),
                         [](const auto& test) { return std::string(test.param.name); });

// The card holds more than the PC disk can take: the backup says the disk is full, where and
// with how much left, and the line stays, so that the messages and contacts are read.
TEST_F(Backup, OnAFullDiskSaysSoAndKeepsTheLine) {
  const SmallDisk disk;
  if (!disk.mounted())
    GTEST_SKIP() << "a 64 KiB file system cannot be mounted here (it takes root): " << disk.why().toStdString();
  ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("mmc/Big")));
  for (const char* clip : {"mmc/Big/clip1.bin", "mmc/Big/clip2.bin", "mmc/Big/clip3.bin"})
    writeFile(QString::fromLatin1(clip), 24 * 1024);
  connectForFiles();

  prompts.folders.push_back(disk.path());
  runToEnd(w, [&] { w.backupClick(); });
  const QStringList folders = QDir(disk.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  ASSERT_EQ(folders.size(), 1);
  const QString bigFolder =
      QDir::toNativeSeparators(QDir(disk.path()).filePath(folders[0] + QStringLiteral("/mmc/Big")));

  ASSERT_EQ(prompts.shown.size(), 2u) << prompts.messages().join(u'|').toStdString();
  const QString diskFull = w.line(kLineDiskFull).section(QStringLiteral("%2"), 0, 0).arg(bigFolder);
  EXPECT_TRUE(summary().contains(diskFull)) << summary().toStdString();
  // the two clips that fitted, whole
  EXPECT_TRUE(summary().contains(w.line(kLineBackupMemoryIncomplete)
                                     .arg(QStringLiteral("mmc"))
                                     .arg(2)
                                     .arg(GroupDigits(2 * 24 * 1024))
                                     .arg(diskFull)))
      << summary().toStdString();
  const QString backupFolder = QDir(disk.path()).filePath(folders[0]);
  EXPECT_EQ(QDir(backupFolder + QStringLiteral("/mmc/Big")).entryList(QDir::Files),
            (QStringList{QStringLiteral("clip1.bin"), QStringLiteral("clip2.bin")}));
  EXPECT_EQ(QFileInfo(backupFolder + QStringLiteral("/mmc/Big/clip2.bin")).size(), 24 * 1024);
  EXPECT_FALSE(summary().contains(w.line(kLinePortClosed)));
  EXPECT_TRUE(summary().contains(w.line(kLineBackupIdentityDone).section(u':', 0, 0)));
  EXPECT_TRUE(summary().contains(w.line(kLineBackupMessagesDone).arg(13))) << summary().toStdString();
  EXPECT_TRUE(summary().contains(w.line(kLineBackupContactsDone).arg(20)));
  EXPECT_TRUE(w.connectedForFileWork());
}
