// Reads a vCard file of 10 000 cards, as a phone's and an address book's backups mix them: half
// of version 2.1 with Czech names in quoted-printable (UTF-8 and Windows-1250), half of 3.0 with
// groups, folded lines and two numbers. Reports the best of five reads; the goal: 50 ms.
#include <QByteArray>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <cstdio>
#include <cstdlib>

#include "core/vcard.h"

namespace {

constexpr double kGoalMs = 50;

// Escapes only '=' and bytes from 0x80 up: 0xF8 becomes "=F8" and '=' becomes "=3D". Spaces and
// other ASCII pass unchanged, and no line breaks are put in.
QByteArray quotedPrintable(const QByteArray& bytes) {
  QByteArray out;
  for (const char c : bytes) {
    const auto octet = static_cast<unsigned char>(c);
    out += octet >= 0x80 || c == '=' ? "=" + QByteArray::number(octet, 16).toUpper().rightJustified(2, '0')
                                     : QByteArray(1, c);
  }
  return out;
}

QByteArray card21(int i) {
  const QString name = QStringLiteral("Přemysl Žluťoučký %1").arg(i);
  // makeFile passes only even numbers here, so cards 0, 4, 8 are Windows-1250 and 2, 6, 10 are
  // UTF-8.
  const bool windows = i % 4 == 0;
  QStringEncoder encoder(windows ? "windows-1250" : "UTF-8");
  const QByteArray charset = windows ? "WINDOWS-1250" : "UTF-8";
  const QByteArray encoded = quotedPrintable(encoder.encode(name));
  // The '=' before the line break in FN is a soft break, which a reader must drop to join the
  // halves. In card 100 it falls inside the number: "10", then "0".
  return "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=" + charset + ";ENCODING=QUOTED-PRINTABLE:" +
         quotedPrintable(encoder.encode(QStringLiteral("Žluťoučký %1;Přemysl;;;").arg(i))) +
         "\r\nFN;CHARSET=" + charset + ";ENCODING=QUOTED-PRINTABLE:" + encoded.left(30) + "=\r\n" + encoded.mid(30) +
         "\r\nTEL;HOME;VOICE:+420 222 " + QByteArray::number(100000 + i) + "\r\nTEL;CELL;PREF:+420 603 " +
         QByteArray::number(100000 + i) + "\r\nEND:VCARD\r\n";
}

// The escaped commas in FN belong to the name, and the fold splits a word: "Sv" and "itavy" join
// once the break and one space go.
QByteArray card30(int i) {
  const QByteArray number = QByteArray::number(100000 + i);
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Address Book//EN\r\nN:Novák;Karel " + QByteArray::number(i) +
         ";;;\r\nFN:Karel " + QByteArray::number(i) +
         " Novák z Dolní Lhoty u Ústí nad Orlicí\\, Vysoké Mýto\\, okres Sv\r\n itavy\r\nORG:Stavby s.r.o.;\r\n"
         "item1.TEL;type=HOME;type=VOICE:+420 222 " +
         number + "\r\nitem2.TEL;type=CELL;type=VOICE;type=pref:+420 605 " + number +
         "\r\nitem2.X-ABLabel:mobil\r\nEMAIL;type=INTERNET:karel." + number + "@example.org\r\nEND:VCARD\r\n";
}

QByteArray makeFile(int cards) {
  QByteArray file;
  for (int i = 0; i < cards; ++i) file += i % 2 == 0 ? card21(i) : card30(i);
  return file;
}

}  // namespace

int main(int argc, char** argv) {
  // Text that is no number gives 0, hence an empty file.
  const int cards = argc > 1 ? std::atoi(argv[1]) : 10000;
  const QByteArray file = makeFile(cards);
  // Higher than a real run in milliseconds, so the first run replaces it.
  double best = 1e9;
  VCardRead read;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    read = readVCards(file);
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  // Checks the last run only. Each card holds two numbers, so one left out per card is expected.
  // The size is compared first, which keeps cards[0] in range.
  const bool whole = read.cards.size() == cards && read.numbersLeftOut == cards &&
                     (cards == 0 || read.cards[0].name == QStringLiteral("Přemysl Žluťoučký 0"));
  if (!whole) {
    std::printf("vcard: the file did not read as %d cards\n", cards);
    return 1;
  }
  std::printf("vcard cards=%d bytes=%lld best_ms=%.1f goal_ms=%.0f %s\n", cards, static_cast<long long>(file.size()),
              best, kGoalMs, best <= kGoalMs ? "OK" : "OVER");
  // Missing the goal prints OVER but still exits with 0; only a wrong read gives 1.
  return 0;
}
