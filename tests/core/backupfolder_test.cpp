// The backup's dated folder names and the text of its backup.txt.
#include "core/backupfolder.h"

#include <gtest/gtest.h>
#include <QSet>

#include "support/printers.h"

namespace {

// Checks how a backup's folder is named and what its text file says. A name is built from a word,
// a moment and a number; the free name is found by raising that number until a callback no longer
// reports the name as taken. The text is built from a BackupInfo and a set of captions. This
// moment is shared by the tests, and its 7 seconds show the difference between the two: they
// appear in the text's date but not in the folder name.
const QDateTime kChristmasEvening(QDate(2026, 12, 25), QTime(22, 41, 7));

struct NameCase {
  const char* word;
  QDateTime when;
  int number;
  const char* name;
};

// Carries only the parameter type; each NameCase below becomes a test of its own.
class BackupFolderName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackupFolderName, IsTheWordTheMinuteAndTheNumberFromTheSecondOn) {
  const NameCase& c = GetParam();
  EXPECT_EQ(backupFolderName(QString::fromUtf8(c.word), c.when, c.number), QString::fromUtf8(c.name));
}

// Number 1 adds no suffix, higher ones follow in parentheses. Hours and minutes are joined by a
// hyphen, as Windows allows no colon in a file name. Seconds are cut off, not rounded: 03:04:59
// gives 03-04.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackupFolderName,
    ::testing::Values(NameCase{"Záloha", kChristmasEvening, 1, "Záloha 2026-12-25 22-41"},
                      NameCase{"Backup", kChristmasEvening, 1, "Backup 2026-12-25 22-41"},
                      NameCase{"Sicherung", kChristmasEvening, 2, "Sicherung 2026-12-25 22-41 (2)"},
                      NameCase{"Backup", kChristmasEvening, 11, "Backup 2026-12-25 22-41 (11)"},
                      // one digit months, days, hours and minutes are written with two
                      NameCase{"Backup", QDateTime(QDate(2027, 1, 2), QTime(3, 4, 59)), 1, "Backup 2027-01-02 03-04"}));

TEST(FreeBackupFolderName, PassesOverEveryNameTaken) {
  // The callbacks capture this set by reference, so the second search sees the names added after
  // the first.
  QSet<QString> taken;
  EXPECT_EQ(freeBackupFolderName(QStringLiteral("Backup"), kChristmasEvening,
                                 [&](const QString& name) { return taken.contains(name); }),
            QStringLiteral("Backup 2026-12-25 22-41"));
  // With the plain name and "(2)" both taken, the search has to go on to 3, as for a third backup
  // within one minute.
  taken << QStringLiteral("Backup 2026-12-25 22-41") << QStringLiteral("Backup 2026-12-25 22-41 (2)");
  EXPECT_EQ(freeBackupFolderName(QStringLiteral("Backup"), kChristmasEvening,
                                 [&](const QString& name) { return taken.contains(name); }),
            QStringLiteral("Backup 2026-12-25 22-41 (3)"));
}

// The captions stand in the order of the lines they open; the last text replaces a figure that is
// not known.
const BackupInfoTexts kTexts{
    {QStringLiteral("Manufacturer"), QStringLiteral("Model"), QStringLiteral("Serial number"), QStringLiteral("Date"),
     QStringLiteral("Files"), QStringLiteral("Bytes"), QStringLiteral("Messages"), QStringLiteral("Contacts")},
    QStringLiteral("not backed up")};

TEST(BackupInfoText, IsOneCaptionedLineForEachFigure) {
  // The values are matched to the fields by position. The byte count is above 4294967296, so it
  // would not survive a 32-bit field.
  BackupInfo info{QStringLiteral("Korven"),
                  QStringLiteral("KX-1"),
                  QStringLiteral("351234560000010"),
                  kChristmasEvening,
                  12,
                  5000000000ll,
                  20,
                  13};
  EXPECT_EQ(backupInfoText(info, kTexts), QStringLiteral("Manufacturer: Korven\r\n"
                                                         "Model: KX-1\r\n"
                                                         "Serial number: 351234560000010\r\n"
                                                         "Date: 2026-12-25 22:41:07\r\n"
                                                         "Files: 12\r\n"
                                                         "Bytes: 5000000000\r\n"
                                                         "Messages: 20\r\n"
                                                         "Contacts: 13\r\n"));
}

TEST(BackupInfoText, NamesWhatAFailedPartLeftUnknown) {
  BackupInfo info;
  info.when = kChristmasEvening;
  // Zero is a known figure and is written as 0. The message count is left unset, and only that
  // gives "not backed up".
  info.files = 0;
  info.bytes = 0;
  info.contacts = 3;
  EXPECT_EQ(backupInfoText(info, kTexts), QStringLiteral("Manufacturer: not backed up\r\n"
                                                         "Model: not backed up\r\n"
                                                         "Serial number: not backed up\r\n"
                                                         "Date: 2026-12-25 22:41:07\r\n"
                                                         "Files: 0\r\n"
                                                         "Bytes: 0\r\n"
                                                         "Messages: not backed up\r\n"
                                                         "Contacts: 3\r\n"));
}

}  // namespace
