// Reads a vCard file of 10 000 cards, as a phone's and an address book's backups mix them: half
// of version 2.1 with Czech names in quoted-printable (UTF-8 and Windows-1250), half of 3.0 with
// groups, folded lines and two numbers. Reports the best of five reads; the goal: 50 ms.
// Then the files a hostile source makes, each read in a process of its own: a million small
// cards, one name of 60 MB on one line and folded, and a million cards in UTF-16, all near the
// 64 MiB an import reads. Each reports the peak memory the file and its read took, as a multiple
// of the file's size; the goal: 3.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "core/vcard.h"

namespace {

constexpr double kGoalMs = 50;
constexpr double kMostMemoryPerFileOctet = 3;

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

// The peak resident memory of this process so far, in bytes.
qint64 peakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return qint64(usage.ru_maxrss) * 1024;
}

QByteArray smallCards(int cards) {
  QByteArray file;
  file.reserve(qsizetype(cards) * 60);
  for (int i = 0; i < cards; ++i)
    file += "BEGIN:VCARD\r\nFN:Karel " + QByteArray::number(100000 + i % 900000) + "\r\nTEL:+420603" +
            QByteArray::number(100000 + i % 900000) + "\r\nEND:VCARD\r\n";
  return file;
}

QByteArray oneLongName(qsizetype octets, bool folded) {
  QByteArray file;
  file.reserve(octets + octets / 74 * 3 + 64);
  file += "BEGIN:VCARD\r\nFN:";
  for (qsizetype at = 0; at < octets; at += 74) {
    if (folded && at > 0) file += "\r\n ";
    file += QByteArray(int(std::min<qsizetype>(74, octets - at)), 'A');
  }
  file += "\r\nTEL:1\r\nEND:VCARD\r\n";
  return file;
}

QByteArray utf16Cards(int cards) {
  const QByteArray utf8 = smallCards(cards);
  QByteArray file = "\xFF\xFE";
  file.reserve(utf8.size() * 2 + 2);
  for (const char c : utf8) file += QByteArray(1, c) + '\0';  // the cards are ASCII
  return file;
}

// Makes the file and reads it in a child process; false when the memory passed its goal.
bool measureMemory(const char* what, const std::function<QByteArray()>& make) {
  std::fflush(stdout);
  const pid_t child = fork();
  if (child == 0) {
    const qint64 before = peakMemory();
    const QByteArray file = make();
    QElapsedTimer clock;
    clock.start();
    const VCardRead read = readVCards(file);
    const double ms = clock.nsecsElapsed() / 1e6;
    const double perOctet = double(peakMemory() - before) / double(file.size());
    std::printf("vcard memory %s: bytes=%lld cards=%lld beyond=%d problem=%d ms=%.0f peak=%.2fx goal=%.0fx %s\n", what,
                static_cast<long long>(file.size()), static_cast<long long>(read.cards.size()), read.cardsBeyondLimit,
                int(read.problem), ms, perOctet, kMostMemoryPerFileOctet,
                perOctet <= kMostMemoryPerFileOctet ? "OK" : "OVER");
    std::fflush(stdout);
    _exit(perOctet <= kMostMemoryPerFileOctet ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool measureHostileFiles() {
  bool within = true;
  within &= measureMemory("a million cards", [] { return smallCards(1000000); });
  within &= measureMemory("one name of 60 MB", [] { return oneLongName(60ll * 1000 * 1000, false); });
  within &= measureMemory("one name of 60 MB folded", [] { return oneLongName(60ll * 1000 * 1000, true); });
  within &= measureMemory("550 000 cards in UTF-16", [] { return utf16Cards(550000); });
  return within;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::string_view(argv[1]) == "memory") return measureHostileFiles() ? 0 : 1;
  const int cards = argc > 1 ? std::atoi(argv[1]) : 10000;
  const QByteArray file = makeFile(cards);
  double best = 1e9;
  VCardRead read;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer clock;
    clock.start();
    read = readVCards(file);
    best = std::min(best, clock.nsecsElapsed() / 1e6);
  }
  const bool whole = read.cards.size() == cards && read.numbersLeftOut == cards &&
                     (cards == 0 || read.cards[0].name == QStringLiteral("Přemysl Žluťoučký 0"));
  if (!whole) {
    std::printf("vcard: the file did not read as %d cards\n", cards);
    return 1;
  }
  std::printf("vcard cards=%d bytes=%lld best_ms=%.1f goal_ms=%.0f %s\n", cards, static_cast<long long>(file.size()),
              best, kGoalMs, best <= kGoalMs ? "OK" : "OVER");
  return 0;
}
