// vCard files: the 3.0 writer (read back by our reader and by an outside one), and the reader
// of the cards phones and address books write.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>

#include "core/vcard.h"
#include "support/printers.h"

namespace {

// Each card as "name|number", the way the expectations below are written.
QStringList shown(const QList<Contact>& cards) {
  QStringList out;
  for (const Contact& card : cards) out.append(card.name + u'|' + card.number);
  return out;
}

QByteArray fixture(const char* name) {
  // The folder macro is a string literal, joined to the next one while compiling.
  QFile file(QStringLiteral(KORVEN_FIXTURES_DIR "/vcard/") + QLatin1String(name));
  // EXPECT is used because ASSERT returns without a value and cannot stand in a function that
  // returns one. If the file is missing, the test fails here and goes on with empty bytes.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
  return file.readAll();
}

// The reverse of shown(): the text before the first bar is the name, everything after it the
// number. The book is set to SM here although a card has no place for it, so what comes back from
// the reader differs in that field.
QList<Contact> contacts(const QStringList& namesAndNumbers) {
  QList<Contact> out;
  for (const QString& entry : namesAndNumbers) {
    Contact contact;
    contact.book = QStringLiteral("SM");
    contact.name = entry.section(u'|', 0, 0);
    contact.number = entry.section(u'|', 1);
    out.append(contact);
  }
  return out;
}

}  // namespace

TEST(VCardWriter, WritesOneCardOfVersion30PerContact) {
  const QByteArray written = writeVCards(contacts({"Jan Novák|+420603123456", "Anna|603111222"}));
  // Text is written in UTF-8, so á is the two octets C3 A1. The last word of a name becomes the
  // family name in N and the rest the given name; a single word such as "Anna" goes into the
  // family field.
  EXPECT_EQ(
      written,
      QByteArray("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Jan Nov\xC3\xA1k\r\nN:Nov\xC3\xA1k;Jan;;;\r\n"
                 "TEL;TYPE=CELL:+420603123456\r\nEND:VCARD\r\n"
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Anna\r\nN:Anna;;;;\r\nTEL;TYPE=CELL:603111222\r\nEND:VCARD\r\n"));
  // No contacts give no bytes at all, not an empty card.
  EXPECT_TRUE(writeVCards({}).isEmpty());
}

TEST(VCardWriter, EscapesWhat30ReservesAndReadsBackTheSame) {
  struct Case {
    const char* name;
    const char* fn;
    const char* n;
  };
  // N is split at the last space whatever the words mean, so "Servis; linka 2" has the family name
  // "2". A semicolon that belongs to the name is escaped, those between the fields of N are not.
  // An empty name still writes both lines, with the fields of N left empty.
  const Case cases[] = {
      {"Jan Amos Komenský", "FN:Jan Amos Komenský", "N:Komenský;Jan Amos;;;"},
      {"Novák, Jan", "FN:Novák\\, Jan", "N:Jan;Novák\\,;;;"},
      {"Servis; linka 2", "FN:Servis\\; linka 2", "N:2;Servis\\; linka;;;"},
      {"C:\\Kancelář", "FN:C:\\\\Kancelář", "N:C:\\\\Kancelář;;;;"},
      {"", "FN:", "N:;;;;"},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    const QByteArray written = writeVCards(contacts({name + QStringLiteral("|+420603000111")}));
    // Splitting at LF leaves the CR on each piece, which is why the expected lines get one added.
    const QList<QByteArray> lines = written.split('\n');
    // Guards the indexes below: BEGIN and VERSION are 0 and 1, FN is 2 and N is 3.
    ASSERT_GE(lines.size(), 5) << c.name;
    EXPECT_EQ(lines[2], QByteArray(c.fn) + '\r') << c.name;
    EXPECT_EQ(lines[3], QByteArray(c.n) + '\r') << c.name;
    const VCardRead read = readVCards(written);
    // The name comes back whole and in its own word order, however N was split.
    EXPECT_EQ(shown(read.cards), QStringList{name + QStringLiteral("|+420603000111")}) << c.name;
  }
  // A number's pauses are escaped as in any text.
  const QByteArray pauses = writeVCards(contacts({"Ústředna|+42022233,,44;1"}));
  // The commas and the semicolon in the number each get a backslash, and the next check shows that
  // reading takes them off again.
  EXPECT_TRUE(pauses.contains("\r\nTEL;TYPE=CELL:+42022233\\,\\,44\\;1\r\n")) << pauses.constData();
  EXPECT_EQ(shown(readVCards(pauses).cards), QStringList{"Ústředna|+42022233,,44;1"});
  // A line break in a name is one "\n", however it was stored.
  const QByteArray twoLines = writeVCards(contacts({"Horní\r\nDolní|1"}));
  EXPECT_TRUE(twoLines.contains("FN:Horní\\nDolní\r\n")) << twoLines.constData();
}

TEST(VCardWriter, FoldsAt75OctetsAndNeverInsideACharacter) {
  // One, two, three and four octets a character, at every phase against the fold.
  const QString pieces[] = {QStringLiteral("a"), QStringLiteral("ř"), QStringLiteral("€"), QStringLiteral("😀")};
  for (const QString& piece : pieces) {
    // The shortest case already needs a fold: "FN:", "X " and 71 letters make 76 octets. The step
    // of 7 moves the end of the name against the fold from one round to the next.
    for (int length = 71; length <= 200; length += 7) {  // each too long for one line
      const QString name = QStringLiteral("X ") + piece.repeated(length);
      const QByteArray written = writeVCards(contacts({name + QStringLiteral("|+420603000111")}));
      QList<QByteArray> lines = written.split('\n');
      // The file ends in a line break, so the split leaves an empty piece at the end. It has to be
      // taken off, or it would fail the CR check in the loop.
      ASSERT_TRUE(lines.takeLast().isEmpty()) << "the last line ends too";
      for (const QByteArray& line : lines) {
        ASSERT_TRUE(line.endsWith('\r')) << "every line ends in CRLF";
        // The CR is not counted in the 75 octets, but the space that opens a continued line is.
        EXPECT_LE(line.size() - 1, 75) << line.constData();
        // Each line is tested by itself: a character cut by a fold would leave an incomplete
        // sequence on both sides of it, even though the joined text would be valid again.
        EXPECT_TRUE(line.isValidUtf8()) << "a fold cut a character: " << line.toHex().constData();
      }
      EXPECT_TRUE(lines[3].startsWith(' ')) << "the FN line goes on: " << length;
      EXPECT_EQ(shown(readVCards(written).cards), QStringList{name + QStringLiteral("|+420603000111")});
    }
  }
}

namespace {

// A python 3 with the outside vCard reader, or empty.
QString pythonWithVCardReader() {
  // The system's own interpreter is tried first, then whichever one the search path gives.
  for (const QString& python : {QStringLiteral("/usr/bin/python3"), QStringLiteral("python3")}) {
    QProcess probe;
    // Importing the module and nothing else makes the exit code the answer: 0 only if the library
    // can be loaded.
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import vobject")});
    // A program that did not start or did not end within 20 seconds fails the first condition. The
    // exit code has a meaning only after a normal exit, so a crash is ruled out before it is read.
    if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
      return python;
  }
  return {};
}

// Each card's FN and TEL values, as the outside reader reads the file.
const char* const kReadCards =
    "import json, sys, vobject\n"
    "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
    "    cards = list(vobject.readComponents(f.read()))\n"
    "print(json.dumps([{'fn': c.fn.value, 'tel': [t.value for t in c.tel_list],\n"
    "                   'type': [t.params.get('TYPE') for t in c.tel_list]} for c in cards]))\n";

}  // namespace

TEST(VCardWriter, AnOutsideReaderReadsBackEveryNameAndNumber) {
  const QString python = pythonWithVCardReader();
  // A machine without the library skips the test instead of failing it.
  if (python.isEmpty()) GTEST_SKIP() << "python3 with vobject (Debian: python3-vobject, in scripts/install-deps.sh)";
  // The entries cover escaped characters, names long enough to be folded in two-, three- and
  // four-octet text, a single-word name, a service code and a number with pauses. Reading them
  // with another program catches a mistake that our writer and reader would share.
  const QStringList entries = {
      "Přemysl Žluťoučký|+420603123456",
      "Novák, Jan; ml.|603111222",
      "C:\\Kancelář|*101#",
      "Božena Křížová z Dolní Lhoty u Ústí nad Orlicí, Vysoké Mýto, okres Svitavy, kraj Pardubický|+420499000222",
      "€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€€ 😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀😀|0049301234567",
      "Jediné|112",
      "Ústředna|+42022233,,44"};
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("kontakty.vcf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(writeVCards(contacts(entries)));
  // Must come before the other program starts, as closing writes out what is still buffered.
  file.close();

  QProcess reader;
  // With "-c" the first argument after the script is sys.argv[1], so the path arrives there.
  reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(kReadCards), path});
  ASSERT_TRUE(reader.waitForFinished(30000));
  // If the script fails, the message shows its own error output.
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonArray cards = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  // Has to hold before the loop, which uses one index for both lists.
  ASSERT_EQ(cards.size(), entries.size());
  for (qsizetype i = 0; i < entries.size(); ++i) {
    const QJsonObject card = cards[i].toObject();
    EXPECT_EQ(card[QStringLiteral("fn")].toString(), entries[i].section(u'|', 0, 0));
    // The whole array is compared, so a second TEL in the card would fail as well.
    EXPECT_EQ(card[QStringLiteral("tel")].toArray(), QJsonArray{entries[i].section(u'|', 1)});
    // The reader gives a parameter as a list of values, and there is one such list for each TEL:
    // hence an array inside an array.
    EXPECT_EQ(card[QStringLiteral("type")].toArray(), QJsonArray{QJsonArray{QStringLiteral("CELL")}});
  }
}

// The N and NOTE lines a name gives: titles before the name and after its comma go into N's
// prefix and suffix, a description after a dash into a NOTE; FN stays the whole name.
TEST(VCardWriter, TitlesGoIntoTheNamesPrefixAndSuffixAndADescriptionIntoANote) {
  struct Case {
    const char* name;
    const char* n;
    const char* note;  // empty: no NOTE line
  };
  const Case cases[] = {
      {"Ing. Vladimíra Čermáková, CSc.", "N:Čermáková;Vladimíra;;Ing.;CSc.", ""},
      {"Dr. Veselý – zubař", "N:Veselý;;;Dr.;", "NOTE:zubař"},
      {"Petr Novák - práce", "N:Novák;Petr;;;", "NOTE:práce"},
      {"prof. MUDr. Jan Novák, DrSc., MBA", "N:Novák;Jan;;prof.,MUDr.;DrSc.,MBA", ""},
      {"Mgr. Bc. Eva Malá Ph.D.", "N:Malá;Eva;;Mgr.,Bc.;Ph.D.", ""},
      {"JUDr. PhDr. RNDr. doc. Karel Veliký", "N:Veliký;Karel;;JUDr.,PhDr.,RNDr.,doc.;", ""},
      {"Jana Nováková-Svobodová", "N:Nováková-Svobodová;Jana;;;", ""},
      {"Dr.", "N:Dr.;;;;", ""},
      {"Novák, Jan", "N:Jan;Novák\\,;;;", ""},
      {"ing. Jan Dvořák, Ph.D. – Kancelář, Brno", "N:Dvořák;Jan;;ing.;Ph.D.", "NOTE:Kancelář\\, Brno"},
  };
  for (const Case& c : cases) {
    const QString name = QString::fromUtf8(c.name);
    const QByteArray written = writeVCards(contacts({name + QStringLiteral("|+420603000111")}));
    QList<QByteArray> lines = written.split('\n');
    for (QByteArray& line : lines) line.chop(1);
    EXPECT_EQ(lines[2], "FN:" + name.toUtf8().replace(",", "\\,")) << c.name;
    EXPECT_EQ(lines[3], QByteArray(c.n)) << c.name;
    const qsizetype notes =
        std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("NOTE:"); });
    EXPECT_EQ(notes, *c.note ? 1 : 0) << c.name;
    if (*c.note) {
      EXPECT_TRUE(lines.contains(QByteArray(c.note))) << c.name << ": " << written.constData();
    }
    EXPECT_EQ(shown(readVCards(written).cards), QStringList{name + QStringLiteral("|+420603000111")}) << c.name;
  }
}

// The same person in both books, the number written either way, is one card; the same name
// with another number adds that number to the card.
TEST(VCardWriter, TheSameNameInBothBooksIsOneCardWithEachNumberOnce) {
  QList<Contact> books = contacts({"Jiří Dvořák|420603123456", "Petra Černá|777555666", "Obchod|5551234"});
  for (const Contact& phone : contacts(
           {"Jiří Dvořák|+420603123456", "Petra Černá|+420 777 555 666", "Petra Černá|602000111", "Hasiči|5551234"})) {
    Contact own = phone;
    own.book = QStringLiteral("ME");
    books.append(own);
  }
  const QByteArray written = writeVCardsByPerson(books, QStringLiteral("420"));
  EXPECT_EQ(written.count("BEGIN:VCARD"), 4) << written.constData();
  const QByteArray jiri = "FN:Jiří Dvořák\r\nN:Dvořák;Jiří;;;\r\nTEL;TYPE=CELL:+420603123456\r\nEND:VCARD";
  EXPECT_TRUE(written.contains(jiri)) << written.constData();
  const QByteArray petra =
      "FN:Petra Černá\r\nN:Černá;Petra;;;\r\nTEL;TYPE=CELL:+420 777 555 666\r\n"
      "TEL;TYPE=CELL:602000111\r\nEND:VCARD";
  EXPECT_TRUE(written.contains(petra)) << written.constData();
  EXPECT_TRUE(written.contains("FN:Obchod\r\nN:Obchod;;;;\r\nTEL;TYPE=CELL:5551234\r\n"));
  EXPECT_TRUE(written.contains("FN:Hasiči\r\nN:Hasiči;;;;\r\nTEL;TYPE=CELL:5551234\r\n"));
  // Without the country code the national form is another number.
  EXPECT_EQ(
      writeVCardsByPerson(contacts({"Jiří Dvořák|603123456", "Jiří Dvořák|+420603123456"}), QString()).count("TEL;"),
      2);
  // A backup keeps each entry as a card of its own.
  EXPECT_EQ(writeVCards(books).count("BEGIN:VCARD"), 7);
}

TEST(VCardWriter, AnOutsideReaderReadsTheNamesPartsTheirNoteAndBothNumbers) {
  const QString python = pythonWithVCardReader();
  if (python.isEmpty()) GTEST_SKIP() << "python3 with vobject (Debian: python3-vobject, in scripts/install-deps.sh)";
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("kontakty.vcf"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(writeVCardsByPerson(contacts({"prof. Ing. Vladimíra Čermáková, CSc., MBA|+420603555000",
                                           "Dr. Veselý – zubař|1", "Dr. Veselý – zubař|+420541777888"}),
                                 QStringLiteral("420")));
  file.close();
  const char* const script =
      "import json, sys, vobject\n"
      "def one(v): return ' '.join(v) if isinstance(v, list) else v\n"
      "with open(sys.argv[1], encoding='utf-8', newline='') as f:\n"
      "    cards = list(vobject.readComponents(f.read()))\n"
      "print(json.dumps([[c.fn.value, one(c.n.value.prefix), one(c.n.value.given), one(c.n.value.family),\n"
      "                   one(c.n.value.suffix), c.note.value if hasattr(c, 'note') else '',\n"
      "                   ' '.join(t.value for t in c.tel_list)] for c in cards]))\n";
  QProcess reader;
  reader.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
  ASSERT_TRUE(reader.waitForFinished(30000));
  ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
  const QJsonArray cards = QJsonDocument::fromJson(reader.readAllStandardOutput()).array();
  const QJsonArray expected{QJsonArray{"prof. Ing. Vladimíra Čermáková, CSc., MBA", "prof. Ing.", "Vladimíra",
                                       "Čermáková", "CSc. MBA", "", "+420603555000"},
                            QJsonArray{"Dr. Veselý – zubař", "Dr.", "", "Veselý", "", "zubař", "1 +420541777888"}};
  EXPECT_EQ(cards, expected) << QJsonDocument(cards).toJson().constData();
}

TEST(VCardReader, ReadsAPhonesCardsOfVersion21) {
  // Quoted-printable in UTF-8, ISO-8859-2 and Windows-1250, a soft line break inside a name and
  // one before a note's line that begins "TEL:", N without FN, a card without a number, and a
  // base64 photo whose data lines are indented and end with a blank line.
  const VCardRead read = readVCards(fixture("phone21.vcf"));
  EXPECT_EQ(read.problem, VCardRead::Problem::None);
  EXPECT_EQ(shown(read.cards), (QStringList{"Přemysl Žluťoučký|+420603123456", "Antonín Leopold Dvořák|603111222",
                                            "Jiřina Šťastná-Procházková|+420777888999", "Fotka|604000111"}));
  // A card without a number is counted here and left out of the cards, so four cards remain from
  // this file.
  EXPECT_EQ(read.cardsWithoutNumber, 1);
  EXPECT_EQ(read.numbersLeftOut, 2);  // the home and work numbers beside the mobile one
  EXPECT_EQ(read.cardsCutShort, 0);
  // A card says nothing about a book or an index. Index 0 is also what writeEntry takes for a new
  // entry without a fixed place.
  for (const Contact& card : read.cards) EXPECT_TRUE(card.book.isEmpty() && card.index == 0);
}

TEST(VCardReader, ReadsAnAddressBooksCardsOfVersion30) {
  // Groups, type lists in both forms, escapes, and an FN folded twice (CRLF space, then LF
  // tab), once inside a two-octet character.
  const VCardRead read = readVCards(fixture("book30.vcf"));
  EXPECT_EQ(read.problem, VCardRead::Problem::None);
  EXPECT_EQ(shown(read.cards),
            (QStringList{"Novák, Karel; ml.|+420605000111",
                         "Božena Křížová z Dolní Lhoty u Ústí nad Orlicí, Vysoké Mýto|+420499000222"}));
  // One number is kept for each card; a further one is only counted.
  EXPECT_EQ(read.numbersLeftOut, 1);
  EXPECT_EQ(read.cardsWithoutNumber, 0);
}

TEST(VCardReader, ReadsCardsOfVersion40WithTelUris) {
  const VCardRead read = readVCards(fixture("book40.vcf"));
  // The numbers come back in their plain form, without the "tel:" in front.
  EXPECT_EQ(shown(read.cards), (QStringList{"Marie Černá|+420606000111", "Tomáš Veselý|+420606222333"}));
  EXPECT_EQ(read.numbersLeftOut, 1);
}

TEST(VCardReader, ReadsTheseFiles) {
  // The three counts default to 0, so a row names them only when something is left out or cut
  // short.
  struct Case {
    const char* what;
    QByteArray file;
    QStringList cards;
    int withoutNumber = 0;
    int leftOut = 0;
    int cutShort = 0;
  };
  // FF FE marks little-endian text. utf16() gives the units in the machine's own byte order, so
  // this fits a little-endian machine. Each unit has two bytes, hence size() * 2, and QByteArray
  // copies them before the string goes out of scope.
  const QByteArray utf16 = QByteArray("\xFF\xFE") + [] {
    const QString text = QStringLiteral("BEGIN:VCARD\r\nVERSION:2.1\r\nN:Šimek;Jiří\r\nTEL;CELL:777\r\nEND:VCARD\r\n");
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }();
  // Unfolding takes off exactly one space or tab: after "Ada" the tab goes and the space behind it
  // stays, while "Lovel" and "ace" join into one word. A number marked as cell wins over an
  // earlier one that is not, and the first cell number over a later one; with none marked, the
  // first number is taken. After a soft line break the next line's leading space belongs to the
  // text, so "Jan=" and " Nov=C3=A1k" give "Jan Novák".
  const Case cases[] = {
      {"LF line ends, folded by a tab",
       "BEGIN:VCARD\nVERSION:3.0\nFN:Ada\n\t Lovel\n ace\nTEL:1\nEND:VCARD\n",
       {"Ada Lovelace|1"}},
      {"lone CR line ends", "BEGIN:VCARD\rVERSION:3.0\rFN:Ada\rTEL:1\rEND:VCARD\r", {"Ada|1"}},
      {"a UTF-8 byte order mark",
       "\xEF\xBB\xBF"
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL:1\r\nEND:VCARD",
       {"Ada|1"}},
      {"UTF-16 with its byte order mark", utf16, {"Jiří Šimek|777"}},
      {"small letters and spaces", "begin:vcard\r\nfn :Ada\r\ntel;type=cell: 1 \r\nend:vcard\r\n", {"Ada|1"}},
      {"a quoted cell type after a voice one",
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL;TYPE=voice:1\r\nTEL;TYPE=\"voice,cell\":2\r\nTEL;TYPE=cell:3\r\nEND:VCARD\r\n",
       {"Ada|2"},
       0,
       2},
      {"no number marked: the first",
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL;WORK:1\r\nTEL;HOME:2\r\nEND:VCARD\r\n",
       {"Ada|1"},
       0,
       1},
      {"the same number twice is one",
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL;CELL:+420 1\r\nTEL;PREF:+4201\r\nEND:VCARD\r\n",
       {"Ada|+4201"}},
      {"an empty TEL, or one without digits, is no number",
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL;CELL:\r\nTEL;CELL: - \r\nTEL:unknown\r\nEND:VCARD\r\n",
       {},
       1},
      {"an empty FN: the name from N",
       "BEGIN:VCARD\r\nFN:\r\nN:Lovelace;Ada;;Lady;\r\nTEL:1\r\nEND:VCARD\r\n",
       {"Ada Lovelace|1"}},
      {"no name at all", "BEGIN:VCARD\r\nTEL:1\r\nEND:VCARD\r\n", {"|1"}},
      {"8 bits without a charset: UTF-8 where valid",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:\xC5\xA0\xC3\xADma\r\nTEL:1\r\nEND:VCARD\r\n",
       {"Šíma|1"}},
      {"8 bits without a charset, not UTF-8: ISO-8859-1",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN:M\xFCller\r\nTEL:1\r\nEND:VCARD\r\n",
       {"Müller|1"}},
      {"8 bits in a named charset, not quoted-printable",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=cs;CHARSET=Windows-1250:Nov\xE1k;Jan\r\nTEL:1\r\nEND:VCARD\r\n",
       {"Jan Novák|1"}},
      {"a charset unknown to the converters",
       "BEGIN:VCARD\r\nFN;CHARSET=X-NONE:\xC5\xA0\xC3\xADma\r\nTEL:1\r\nEND:VCARD\r\n",
       {"Šíma|1"}},
      {"a soft line break before a line that begins with a space",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nFN;CHARSET=UTF-8;QUOTED-PRINTABLE:Jan=\r\n Nov=C3=A1k\r\nTEL:1\r\nEND:VCARD\r\n",
       {"Jan Novák|1"}},
      {"quoted-printable broken off at the card's end",
       "BEGIN:VCARD\r\nTEL:1\r\nFN;ENCODING=QUOTED-PRINTABLE:Ada=\r\nEND:VCARD\r\n",
       {"Ada|1"}},
      {"a stray END and lines outside any card",
       "FN:Nobody\r\nTEL:9\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Ada\r\nTEL:1\r\nEND:VCARD\r\nTEL:8\r\n",
       {"Ada|1"}},
      {"a card without its END, then another",
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL:1\r\nBEGIN:VCARD\r\nFN:Bob\r\nTEL:2\r\nEND:VCARD\r\n",
       {"Ada|1", "Bob|2"},
       0,
       0,
       1},
      {"a file cut off inside a card",
       "BEGIN:VCARD\r\nFN:Ada\r\nTEL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:Bob\r\nTEL:2",
       {"Ada|1", "Bob|2"},
       0,
       0,
       1},
      {"only a card without a number", "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada\r\nEND:VCARD\r\n", {}, 1},
  };
  for (const Case& c : cases) {
    const VCardRead read = readVCards(c.file);
    // Holds for the file whose only card has no number as well: it yields no contacts but is still
    // a vCard.
    EXPECT_EQ(read.problem, VCardRead::Problem::None) << c.what;
    EXPECT_EQ(shown(read.cards), c.cards) << c.what;
    // Counts cards, not TEL lines: three unusable ones in a single card give 1.
    EXPECT_EQ(read.cardsWithoutNumber, c.withoutNumber) << c.what;
    // The same number written twice is not counted as left out: "+420 1" and "+4201" are equal
    // once the space is gone.
    EXPECT_EQ(read.numbersLeftOut, c.leftOut) << c.what;
    // A card whose END is missing is counted here and still kept with what was read, whether
    // another BEGIN or the end of the file cuts it short.
    EXPECT_EQ(read.cardsCutShort, c.cutShort) << c.what;
  }
}

TEST(VCardReader, AFileWithoutACardIsNotAVCard) {
  QByteArray junk;
  // The bytes are the same on each run. As the factor is odd, every 256 steps pass through all 256
  // byte values, so NUL and octets above 127 are among them.
  for (int i = 0; i < 4096; ++i) junk.append(char((i * 7919 + 13) % 256));
  // Some of these come close: a calendar has the same kind of BEGIN line, and FN and TEL lines
  // without any BEGIN are ignored. Text with names and numbers is not guessed at.
  const QByteArray files[] = {"",
                              "\r\n\r\n",
                              "Jan Novák;603123456\r\nAnna;603111222\r\n",
                              "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nEND:VCALENDAR\r\n",
                              "FN:Ada\r\nTEL:1\r\n",
                              junk};
  for (const QByteArray& file : files) {
    const VCardRead read = readVCards(file);
    // Only the first 40 bytes are printed, in hex, since the junk is not readable text.
    EXPECT_EQ(read.problem, VCardRead::Problem::NotAVCard) << file.left(40).toHex().constData();
    EXPECT_TRUE(read.cards.isEmpty());
    EXPECT_EQ(read.cardsWithoutNumber, 0);
  }
}

TEST(VCardReader, ReadsVeryLongLinesAndVeryManyNumbersInOnePass) {
  // A photo of 4 MB folded into lines of 75 octets, and one of 4 MB on a single line.
  const QByteArray data = QByteArray(3 * 1024 * 1024, 'A').toBase64();
  QByteArray folded;
  // 74 characters and the leading space make a line of 75 octets, about 56 700 lines in all.
  for (qsizetype at = 0; at < data.size(); at += 74) folded += "\r\n " + data.mid(at, 74);
  // In the first card the number follows the photo, in the second both the name and the number do,
  // so each card shows that reading goes on properly after the long value.
  const QByteArray file = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ada\r\nPHOTO;ENCODING=b;TYPE=JPEG:" + folded +
                          "\r\nTEL:1\r\nEND:VCARD\r\nBEGIN:VCARD\r\nVERSION:3.0\r\nPHOTO;ENCODING=b:" + data +
                          "\r\nFN:Bob\r\nTEL:2\r\nEND:VCARD\r\n";
  // No time limit is checked here or below; work that grows with the square of the length would
  // show as a very slow run.
  EXPECT_EQ(shown(readVCards(file).cards), (QStringList{"Ada|1", "Bob|2"}));

  // 300 000 folded pieces that each end like a soft line break, in a line with no ':' at all:
  // whether it is quoted-printable is asked at every piece, and must not cost the whole line.
  const QByteArray pieces =
      "BEGIN:VCARD\r\nFN:Ada\r\nX-JUNK=" + QByteArray(" A=\r\n").repeated(300000) + "TEL:1\r\nEND:VCARD\r\n";
  // The last piece ends in "=" right before the TEL line. If that were taken for a soft line
  // break, TEL would be joined to the junk and the card would lose its number.
  EXPECT_EQ(shown(readVCards(pieces).cards), QStringList{"Ada|1"});

  // A card of 200 000 numbers: each is counted once, not compared with all those before it.
  QByteArray numbers = "BEGIN:VCARD\r\nFN:Ada\r\n";
  // The numbers are nine digits long and all different, so none of them is dropped as a
  // repetition.
  for (int i = 0; i < 200000; ++i) numbers += "TEL:" + QByteArray::number(100000000 + i) + "\r\n";
  const VCardRead many = readVCards(numbers + "END:VCARD\r\n");
  // No number is marked as cell, so the first one is the card's.
  EXPECT_EQ(shown(many.cards), QStringList{"Ada|100000000"});
  // All but the one kept: 200000 less 1.
  EXPECT_EQ(many.numbersLeftOut, 199999);
}

namespace {

// Limits small enough for a test's files: files of 300 octets, properties of 40.
constexpr VCardLimits kSmall{.mostFileOctets = 300, .mostPropertyOctets = 40, .mostCards = 3};

QByteArray card(const QByteArray& lines) { return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n"; }

struct BoundCase {
  const char* what;
  QByteArray file;
  VCardRead::Problem problem;
  int card;             // PropertyTooLong: the card named
  QStringList read;     // the cards kept otherwise
  int beyondLimit = 0;  // the cards with a number not kept
};

}  // namespace

// A file of a hostile source: a name or a number longer than any book holds, folded or not,
// ends the reading and names its card; a longer property of another kind is passed over.
TEST(VCardReader, ReadsWithinItsLimitsAndSaysWhichItMet) {
  const QByteArray fortyA(40, 'A');
  const BoundCase cases[] = {
      {"a name of the most octets",
       card("FN:" + QByteArray(37, 'A') + "\r\nTEL:1\r\n"),
       VCardRead::Problem::None,
       0,
       {QString(37, u'A') + "|1"}},
      {"a name one octet longer",
       card("TEL:1\r\n") + card("FN:" + fortyA.left(38) + "\r\nTEL:1\r\n"),
       VCardRead::Problem::PropertyTooLong,
       2,
       {}},
      {"a folded name",
       card("FN:" + fortyA.left(20) + "\r\n " + fortyA + "\r\n " + fortyA + "\r\nTEL:1\r\n"),
       VCardRead::Problem::PropertyTooLong,
       1,
       {}},
      {"a quoted-printable name",
       card("FN;ENCODING=QUOTED-PRINTABLE:=41=41=41=41=41=\r\n=41=41=41=41=41=\r\n=41\r\nTEL:1\r\n"),
       VCardRead::Problem::PropertyTooLong,
       1,
       {}},
      {"a long structured name", card("N:" + fortyA + ";;;;\r\nTEL:1\r\n"), VCardRead::Problem::PropertyTooLong, 1, {}},
      {"a long number in a group",
       card("FN:Ada\r\nitem1.TEL;TYPE=CELL:" + QByteArray(30, '1') + "\r\n"),
       VCardRead::Problem::PropertyTooLong,
       1,
       {}},
      {"a long photo is passed over",
       card("FN:Ada\r\nPHOTO;ENCODING=b:" + fortyA + "\r\n " + fortyA + "\r\nTEL:1\r\n"),
       VCardRead::Problem::None,
       0,
       {"Ada|1"}},
      {"a long name outside a card",
       "FN:" + fortyA + "\r\n" + card("FN:Ada\r\nTEL:1\r\n"),
       VCardRead::Problem::None,
       0,
       {"Ada|1"}},
      {"a file longer than the most",
       card("FN:" + QByteArray(300 - 44, ' ') + "\r\nTEL:1\r\n").left(300) + "\r\n",
       VCardRead::Problem::FileTooLarge,
       0,
       {}},
      {"more cards than the most kept",
       card("FN:A\r\nTEL:1\r\n") + card("FN:B\r\n") + card("FN:C\r\nTEL:3\r\n") + card("FN:D\r\nTEL:4\r\n") +
           card("FN:E\r\nTEL:5\r\n"),
       VCardRead::Problem::None,
       0,
       {"A|1", "C|3", "D|4"},
       1},
  };
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.what);
    const VCardRead read = readVCards(c.file, kSmall);
    EXPECT_EQ(read.problem, c.problem);
    EXPECT_EQ(read.cardWithTooLongProperty, c.card);
    EXPECT_EQ(shown(read.cards), c.read);
    EXPECT_EQ(read.cardsBeyondLimit, c.beyondLimit);
  }
  // A file of the most octets is read.
  QByteArray most = card("FN:Ada\r\nTEL:1\r\n");
  most.resize(kSmall.mostFileOctets, '\n');
  ASSERT_EQ(most.size(), kSmall.mostFileOctets);
  EXPECT_EQ(readVCards(most, kSmall).problem, VCardRead::Problem::None);
  // In UTF-16 the limit holds for the text as read.
  QByteArray utf16 = "\xFF\xFE";
  for (const char c : card("FN:" + fortyA + "\r\nTEL:1\r\n")) utf16 += QByteArray(1, c) + '\0';
  EXPECT_EQ(readVCards(utf16, {.mostFileOctets = 1000, .mostPropertyOctets = 40}).problem,
            VCardRead::Problem::PropertyTooLong);
}

// The designed limits themselves, on files near them.
TEST(VCardReader, TakesFilesOf64MiBAndNamesOf64KiBAtTheMost) {
  EXPECT_EQ(kVCardLimits.mostFileOctets, 64 * 1024 * 1024);
  EXPECT_EQ(kVCardLimits.mostPropertyOctets, 64 * 1024);
  const QByteArray name(64 * 1024 - 3, 'A');
  EXPECT_EQ(shown(readVCards(card("FN:" + name + "\r\nTEL:1\r\n")).cards),
            QStringList{QString::fromLatin1(name) + "|1"});
  const VCardRead longer = readVCards(card("FN:" + name + "A\r\nTEL:1\r\n"));
  EXPECT_EQ(longer.problem, VCardRead::Problem::PropertyTooLong);
  EXPECT_EQ(longer.cardWithTooLongProperty, 1);

  QByteArray large = card("FN:Ada\r\nTEL:1\r\n");
  large.resize(kVCardLimits.mostFileOctets + 1, '\n');
  EXPECT_EQ(readVCards(large).problem, VCardRead::Problem::FileTooLarge);
}
