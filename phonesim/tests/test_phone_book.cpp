// The phone books over the pseudo-terminal: choosing a book, reading, writing, deleting, the
// character sets, the limits and their errors, and the contact file.
#include <QFile>

#include <map>
#include <set>
#include <tuple>

#include "message_store.h"
#include "phone_book.h"
#include "phone_fixture.h"
#include "phonesim/pdu.h"

using namespace phonesim;
using namespace phonesim::testing;

namespace {

// "Štěpán Růžička" as UTF-16 units in hex, as a name travels in UCS2.
const std::string kStepanHex = "01600074011B007000E1006E00200052016F017E0069010D006B0061";

// Frames one piece of information and the closing OK; without information only OK remains. Answers
// with several records need a frame for each, so the tests spell those out and append ok() at the
// end.
std::string ok(const std::string& info = {}) { return (info.empty() ? "" : "\r\n" + info + "\r\n") + "\r\nOK\r\n"; }
std::string repeated(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
std::string cme(int code) { return "\r\n+CME ERROR: " + std::to_string(code) + "\r\n"; }

// The options are read when the phone starts, so a test must set its contact file and fill counts
// before startQuietPhone. After that, the chosen book, character set, echo and error mode belong
// to the running phone and carry over from one command to the next.
class PhoneBookSession : public PhoneTest {
 protected:
  // Even empty text matters here: the phone then starts with empty books from an existing file
  // instead of the demo contacts. The ASSERT leaves only this helper, not the calling test.
  void useContacts(const QByteArray& text) {
    contactsPath = root.path() + "/contacts.txt";
    QFile f(contactsPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    options.contactsFile = contactsPath.toStdString();
  }
  // Starts the phone with echo off and numbered errors, as the program talks to it.
  void startQuietPhone() {
    startPhone();
    // Echo is still on while ATE0 itself is received, so this answer alone carries the command
    // back.
    ASSERT_EQ(at("ATE0"), "ATE0\r" + ok());
    ASSERT_EQ(at("AT+CMEE=1"), ok());
  }
  // Opens the file anew on each call, so it shows what the phone has written so far. A file that
  // can't be opened reads as empty.
  QByteArray contactsFile() const {
    QFile f(contactsPath);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QString contactsPath;
};

TEST_F(PhoneBookSession, DemoBooksAnswerEveryCommand) {
  startPhone();
  // The rows run in order on one phone and depend on each other: after AT+CPBS="ME" the ranges and
  // limits are those of the phone book until SM is chosen again. A row moved elsewhere may need
  // another answer.
  const std::pair<const char*, std::string> cases[] = {
      {"AT+CPBS=?", ok("+CPBS: (\"SM\",\"ME\")")},
      {"AT+CPBS?", ok("+CPBS: \"SM\",8,250")},
      {"AT+CPBR=?", ok("+CPBR: (1-250),20,14")},
      // GSM: characters outside the default alphabet travel as "?".
      {"AT+CPBR=1,3",
       "\r\n+CPBR: 1,\"+420603123456\",145,\"Ji?? Dvo??k\"\r\n"
       "\r\n+CPBR: 2,\"+420777555666\",145,\"Petra ?ern?\"\r\n"
       "\r\n+CPBR: 3,\"+420605987654\",145,\"?t?p?n R??i?ka\"\r\n\r\nOK\r\n"},
      {"AT+CPBR=6", ok("+CPBR: 6,\"5551234\",129,\"Obchod\"")},
      {"AT+CPBW=?", ok("+CPBW: (1-250),20,(129,145),14")},
      {"AT+CPBR=5", ok()},       // a range with no entry
      {"AT+CPBR=10,250", ok()},  // the last index of the SIM
      {"AT+CNUM", ok("+CNUM: \"Moje ??slo\",\"+420602000111\",145")},
      {"AT+CNUM=?", ok()},
      {"AT+CPBS=\"ME\"", ok()},
      {"AT+CPBS?", ok("+CPBS: \"ME\",12,500")},
      {"AT+CPBR=?", ok("+CPBR: (1-500),40,30")},
      {"AT+CPBR=1", ok("+CPBR: 1,\"420603123456\",129,\"Ji?? Dvo??k\"")},
      {"AT+CPBR=20", ok("+CPBR: 20,\"*101#\",129,\"Stav kreditu\"")},
      {"AT+CPBR=500", ok()},
      {"AT+CPBS=\"SM\";+CPBS?", ok("+CPBS: \"SM\",8,250")},
      {"AT+CSCS=\"UCS2\";+CPBR=3", ok("+CPBR: 3,\"+420605987654\",145,\"" + kStepanHex + "\"")},
      {"AT+CNUM", ok("+CNUM: \"004D006F006A00650020010D00ED0073006C006F\",\"+420602000111\",145")},
      {"AT+CPBS=\"ME\";+CSCS=\"GSM\";Z;+CPBS?", ok("+CPBS: \"SM\",8,250")},  // ATZ goes back to the SIM
      // Without numbered errors the phone says only ERROR.
      {"AT+CPBS=\"FD\"", "\r\nERROR\r\n"},
      {"AT+CPBR=251", "\r\nERROR\r\n"},
      {"AT+CPBR", "\r\nERROR\r\n"},
  };
  // Echo is on here, so each answer starts with the command. The parentheses build a std::string
  // first; two character pointers could not be added.
  for (const auto& [command, answer] : cases) EXPECT_EQ(at(command), command + ("\r" + answer)) << command;
}

TEST_F(PhoneBookSession, LimitsAndTheirErrors) {
  useContacts({});
  startQuietPhone();
  const std::string digits20 = "12345678901234567890";
  // A value exactly at a limit is accepted and one past it refused. In the SIM these are 20
  // digits, not counting "+", 14 characters and index 250; after the switch to ME they are 40, 30
  // and 500. The code tells which part was wrong: 21 the index, 24 a long name, 25 an unreadable
  // name, 26 a long number, 27 bad characters in the number. In UCS2 the name is measured in
  // UTF-16 units, so 31 times "0041" is 31 characters and not 124.
  const std::pair<std::string, std::string> cases[] = {
      {"AT+CPBW=1,\"+" + digits20 + "\",145,\"Fourteen chars\"", ok()},  // both at the SIM's limits
      {"AT+CPBW=2,\"" + digits20 + "1\",129,\"a\"", cme(26)},
      {"AT+CPBW=2,\"1\",129,\"Fifteen chars!!\"", cme(24)},
      {"AT+CPBW=251,\"1\",129,\"a\"", cme(21)},
      {"AT+CPBW=0,\"1\",129,\"a\"", cme(21)},
      {"AT+CPBW=251", cme(21)},
      {"AT+CPBR=0", cme(21)},
      {"AT+CPBR=1,251", cme(21)},
      {"AT+CPBR=9,3", cme(21)},
      {"AT+CPBW=2,\"12a\",129,\"a\"", cme(27)},
      {"AT+CPBW=2,\"\",129,\"a\"", cme(27)},
      {"AT+CPBW=2,123,129,\"a\"", cme(4)},  // the number travels quoted
      {"AT+CPBS=\"FD\"", cme(4)},
      {"AT+CPBS=\"ME\"", ok()},
      {"AT+CPBW=500,\"" + digits20 + digits20 + "\",129,\"Thirty characters, exactly :-)\"", ok()},
      {"AT+CPBW=2,\"" + digits20 + digits20 + "1\",129,\"a\"", cme(26)},
      {"AT+CPBW=2,\"1\",129,\"Thirty-one characters, exactly!\"", cme(24)},
      {"AT+CPBW=501,\"1\",129,\"a\"", cme(21)},
      {"AT+CPBR=500,501", cme(21)},
      {"AT+CSCS=\"UCS2\"", ok()},
      {"AT+CPBW=2,\"1\",129,\"ZZZZ\"", cme(25)},
      {"AT+CPBW=2,\"1\",129,\"00410\"", cme(25)},  // not whole UTF-16 units
      {"AT+CPBW=2,\"1\",129,\"" + repeated("0041", 31) + "\"", cme(24)},
  };
  for (const auto& [command, answer] : cases) EXPECT_EQ(at(command), answer) << command;
  // Only the two accepted writes left a line, so none of the refused ones changed the books.
  EXPECT_EQ(QString::fromUtf8(contactsFile()).count(u'\n'), 4) << contactsFile().toStdString();  // header and two
}

TEST_F(PhoneBookSession, CzechNameRoundTripsInUcs2AndReachesTheFileAsUtf8) {
  useContacts({});
  startQuietPhone();
  // UCS2 changes only how names travel; indexes, numbers and types stay plain. The name used here
  // has 14 units, the most a SIM entry takes.
  EXPECT_EQ(at("AT+CSCS=\"UCS2\""), ok());
  EXPECT_EQ(at("AT+CPBW=7,\"+420605987654\",145,\"" + kStepanHex + "\""), ok());
  // Lower-case hex is read as well.
  EXPECT_EQ(at("AT+CPBW=8,\"777\",129,\"004a0061006e0020004e006f007600e1006b\""), ok());
  // The name sent in lower-case hex comes back in upper case, so the digits are produced from the
  // stored text and not kept as received.
  EXPECT_EQ(at("AT+CPBR=1,250"), "\r\n+CPBR: 7,\"+420605987654\",145,\"" + kStepanHex +
                                     "\"\r\n\r\n+CPBR: 8,\"777\",129,\"004A0061006E0020004E006F007600E1006B\"\r\n" +
                                     ok());
  // The file holds readable UTF-8 whatever character set the session uses, with tabs between book,
  // index, number and name.
  EXPECT_TRUE(contactsFile().contains("SM\t7\t+420605987654\tŠtěpán Růžička\n"));
  const auto sim = phone->contacts("SM");
  ASSERT_EQ(sim.size(), 2u);
  EXPECT_EQ(std::tie(sim[0].index, sim[0].number, sim[0].type, sim[0].name),
            std::make_tuple(7, std::string("+420605987654"), 145, std::string("Štěpán Růžička")));
  EXPECT_EQ(sim[1].type, 129);
  EXPECT_TRUE(phone->contacts("ME").empty());
  // An unknown book gives an empty list here, where the AT command answers with an error.
  EXPECT_TRUE(phone->contacts("FD").empty());
  EXPECT_TRUE(contactsFile().contains("SM\t8\t777\tJan Novák\n"));
  EXPECT_EQ(at("AT+CSCS=\"GSM\""), ok());
  // The "á" is lost only on its way out: the stored name is still whole, as the file showed above.
  EXPECT_EQ(at("AT+CPBR=8"), ok("+CPBR: 8,\"777\",129,\"Jan Nov?k\""));
}

TEST_F(PhoneBookSession, GsmNamesPassTheDefaultAlphabetOnly) {
  // Here the loss happens on writing, unlike a UCS2 name read back in GSM: what the alphabet lacks
  // is stored as "?" and can't be recovered by changing the character set later.
  useContacts({});
  startQuietPhone();
  // Latin-1 bytes: "Ä" and "é" and "@" are in the default alphabet, "á" and "{" are not.
  EXPECT_EQ(at("AT+CPBW=1,\"1\",129,\"\xC4\x61\xE9@\xE1{\""), ok());
  // The "a" is written \x61 because a plain "a" after \xC4 would be taken as another digit of the
  // hex escape.
  EXPECT_EQ(at("AT+CPBR=1"), ok("+CPBR: 1,\"1\",129,\"\xC4\x61\xE9@??\""));
  EXPECT_TRUE(contactsFile().contains("SM\t1\t1\tÄaé@??\n"));
}

TEST_F(PhoneBookSession, WriteWithoutAnIndexTakesTheLowestFreeOneAndAnIndexAloneDeletes) {
  startQuietPhone();  // the demo SIM uses 1-4 and 6-9
  EXPECT_EQ(at("AT+CPBW=,\"+420601000001\",145,\"Novy\""), ok());
  EXPECT_EQ(at("AT+CPBW=,\"601000002\",,\"Druhy\""), ok());  // the type may be left out
  // The first write filled the gap at 5. With 6 to 9 taken, the second had to go to 10. Its type
  // was left out and reads 129, as the number has no "+".
  EXPECT_EQ(at("AT+CPBR=5,10"),
            "\r\n+CPBR: 5,\"+420601000001\",145,\"Novy\"\r\n"
            "\r\n+CPBR: 6,\"5551234\",129,\"Obchod\"\r\n"
            "\r\n+CPBR: 7,\"+420602444555\",145,\"Tom?? Marek\"\r\n"
            "\r\n+CPBR: 8,\"150\",129,\"Hasi?i\"\r\n"
            "\r\n+CPBR: 9,\"+420739876543\",145,\"Eva Ku?erov?\"\r\n"
            "\r\n+CPBR: 10,\"601000002\",129,\"Druhy\"\r\n" +
                ok());
  EXPECT_EQ(at("AT+CPBW=2"), ok());
  EXPECT_EQ(at("AT+CPBW=2"), ok());  // deleting an empty index is fine
  // A deleted index leaves a gap: entry 3 keeps its place and the listing skips 2.
  EXPECT_EQ(at("AT+CPBR=1,3"),
            "\r\n+CPBR: 1,\"+420603123456\",145,\"Ji?? Dvo??k\"\r\n"
            "\r\n+CPBR: 3,\"+420605987654\",145,\"?t?p?n R??i?ka\"\r\n" +
                ok());
  EXPECT_EQ(at("AT+CPBW=3,\"999\",129,\"Znovu\""), ok());  // overwrites
  EXPECT_EQ(at("AT+CPBR=3"), ok("+CPBR: 3,\"999\",129,\"Znovu\""));
  // Eight demo entries, two added and one deleted make 9; overwriting entry 3 doesn't change the
  // count.
  EXPECT_EQ(at("AT+CPBS?"), ok("+CPBS: \"SM\",9,250"));
}

TEST_F(PhoneBookSession, AFullBookAnswersTwentyAndTakesAgainAfterADelete) {
  useContacts({});
  // The fill puts generated contacts into books that the empty file would leave empty, here up to
  // the SIM's last index.
  options.contactsFillSim = 250;
  options.contactsFillPhone = 3;
  startQuietPhone();
  EXPECT_EQ(at("AT+CPBS?"), ok("+CPBS: \"SM\",250,250"));
  // The index is repeated in the last digits of the number and in the name, so a wrong entry shows
  // at once.
  EXPECT_EQ(at("AT+CPBR=250"), ok("+CPBR: 250,\"+420700000250\",145,\"Kontakt ?. 250\""));
  // Without an index the write needs a free place, and a full book has none.
  EXPECT_EQ(at("AT+CPBW=,\"123\",129,\"Novy\""), cme(20));
  EXPECT_EQ(at("AT+CPBW=17,\"123\",129,\"Jiny\""), ok());  // an index given overwrites
  EXPECT_EQ(at("AT+CPBW=42"), ok());
  EXPECT_EQ(at("AT+CPBW=,\"456\",129,\"Novy\""), ok());
  // Index 42 was the only gap, so the write without an index had to land there.
  EXPECT_EQ(at("AT+CPBR=42"), ok("+CPBR: 42,\"456\",129,\"Novy\""));
  EXPECT_EQ(at("AT+CPBS=\"ME\";+CPBS?"), ok("+CPBS: \"ME\",3,500"));
  EXPECT_EQ(at("AT+CPBR=3"), ok("+CPBR: 3,\"+420701000003\",145,\"Telefon ?. 003\""));
}

TEST_F(PhoneBookSession, TheFileIsCreatedWrittenOnEveryChangeAndReadAgain) {
  // Only the path is set, without useContacts, which would create the file that has to be missing
  // here.
  contactsPath = root.path() + "/contacts.txt";
  options.contactsFile = contactsPath.toStdString();
  startQuietPhone();
  EXPECT_TRUE(QFile::exists(contactsPath));  // a missing file is created, with empty books
  EXPECT_EQ(at("AT+CPBS?"), ok("+CPBS: \"SM\",0,250"));
  EXPECT_EQ(at("AT+CSCS=\"UCS2\""), ok());
  EXPECT_EQ(at("AT+CPBW=250,\"+420605987654\",145,\"" + kStepanHex + "\""), ok());
  EXPECT_EQ(at("AT+CPBW=3,\"*101#\",129,\"0041005C00090042\""), ok());  // "A\<tab>B"
  EXPECT_EQ(at("AT+CPBS=\"ME\";+CPBW=,\"5551234\",129,\"\""), ok());
  // The text before the first SM line is the header and is skipped. Entries follow by book and
  // then by index, so 3 precedes 250 though it was written later. Backslash and tab are escaped,
  // as a bare tab would split the name into two fields.
  EXPECT_EQ(contactsFile().toStdString().substr(contactsFile().indexOf("\nSM") + 1),
            "SM\t3\t*101#\tA\\\\\\tB\nSM\t250\t+420605987654\tŠtěpán Růžička\nME\t1\t5551234\t\n");
  // ME is still the chosen book, so this deletes its only entry and not one in the SIM.
  EXPECT_EQ(at("AT+CPBW=1"), ok());
  EXPECT_FALSE(contactsFile().contains("ME\t"));
  // The first phone is gone before the next one starts, so what is read below can only come from
  // the file.
  phone.reset();

  startQuietPhone();
  EXPECT_EQ(at("AT+CSCS=\"UCS2\""), ok());
  // The file has no column for the type, yet 129 and 145 return: the type follows from the leading
  // "+" of the number.
  EXPECT_EQ(at("AT+CPBR=1,250"),
            "\r\n+CPBR: 3,\"*101#\",129,\"0041005C00090042\"\r\n"
            "\r\n+CPBR: 250,\"+420605987654\",145,\"" +
                kStepanHex + "\"\r\n" + ok());
  EXPECT_EQ(at("AT+CPBS=\"ME\";+CPBS?"), ok("+CPBS: \"ME\",0,500"));
}

TEST_F(PhoneBookSession, AFileThePhoneCannotUseStopsItNamingTheLine) {
  const std::pair<QByteArray, const char*> cases[] = {
      {"SM\t1\t+420603123456\n", "line 1"},          // no name field
      {"# note\nFD\t1\t123\tA\n", "line 2"},         // no such book
      {"SM\t251\t123\tA\n", "line 1"},               // outside the SIM
      {"ME\t5\t123\tA\nME\t5\t124\tB\n", "line 2"},  // taken twice
      {"SM\t1\t12-3\tA\n", "line 1"},                // not a number
      {"SM\t1\t123\tFifteen chars!!\n", "line 1"},   // too long for the SIM
      {"ME\t1\t123\tA\\x\n", "line 1"},              // an unknown escape
  };
  for (const auto& [text, where] : cases) {
    useContacts(text);
    // The emulator is built directly so that the test can catch what start() throws. Each round
    // rewrites the same file, and a file accepted by mistake reaches ADD_FAILURE.
    Emulator emulator(options);
    try {
      emulator.start();
      ADD_FAILURE() << text.toStdString();
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(where), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("contacts.txt"), std::string::npos) << e.what();
    }
  }
}

TEST(PhoneBooks, DemoNamesTheDemoSendersInMoreThanOneForm) {
  PhoneBooks books = PhoneBooks::demo();
  // The keys keep the written form, so "+420603123456" and "420603123456" are two entries for one
  // person.
  std::map<std::string, QString> names;  // number as stored: the name
  for (PhoneBook* b : {&books.sim(), &books.phone()}) {
    for (const auto& [index, c] : b->entries()) {
      EXPECT_TRUE(PhoneBook::validNumber(c.number)) << c.number;
      // Each book is checked against its own limit, since a name that suits the phone may be too
      // long for the SIM.
      EXPECT_LE(c.name.size(), b->nameLength()) << c.name.toStdString();
      names[c.number] = c.name;
    }
  }
  EXPECT_GE(books.sim().entries().size(), 6u);
  EXPECT_GE(books.phone().entries().size(), 10u);
  // The sender of most demo messages, in the SIM with "+" and in the phone without it.
  EXPECT_EQ(names["+420603123456"], QStringLiteral("Jiří Dvořák"));
  EXPECT_EQ(names["420603123456"], QStringLiteral("Jiří Dvořák"));
  EXPECT_EQ(names["777555666"], QStringLiteral("Petra Černá"));  // national, no "+"
  // A set counts a sender once, however many messages came from it.
  std::set<std::string> senders;
  for (const StoredMessage& m : MessageStore::demo().view()) senders.insert(m.number);
  int named = 0;
  // The match is on the exact string, so a sender counts as named only if some book stores the
  // number in the same form.
  for (const std::string& sender : senders) named += names.count(sender) ? 1 : 0;
  EXPECT_GE(named, 3) << "demo senders with a name";
}

}  // namespace
