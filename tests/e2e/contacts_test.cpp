// The contacts page against the emulated phone: loading both books (Czech names through UCS2),
// sorting and searching, edit, new and delete, the checks before a write, copy between the
// books into free indexes, a full book, and a phone that stops answering.
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <array>
#include <map>
#include <set>

#include "at/smsrows.h"
#include "contacts/contactspage.h"
#include "core/phonenumber.h"
#include "core/rows.h"
#include "phone_fixture.h"
#include "platform/Volumes.h"
#include "support/compose_window.h"

namespace {

// What a row or a stored entry amounts to: book, index, name, number.

}  // namespace

class Contacts : public QuickPhoneTest {
 protected:
  void SetUp() override {
    QuickPhoneTest::SetUp();
    if (HasFatalFailure()) return;
    w.Page->setCurrentWidget(w.contactsSheet);
    connectForSms();
  }

  phonesim::Options phoneOptions() const override {
    phonesim::Options options = QuickPhoneTest::phoneOptions();
    options.contactsFillSim = fillSim;
    options.contactsFillPhone = fillPhone;
    return options;
  }

  ContactsPage& page() { return w.contactsPage(); }

  // Waits until the work under way has ended.
  bool finished(int milliseconds = 20000) {
    return waitUntil([&] { return !page().busy(); }, milliseconds);
  }

  void load() {
    page().loadClick();
    ASSERT_TRUE(finished());
    ASSERT_TRUE(page().loaded()) << prompts.messages().join(u'|').toStdString();
  }

  // The rows of the list from top to bottom, one column's texts.
  QStringList column(int n) const {
    QStringList texts;
    QTreeWidget* list = w.contactsPage().list();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
      if (!list->topLevelItem(i)->isHidden()) texts << list->topLevelItem(i)->text(n);
    return texts;
  }

  // Selects exactly the rows of these entries and makes the first the current one.
  void select(const std::vector<std::pair<QString, int>>& wanted) {
    QTreeWidget* list = page().list();
    list->clearSelection();
    for (const auto& [book, index] : wanted) {
      QTreeWidgetItem* found = nullptr;
      for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->data(kContactBookColumn, Qt::UserRole) == book && item->text(kContactIndexColumn).toInt() == index)
          found = item;
      }
      ASSERT_NE(found, nullptr) << book.toStdString() << index;
      if (!list->currentItem() || !list->currentItem()->isSelected())
        list->setCurrentItem(found, 0, QItemSelectionModel::Select);
      found->setSelected(true);
    }
  }

  // Fills the open edit dialog and presses OK.
  void submit(const QString& name, const QString& number) {
    ContactDialog* dialog = page().editDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->nameEdit()->setText(name);
    dialog->numberEdit()->setText(number);
    emit dialog->submitted(dialog->values());
  }

  QByteArray writes() const {
    QByteArray lines;
    for (const QByteArray& line : wire().split('\r'))
      if (line.contains("AT+CPBW")) lines += line + '\n';
    return lines;
  }

  int fillSim = 0;
  int fillPhone = 0;
};

TEST_F(Contacts, LoadListsBothBooksWithTheirCzechNamesThroughUcs2) {
  load();
  EXPECT_EQ(shownContacts(), storedContacts());
  EXPECT_EQ(shownContacts().size(), 20u);
  EXPECT_TRUE(column(kContactNameColumn).contains(QString::fromUtf8("Jiří Dvořák")));
  EXPECT_TRUE(column(kContactBookColumn).contains(w.line(kLineBookSim)));
  EXPECT_TRUE(column(kContactBookColumn).contains(w.line(kLineBookPhone)));
  const QByteArray sent = wire();
  for (const char* command : {"AT+CMEE=1\r", "AT+CSCS=?\r", "AT+CSCS=\"UCS2\"\r", "AT+CPBS=?\r", "AT+CPBS=\"SM\"\r",
                              "AT+CPBS?\r", "AT+CPBR=1,50\r", "AT+CPBR=51,100\r", "AT+CPBS=\"ME\"\r", "AT+CNUM\r"})
    EXPECT_TRUE(sent.contains(command)) << command;
  // Each book holds its few entries below index 50: once the used count the phone gives has
  // been read, the first empty stretch ends the book.
  EXPECT_EQ(sent.count("AT+CPBR=101,150"), 0) << sent.toStdString();
  EXPECT_EQ(sent.count("AT+CPBR=51,100"), 2);
  EXPECT_EQ(page().countryCode(), QStringLiteral("420"));  // from the phone's own number
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
}

TEST_F(Contacts, AHeaderClickSortsAndASecondReversesAndTheSearchFilters) {
  load();
  page().sortByColumn(kContactIndexColumn);  // again: now from the highest
  QStringList indexes = column(kContactIndexColumn);
  EXPECT_EQ(indexes.first(), QStringLiteral("20"));  // in numeric order, not as text
  page().sortByColumn(kContactIndexColumn);
  indexes = column(kContactIndexColumn);
  EXPECT_EQ(indexes.first(), QStringLiteral("1"));
  EXPECT_EQ(indexes.last(), QStringLiteral("20"));

  // Names sort by the interface language, whatever the system's locale says: in Czech "Š"
  // comes after "S", before "T", never after "Z".
  page().setLanguage(QStringLiteral("CZ"));
  page().sortByColumn(kContactNameColumn);
  const QStringList names = column(kContactNameColumn);
  QStringList sorted = names;
  std::sort(sorted.begin(), sorted.end(), interfaceCollator(QStringLiteral("CZ")));
  EXPECT_EQ(names, sorted);
  const qsizetype stepan = names.indexOf(QString::fromUtf8("Štěpán Růžička"));
  EXPECT_EQ(names.value(stepan - 1), QStringLiteral("Stav kreditu")) << names.join(u'|').toStdString();
  EXPECT_EQ(names.value(stepan + 1), QString::fromUtf8("Tomáš Marek")) << names.join(u'|').toStdString();

  page().searchBox()->setText(QStringLiteral("777 555"));  // as people write a number
  const QStringList numbers = column(kContactNumberColumn);
  EXPECT_FALSE(numbers.isEmpty());
  for (const QString& number : numbers) EXPECT_TRUE(number.endsWith(u"777555666")) << number.toStdString();
  page().searchBox()->clear();
  EXPECT_EQ(column(kContactNameColumn).size(), 20);
}

// The search takes no account of case or diacritics, as a phone's own search.
TEST_F(Contacts, TheSearchFindsNamesWithOrWithoutTheirDiacriticsInAnyCase) {
  load();
  struct Search {
    const char* typed;
    QStringList found;
  };
  const QString dvorak = QString::fromUtf8("Jiří Dvořák");
  const QString cerna = QString::fromUtf8("Petra Černá");
  const Search cases[] = {
      {"dvor", {dvorak, dvorak}},
      {"DVOŘ", {dvorak, dvorak}},
      {"jiri dvorak", {dvorak, dvorak}},
      {"cerna", {cerna, cerna}},
      {"ŠTĚPÁN", {QString::fromUtf8("Štěpán Růžička")}},
      {"zubar", {QString::fromUtf8("Dr. Veselý – zubař")}},
      {"cermakova, csc", {QString::fromUtf8("Ing. Vladimíra Čermáková, CSc.")}},
      {"schmidt", {QStringLiteral("Anna Schmidt")}},
      {"dvorakova", {}},
  };
  for (const Search& c : cases) {
    page().searchBox()->setText(QString::fromUtf8(c.typed));
    EXPECT_EQ(column(kContactNameColumn), c.found) << c.typed;
  }
}

TEST_F(Contacts, EditNewAndDeleteReachThePhoneAndTheListFollows) {
  load();
  select({{"SM", 1}});
  page().editClick();
  submit(QString::fromUtf8("Řehoř Šťastný"), QStringLiteral("+420 603 000 111"));
  ASSERT_TRUE(finished());
  EXPECT_EQ(page().editDialog(), nullptr);

  page().newClick();  // the book of the entry selected: the SIM's, its lowest free index is 5
  submit(QString::fromUtf8("Žofie"), QStringLiteral("602111222"));
  ASSERT_TRUE(finished());

  select({{"ME", 2}, {"ME", 3}});
  QStringList deleted;
  for (const Contact& entry : page().selectedContacts()) deleted << entry.name + " (" + entry.number + ")";
  page().deleteClick();
  ASSERT_TRUE(finished());

  const std::vector<Entry> now = storedContacts();
  EXPECT_EQ(shownContacts(), now);
  const auto has = [&](const Entry& entry) { return std::find(now.begin(), now.end(), entry) != now.end(); };
  EXPECT_TRUE(has({"SM", 1, QString::fromUtf8("Řehoř Šťastný"), "+420603000111"}));
  EXPECT_TRUE(has({"SM", 5, QString::fromUtf8("Žofie"), "602111222"}));
  for (const Entry& entry : now)
    EXPECT_FALSE(std::get<0>(entry) == "ME" && std::get<1>(entry) <= 3 && std::get<1>(entry) >= 2);
  EXPECT_TRUE(writes().contains("AT+CPBW=1,\"+420603000111\",145,\"0158"));
  EXPECT_TRUE(writes().contains("AT+CPBW=5,\"602111222\",129,\"017D006F006600690065\""));
  EXPECT_TRUE(writes().contains("AT+CPBW=2\n"));
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("question"));
  EXPECT_EQ(prompts.shown[0].text, w.line(kLineAskDeleteContacts) + QStringLiteral("\n\n") + deleted.join(u'\n'));
}

// The question before deleting one entry names it; No deletes nothing.
TEST_F(Contacts, TheDeleteQuestionNamesTheEntryAndNoKeepsIt) {
  load();
  select({{"SM", 3}});
  const Contact entry = page().selectedContacts().value(0);
  prompts.answers.push_back(platform::Answer::No);
  page().deleteClick();
  ASSERT_TRUE(finished());
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].text, w.line(kLineAskDeleteContact).arg(entry.name, entry.number));
  EXPECT_FALSE(entry.name.isEmpty());
  EXPECT_TRUE(writes().isEmpty()) << writes().toStdString();
  EXPECT_EQ(shownContacts(), storedContacts());

  page().deleteClick();  // Yes
  ASSERT_TRUE(finished());
  EXPECT_TRUE(writes().contains("AT+CPBW=3\n")) << writes().toStdString();
}

TEST_F(Contacts, WhatTheBookCannotHoldIsRefusedWithItsLimitBeforeAnyWrite) {
  load();
  struct Refused {
    const char* book;
    const char* name;
    const char* number;
    QString message;
  };
  const Refused cases[] = {
      {"SM", "Abcdefghijklmno", "112", w.line(kLineContactNameTooLong).arg(14)},
      {"ME", "Abcdefghijklmnopqrstuvwxyz abcd", "112", w.line(kLineContactNameTooLong).arg(30)},
      {"SM", "A", "123456789012345678901", w.line(kLineContactNumberTooLong).arg(20)},
      {"SM", "A", "603 CALL ME", w.line(kLineContactNumberNotDialable)},
      {"SM", "A", "", w.line(kLineContactNoNumber)},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    prompts.shown.clear();
    select({{c.book, 1}});
    page().newClick();
    submit(QString::fromUtf8(c.name), QString::fromUtf8(c.number));
    EXPECT_EQ(prompts.messages(), QStringList{c.message});
    ASSERT_NE(page().editDialog(), nullptr) << "the dialog stays open with what was typed";
    EXPECT_EQ(page().editDialog()->nameEdit()->text(), QString::fromUtf8(c.name));
    page().editDialog()->close();
    ASSERT_TRUE(waitUntil([&] { return page().editDialog() == nullptr; }));
  }
  EXPECT_TRUE(writes().isEmpty()) << writes().toStdString();
}

TEST_F(Contacts, CopyBetweenTheBooksGoesIntoFreeIndexes) {
  load();
  select({{"SM", 1}, {"SM", 2}});
  page().copyClick(QStringLiteral("ME"));
  ASSERT_TRUE(finished());
  select({{"ME", 1}});
  page().copyClick(QStringLiteral("SM"));
  ASSERT_TRUE(finished());
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();

  std::map<int, phonesim::StoredContact> sim, own;
  for (const auto& c : phone->contacts("SM")) sim[c.index] = c;
  for (const auto& c : phone->contacts("ME")) own[c.index] = c;
  // The phone's free indexes from the lowest: 6 and 9 in the phone, 5 on the SIM.
  EXPECT_EQ(own[6].name, sim[1].name);
  EXPECT_EQ(own[6].number, sim[1].number);
  EXPECT_EQ(own[9].name, sim[2].name);
  EXPECT_EQ(sim[5].name, own[1].name);
  EXPECT_EQ(shownContacts(), storedContacts());
}

// The SIM holds 249 entries: one of the three copied fits, and the message counts the others.
class FullContacts : public Contacts {
 protected:
  void SetUp() override {
    fillSim = 249;
    Contacts::SetUp();
  }
};

TEST_F(FullContacts, ACopyIntoAFullBookSaysHowManyDidNotFit) {
  load();
  select({{"ME", 1}, {"ME", 2}, {"ME", 3}});
  page().copyClick(QStringLiteral("SM"));
  ASSERT_TRUE(finished());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineBookFull).arg(2)});
  EXPECT_EQ(phone->contacts("SM").size(), 250u);
  EXPECT_EQ(shownContacts(), storedContacts());

  prompts.shown.clear();
  select({{"ME", 1}});
  page().newClick();
  page().editDialog()->bookBox()->setCurrentIndex(0);  // the SIM
  submit(QStringLiteral("Nobody"), QStringLiteral("112"));
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineBookFull).arg(1)});
}

TEST_F(Contacts, APhoneThatStopsAnsweringEndsTheLoadWithTheCommandNamed) {
  phone->addFault("silent-after=3");  // CMEE, CSCS=? and CSCS= are answered, CPBS=? is not
  page().loadClick();
  ASSERT_TRUE(finished());
  EXPECT_FALSE(page().loaded());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineContactsNoAnswer).arg(QStringLiteral("AT+CPBS=?"))});
  EXPECT_TRUE(w.port->isOpen());
  EXPECT_TRUE(page().contacts().isEmpty());
}

// The first listing of messages loads the contacts quietly: the name column then shows the
// contact's name for each sender, however the number is written in the book; and the compose
// window offers the names, each filling its number.
TEST_F(Contacts, TheFirstMessageListingBringsTheNamesBesideTheNumbers) {
  w.Page->setCurrentWidget(w.TabSheet2);
  w.smsPage().Radio2()->setChecked(true);
  w.smsPage().bNacistClick();
  ASSERT_TRUE(waitUntil([&] { return page().loaded() && !page().busy(); }, 20000))
      << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  const QByteArray sent = wire();
  EXPECT_LT(sent.indexOf("AT+CMGL=4"), sent.indexOf("AT+CPBR=1,50")) << "the contacts load after the messages";

  const std::map<QString, QString> expected = {
      {"+420603123456", QString::fromUtf8("Jiří Dvořák")},  // in both books, once with the country code
      {"+420777555666", QString::fromUtf8("Petra Černá")},  // "777555666" in the phone
      {"5551234", QStringLiteral("Obchod")},                // a national number as it stands
      {"+42060312345", QStringLiteral("Martin Svoboda")},   // one digit short of Jiří's
      {"Korven", QString()},                                // a sender's name is no contact's number
  };
  QTreeWidget* list = w.smsPage().ListSMS();
  std::set<QString> seen;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = list->topLevelItem(i);
    const auto found = expected.find(row->text(kSmsNumberColumn));
    if (found == expected.end()) continue;
    seen.insert(found->first);
    EXPECT_EQ(row->text(kSmsNameColumn), found->second) << found->first.toStdString();
  }
  EXPECT_EQ(seen.size(), expected.size());

  // The compose window: the contacts' names, a choice fills the number.
  list->setCurrentItem(list->topLevelItem(0));
  bool offered = false;
  whileComposing(
      w, [&] { w.smsPage().Button9Click(); },
      [&](TForm7& dialog) {
        const int petra = dialog.Combo1->findText(QString::fromUtf8("Petra Černá"));
        ASSERT_GE(petra, 0);
        // In both books, her number written two ways: offered once.
        int times = 0;
        for (int i = 0; i < dialog.Combo1->count(); ++i) times += dialog.Combo1->itemText(i) == u"Petra Černá";
        EXPECT_EQ(times, 1);
        EXPECT_EQ(dialog.Combo1->currentIndex(), -1);
        dialog.Combo1->setCurrentIndex(petra);
        emit dialog.Combo1->activated(petra);
        EXPECT_TRUE(dialog.Combo2->currentText() == "+420777555666" || dialog.Combo2->currentText() == "777555666")
            << dialog.Combo2->currentText().toStdString();
        offered = true;
      });
  EXPECT_TRUE(offered);
}

namespace {

QString fixture(const char* name) { return QStringLiteral(KORVEN_FIXTURES_DIR "/vcard/") + QLatin1String(name); }

// The FN, the N's prefix, family name and suffix, the NOTE and the TEL numbers of every card,
// as Debian's vCard reader for python reads the file; empty when that reader is missing.
using ReadCard = std::array<QString, 6>;
std::optional<std::vector<ReadCard>> readByOutsideReader(const QString& path) {
  const char* const script =
      "import json, sys, vobject\n"
      "def one(v): return ' '.join(v) if isinstance(v, list) else v\n"
      "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
      "    cards = list(vobject.readComponents(f.read()))\n"
      "print(json.dumps([[c.fn.value, one(c.n.value.prefix), one(c.n.value.family), one(c.n.value.suffix),\n"
      "                   c.note.value if hasattr(c, 'note') else '', ' '.join(t.value for t in c.tel_list)]\n"
      "                  for c in cards]))\n";
  QProcess reader;
  reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromLatin1(script), path});
  if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
    if (reader.readAllStandardError().contains("No module named 'vobject'")) return std::nullopt;
    ADD_FAILURE() << "the outside reader failed: " << reader.readAllStandardError().toStdString();
    return std::vector<ReadCard>{};
  }
  std::vector<ReadCard> cards;
  for (const QJsonValue& card : QJsonDocument::fromJson(reader.readAllStandardOutput()).array()) {
    ReadCard read;
    for (int i = 0; i < 6; ++i) read[i] = card.toArray()[i].toString();
    cards.push_back(read);
  }
  return cards;
}

}  // namespace

// Each name once, with its numbers (the same number in both books once); titles and a
// description where a vCard keeps them.
TEST_F(Contacts, TheExportStartsInTheDocumentsFolderAndAnOutsideReaderReadsItBack) {
  load();
  QTemporaryDir pc;
  const QString path = pc.filePath(QStringLiteral("kontakty"));
  prompts.fileNames.push_back(path);
  page().exportClick();
  ASSERT_EQ(prompts.shown.size(), 1u);
  EXPECT_EQ(prompts.shown[0].kind, QStringLiteral("save"));
  EXPECT_EQ(QDir(prompts.shown[0].detail), QDir(platform::documentsFolder()));
  ASSERT_TRUE(QFile::exists(path + QStringLiteral(".vcf")));

  const auto read = readByOutsideReader(path + QStringLiteral(".vcf"));
  if (!read) GTEST_SKIP() << "python3 with vobject (Debian: python3-vobject, in scripts/install-deps.sh)";
  std::map<QString, ReadCard> byName;
  for (const ReadCard& card : *read) byName[card[0]] = card;
  EXPECT_EQ(byName.size(), read->size()) << "each name once";
  for (const Contact& c : page().contacts()) {
    ASSERT_TRUE(byName.count(c.name)) << c.name.toStdString();
    const QStringList numbers = byName[c.name][5].split(u' ');
    EXPECT_TRUE(std::any_of(numbers.begin(), numbers.end(),
                            [&](const QString& n) { return sameNumber(n, c.number, QStringLiteral("420")); }))
        << c.name.toStdString() << ": " << byName[c.name][5].toStdString();
  }
  EXPECT_EQ(byName[QString::fromUtf8("Jiří Dvořák")][5], QStringLiteral("+420603123456"));
  EXPECT_EQ(byName[QString::fromUtf8("Petra Černá")][5], QStringLiteral("+420777555666"));
  EXPECT_EQ(byName[QString::fromUtf8("Ing. Vladimíra Čermáková, CSc.")],
            (ReadCard{QString::fromUtf8("Ing. Vladimíra Čermáková, CSc."), "Ing.", QString::fromUtf8("Čermáková"),
                      "CSc.", "", "+420603555000"}));
  EXPECT_EQ(byName[QString::fromUtf8("Dr. Veselý – zubař")],
            (ReadCard{QString::fromUtf8("Dr. Veselý – zubař"), "Dr.", QString::fromUtf8("Veselý"), "",
                      QString::fromUtf8("zubař"), "+420541777888"}));
}

TEST_F(Contacts, AnImportWritesTheNewCardsIntoTheChosenBookAndCountsWhatItLeftOut) {
  load();
  // A phone's 2.1 file, quoted-printable in three character sets, into the phone's book: of its
  // further numbers two are Přemysl's (the one marked CELL goes), the "TEL:" in a note is none.
  prompts.fileNames.push_back(fixture("phone21.vcf"));
  prompts.choices.push_back(1);
  page().importClick();
  ASSERT_TRUE(finished());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineImportOutcome).arg(4).arg(0).arg(1).arg(2)});
  ASSERT_GE(prompts.shown.size(), 2u);
  EXPECT_EQ(prompts.shown[1].kind, QStringLiteral("choice"));
  EXPECT_EQ(prompts.shown[1].text, w.line(kLineImportWhichBook));
  EXPECT_EQ(prompts.shown[1].detail, w.line(kLineBookSim) + u'|' + w.line(kLineBookPhone) + u'|' + w.line(kLineCancel));
  std::map<QString, QString> own;
  for (const phonesim::StoredContact& c : phone->contacts("ME"))
    own[QString::fromStdString(c.name)] = QString::fromStdString(c.number);
  EXPECT_EQ(own[QString::fromUtf8("Přemysl Žluťoučký")], QStringLiteral("+420603123456"));  // the CELL one
  EXPECT_EQ(own[QString::fromUtf8("Jiřina Šťastná-Procházková")], QStringLiteral("+420777888999"));
  EXPECT_EQ(own[QStringLiteral("Fotka")], QStringLiteral("604000111"));
  EXPECT_EQ(shownContacts(), storedContacts());

  // The same file again: every card is there already.
  prompts.shown.clear();
  prompts.fileNames.push_back(fixture("phone21.vcf"));
  prompts.choices.push_back(1);
  page().importClick();
  ASSERT_TRUE(finished());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineImportOutcome).arg(0).arg(4).arg(1).arg(2)});

  // A 4.0 file of "tel:" numbers onto the SIM.
  prompts.shown.clear();
  prompts.fileNames.push_back(fixture("book40.vcf"));
  prompts.choices.push_back(0);
  page().importClick();
  ASSERT_TRUE(finished());
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineImportOutcome).arg(2).arg(0).arg(0).arg(1)});
  std::map<QString, QString> sim;
  for (const phonesim::StoredContact& c : phone->contacts("SM"))
    sim[QString::fromStdString(c.name)] = QString::fromStdString(c.number);
  EXPECT_EQ(sim[QString::fromUtf8("Tomáš Veselý")], QStringLiteral("+420606222333"));
  EXPECT_TRUE(sim.count(QString::fromUtf8("Marie Černá")));
}

TEST_F(Contacts, AFileThatIsNoVCardIsToldAndNothingIsWritten) {
  load();
  QTemporaryDir pc;
  const QString notes = pc.filePath(QStringLiteral("notes.vcf"));
  QFile file(notes);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("Shopping: bread, milk\n");
  file.close();
  prompts.fileNames.push_back(notes);
  page().importClick();
  EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineNotAVCard).arg(notes)});
  EXPECT_TRUE(writes().isEmpty()) << writes().toStdString();
}

// The SIM holds names of 14 characters; three of the file's four are longer. The user is asked
// once, naming them: Cancel writes nothing, Leave them out imports what fits and lists the
// rest, Shorten to fit cuts the names at 14 characters and says so.
TEST_F(Contacts, NamesTooLongForTheSimAreLeftOutOrShortenedAsTheUserChooses) {
  load();
  const QStringList tooLong = {QString::fromUtf8("Přemysl Žluťoučký (+420603123456)"),
                               QString::fromUtf8("Antonín Leopold Dvořák (603111222)"),
                               QString::fromUtf8("Jiřina Šťastná-Procházková (+420777888999)")};
  const QString question = w.line(kLineImportNamesTooLong).arg(w.line(kLineBookSim)).arg(14) + u'\n' +
                           tooLong.join(u'\n') + QStringLiteral("\n\n") + w.line(kLineShortenOrLeaveOut);
  const auto importIntoSim = [&](std::optional<int> tooLongAnswer) {
    prompts.shown.clear();
    prompts.fileNames.push_back(fixture("phone21.vcf"));
    prompts.choices = {0, tooLongAnswer};  // the SIM, then the names too long
    page().importClick();
    ASSERT_TRUE(finished());
    ASSERT_GE(prompts.shown.size(), 3u);
    EXPECT_EQ(prompts.shown[2].kind, QStringLiteral("choice"));
    EXPECT_EQ(prompts.shown[2].text, question);
    EXPECT_EQ(prompts.shown[2].detail,
              w.line(kLineShortenToFit) + u'|' + w.line(kLineLeaveThemOut) + u'|' + w.line(kLineCancel));
  };
  std::set<QString> before;
  for (const phonesim::StoredContact& c : phone->contacts("SM")) before.insert(QString::fromStdString(c.name));
  const auto added = [&] {
    std::set<QString> now;
    for (const phonesim::StoredContact& c : phone->contacts("SM"))
      if (!before.count(QString::fromStdString(c.name))) now.insert(QString::fromStdString(c.name));
    return now;
  };

  importIntoSim(std::nullopt);
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(writes().isEmpty()) << writes().toStdString();

  importIntoSim(1);
  QStringList leftOut;
  for (const QString& entry : tooLong)
    leftOut << w.line(kLineContactEntry)
                       .arg(entry.section(QStringLiteral(" ("), 0, 0),
                            entry.section(QStringLiteral(" ("), 1).chopped(1)) +
                   u' ' + w.line(kLineContactNameTooLong).arg(14);
  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLineImportOutcome).arg(1).arg(0).arg(1).arg(2) + QStringLiteral("\n\n") +
                        w.line(kLineImportLeftOut) + u'\n' + leftOut.join(u'\n')});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Warning);
  EXPECT_EQ(added(), (std::set<QString>{QStringLiteral("Fotka")}));

  importIntoSim(0);
  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLineImportOutcome).arg(3).arg(1).arg(1).arg(2) + QStringLiteral("\n\n") +
                        w.line(kLineImportShortened).arg(14) + u'\n' +
                        QString::fromUtf8("Přemysl Žluťoučký → Přemysl Žluťou\nAntonín Leopold Dvořák → Antonín "
                                          "Leopol\nJiřina Šťastná-Procházková → Jiřina Šťastná")});
  EXPECT_EQ(prompts.shown.back().icon, platform::Icon::Information);
  EXPECT_EQ(added(), (std::set<QString>{QStringLiteral("Fotka"), QString::fromUtf8("Přemysl Žluťou"),
                                        QString::fromUtf8("Antonín Leopol"), QString::fromUtf8("Jiřina Šťastná")}));
  EXPECT_EQ(shownContacts(), storedContacts());
}

// --- a hostile phone's books -------------------------------------------------------------

// The SIM holds 48 entries, shown from index 2147483600 on: the last at the largest index an
// int holds, which the next stretch's first index would pass.
class FarContacts : public Contacts {
 protected:
  void SetUp() override {
    fillSim = 48;
    Contacts::SetUp();
  }
};

TEST_F(FarContacts, ARangeEndingAtTheLargestIndexIsReadWithoutOverflow) {
  phone->addFault("book-range=2147483600-2147483647");
  load();
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  std::set<int> sim;
  for (const Contact& c : page().contacts())
    if (c.book == QLatin1String("SM")) sim.insert(c.index);
  EXPECT_EQ(sim.size(), 48u);
  EXPECT_EQ(*sim.begin(), 2147483600);
  EXPECT_EQ(*sim.rbegin(), 2147483647);
  EXPECT_EQ(wire().count("AT+CPBR=2147483600,2147483647\r"), 2) << "one stretch a book";
  EXPECT_FALSE(wire().contains("AT+CPBR=-")) << wire().toStdString();
  EXPECT_TRUE(column(kContactIndexColumn).contains(QStringLiteral("2147483647")));
}

// The phone claims two billion indexes a book; its count of used entries ends each book at
// the first empty stretch after them, in moments instead of days.
TEST_F(Contacts, AClaimOfTwoBillionIndexesEndsAtTheFirstEmptyStretchAfterTheUsedCount) {
  phone->addFault("book-range=1-2147483647");
  load();
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_EQ(shownContacts(), storedContacts());
  EXPECT_EQ(wire().count("AT+CPBR=51,100\r"), 2);
  EXPECT_FALSE(wire().contains("AT+CPBR=101,150")) << wire().toStdString();
}

// Without a used count the reading would go on for 65 535 indexes a book: Escape stops it
// after the stretch under way, and what was read is shown, the progress line saying so.
TEST_F(Contacts, EscapeStopsAReadingThatGoesOnAndKeepsWhatWasRead) {
  phone->setFaults({"book-range=1-2147483647", "error-on=AT+CPBS?"});
  page().loadClick();
  ASSERT_TRUE(waitUntil([&] { return wire().contains("AT+CPBR=201,250\r"); }));
  EXPECT_TRUE(page().stopButton()->isVisible());
  EXPECT_TRUE(page().progressLine()->isVisible());
  EXPECT_TRUE(page().progressLine()->text().startsWith(w.line(kLineContactsReading).section(u'%', 0, 0)))
      << page().progressLine()->text().toStdString();
  ASSERT_TRUE(showActive(w));
  page().list()->setFocus();
  QTest::keyClick(page().list(), Qt::Key_Escape);
  ASSERT_TRUE(finished());
  const qsizetype reads = wire().count("AT+CPBR=");
  pumpEvents(100);
  EXPECT_EQ(wire().count("AT+CPBR="), reads) << "nothing more is read";
  EXPECT_FALSE(wire().contains("AT+CPBS=\"ME\"")) << "the phone's book is not begun";
  EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  EXPECT_TRUE(page().loaded());
  std::vector<Entry> sim = storedContacts();
  sim.erase(std::remove_if(sim.begin(), sim.end(), [](const Entry& e) { return std::get<0>(e) != "SM"; }), sim.end());
  EXPECT_EQ(shownContacts(), sim);
  EXPECT_FALSE(page().stopButton()->isVisible());
  EXPECT_EQ(page().progressLine()->text(), w.line(kLineContactsStopped).arg(sim.size()));
  EXPECT_TRUE(w.port->isOpen());
}

// Without a used count a book that claims two billion indexes is read as far as a book goes,
// and the message says so; the phone's own book, refused, is named in the same message.
TEST_F(Contacts, WithoutAUsedCountTheReadingEndsAtTheMostABookHoldsAndSaysSo) {
  phone->setFaults({"book-range=1-2147483647", "error-on=AT+CPBS?", "error-on=AT+CPBS=\"ME\""});
  page().loadClick();
  ASSERT_TRUE(finished(60000));
  const QString cut = w.line(kLineBookCut).arg(w.line(kLineBookSim)).arg(1).arg(2147483647).arg(65535);
  const QString refused =
      w.line(kLineBookRefused).arg(w.line(kLineBookPhone), QStringLiteral("AT+CPBS=\"ME\""), QStringLiteral("ERROR"));
  EXPECT_EQ(prompts.messages(), QStringList{cut + u'\n' + refused});
  EXPECT_TRUE(wire().contains("AT+CPBR=65501,65535\r"));
  EXPECT_FALSE(wire().contains("AT+CPBR=65536")) << "no further than 65 535";
  EXPECT_TRUE(page().loaded());
}

// The phone refuses its own book: the SIM's entries, read already, are shown, and the message
// names the book refused and the phone's answer.
TEST_F(Contacts, ARefusedPhoneBookKeepsTheSimEntriesAndNamesTheBook) {
  phone->addFault("error-on=AT+CPBS=\"ME\"");
  page().loadClick();
  ASSERT_TRUE(finished());
  EXPECT_EQ(prompts.messages(),
            QStringList{w.line(kLineBookRefused)
                            .arg(w.line(kLineBookPhone), QStringLiteral("AT+CPBS=\"ME\""), QStringLiteral("ERROR"))});
  EXPECT_TRUE(page().loaded());
  std::vector<Entry> sim = storedContacts();
  sim.erase(std::remove_if(sim.begin(), sim.end(), [](const Entry& e) { return std::get<0>(e) != "SM"; }), sim.end());
  ASSERT_FALSE(sim.empty());
  EXPECT_EQ(shownContacts(), sim);
}

// An answer of 100 000 entries, with its OK or without one, passes the line's cap on an
// answer's size: the reading ends with the command named and "too long", the line stays, and
// the next load, once the phone behaves, reads both books.
TEST_F(Contacts, AnAnswerOfAHundredThousandEntriesOrOneThatNeverEndsIsTooLong) {
  for (const char* fault : {"entry-flood=100000", "entry-stream=100000"}) {
    SCOPED_TRACE(fault);
    prompts.shown.clear();
    phone->setFaults({fault});
    page().loadClick();
    ASSERT_TRUE(finished());
    EXPECT_EQ(prompts.messages(), QStringList{w.line(kLineAnswerTooLong).arg(QStringLiteral("AT+CPBR=1,50"))});
    EXPECT_TRUE(w.port->isOpen());

    phone->clearFaults();
    prompts.shown.clear();
    load();
    EXPECT_EQ(shownContacts(), storedContacts());
    EXPECT_TRUE(prompts.messages().isEmpty()) << prompts.messages().join(u'|').toStdString();
  }
}
