// A vCard import of a file a hostile source made: too large to read, a name of a hundred
// thousand characters, a name far longer than a book holds, more cards than any book holds.
// Each is told in a message of a readable size, and nothing is written that should not be.
#include <QFile>
#include <QTemporaryDir>

#include "contacts/contactspage.h"
#include "core/vcard.h"
#include "phone_fixture.h"

namespace {

class HostileImport : public QuickPhoneTest {
 protected:
  void SetUp() override {
    QuickPhoneTest::SetUp();
    if (HasFatalFailure()) return;
    w.Page->setCurrentWidget(w.contactsSheet);
    connectForSms();
    page().loadClick();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(page().loaded()) << prompts.messages().join(u'|').toStdString();
    simBefore = phone->contacts("SM").size();
  }

  phonesim::Options phoneOptions() const override {
    phonesim::Options options = QuickPhoneTest::phoneOptions();
    options.contactsFillSim = fillSim;
    return options;
  }

  ContactsPage& page() { return w.contactsPage(); }
  bool finished() {
    return waitUntil([&] { return !page().busy(); }, 20000);
  }

  QString writeCards(const QByteArray& bytes) {
    const QString path = folder.filePath(QStringLiteral("cards.vcf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
  }

  // Imports the file into the SIM, the book chosen when the question comes (unless the test
  // queued its own answers).
  void importIntoSim(const QString& path) {
    prompts.shown.clear();
    prompts.fileNames.push_back(path);
    if (prompts.choices.empty()) prompts.choices.push_back(0);
    page().importClick();
    ASSERT_TRUE(finished());
  }

  int fillSim = 0;
  std::size_t simBefore = 0;
  QTemporaryDir folder;
};

QByteArray card(const QByteArray& name, const QByteArray& number) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:" + name + "\r\nTEL:" + number + "\r\nEND:VCARD\r\n";
}

}  // namespace

// A file past 64 MiB (sparse: it takes no room on the disk) is not read at all.
TEST_F(HostileImport, AFileLargerThanAnImportReadsIsNamedWithTheLimit) {
  const QString path = writeCards(card("Ada", "603111222"));
  ASSERT_TRUE(QFile(path).resize(kVCardLimits.mostFileOctets + 1));

  importIntoSim(path);

  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineVCardTooLarge).arg(64).arg(path)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Error);
  EXPECT_EQ(prompts.choices.size(), 1u) << "no book is asked for";
  EXPECT_EQ(phone->contacts("SM").size(), simBefore);
}

TEST_F(HostileImport, ANameLongerThanACardMayHoldIsNamedWithItsCard) {
  const QString path = writeCards(card("Ada", "603111222") + card(QByteArray(100000, 'A'), "603111333"));

  importIntoSim(path);

  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineVCardPropertyTooLong).arg(64).arg(2).arg(path)});
  EXPECT_EQ(prompts.choices.size(), 1u) << "no book is asked for";
  EXPECT_EQ(phone->contacts("SM").size(), simBefore);
}

// The question and the outcome that name an entry the book cannot hold show 60 characters of
// its name; the entries that fit are imported.
TEST_F(HostileImport, ANameTooLongForTheBookIsShownCutTo60Characters) {
  const QString name = QString(59, u'A') + QStringLiteral("Žluťoučký kůň") + QString(5000, u'B');
  const QString path = writeCards(card(name.toUtf8(), "603111222") + card("Ada", "603111444"));
  prompts.choices.push_back(0);  // the SIM
  prompts.choices.push_back(1);  // leave it out

  importIntoSim(path);

  const QString shownName = QString(59, u'A') + QStringLiteral("Ž…");
  ASSERT_GE(prompts.shown.size(), 3u);
  EXPECT_TRUE(prompts.shown[2].text.contains(shownName + QStringLiteral(" (603111222)")))
      << prompts.shown[2].text.toStdString();
  EXPECT_LT(prompts.shown[2].text.size(), 400);
  ASSERT_EQ(prompts.messages().size(), 1);
  const QString told = prompts.messages()[0];
  EXPECT_TRUE(told.contains(w.line(kLineContactEntry).arg(shownName, "603111222"))) << told.toStdString();
  EXPECT_LT(told.size(), 400);
  EXPECT_EQ(phone->contacts("SM").size(), simBefore + 1);
}

// The SIM is full: nothing is written, and the outcome counts the cards that were not read.
class HostileImportIntoFullBook : public HostileImport {
 protected:
  void SetUp() override {
    fillSim = 250;
    HostileImport::SetUp();
  }
};

TEST_F(HostileImportIntoFullBook, MoreCardsThanABookCanHoldAreReadToTheLimitAndTheRestCounted) {
  QByteArray cards;
  const int inFile = int(kVCardLimits.mostCards) + 2;
  for (int i = 0; i < inFile; ++i) cards += card("N" + QByteArray::number(i), QByteArray::number(600000000 + i));
  const QString path = writeCards(cards);

  importIntoSim(path);

  const qsizetype read = kVCardLimits.mostCards;
  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLineImportOutcome).arg(0).arg(0).arg(0).arg(0) + u'\n' +
                        w.line(kLineBookFull).arg(read) + u'\n' + w.line(kLineVCardCardsBeyondLimit).arg(2).arg(read)});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  EXPECT_EQ(phone->contacts("SM").size(), simBefore);
}
