// The phone books over AT commands: the command lines, the readers of their answers, and the
// checks an entry passes before it is written. Pure: no line, no window.
#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "core/contact.h"

namespace phonebook {

// The character set the names travel in: hex of UTF-16 code units, or the GSM alphabet's
// characters as Latin-1 bytes.
enum class Charset { Gsm, Ucs2 };

// --- command lines (without their carriage return) ------------------------------
QByteArray selectCharset(Charset charset);    // AT+CSCS="UCS2"
QByteArray selectBook(const QString& book);   // AT+CPBS="SM"
QByteArray readEntries(int first, int last);  // AT+CPBR=1,50
// index 0: the lowest free index, which the phone chooses.
QByteArray writeEntry(int index, const QString& number, const QString& name, Charset charset);
QByteArray deleteEntry(int index);  // AT+CPBW=7
// 145 for an international number (one with "+"), 129 otherwise.
int numberType(const QString& number);

QString encodeName(const QString& name, Charset charset);
// Empty when the text is not a name in that set (UCS2 hex of the wrong length or with a letter
// that is no hex digit).
std::optional<QString> decodeName(const QString& text, Charset charset);

// --- answers: the information lines of a whole answer (readAtReply's `info`) -----
// The sets or books offered: +CSCS: ("GSM","IRA","UCS2"), +CPBS: ("SM","ME").
QStringList offeredChoices(const QStringList& info, const QString& prefix);

// The most indexes a book is read over: a phone may claim more (1-2147483647), but no book
// holds that many, and reading them all would take days.
inline constexpr int kMostBookIndexes = 65535;
// Indexes read by one AT+CPBR: no answer grows without bound, and each fits the watchdog.
inline constexpr int kIndexesPerRead = 50;

// A book's indexes and the longest number and name it holds: +CPBR: (1-250),20,14. A length
// the phone leaves out is 0: not known, and not checked. Of a range longer than a book can
// hold only the first kMostBookIndexes are taken; `claimedLast` keeps what the phone said.
struct BookRange {
  int first = 0;
  int last = 0;
  int numberLength = 0;  // digits
  int nameLength = 0;    // characters
  qint64 claimedLast = 0;
  bool cut() const { return claimedLast > last; }
};
// Empty for a range that is no range, or whose first index is beyond what an index can be.
std::optional<BookRange> parseRange(const QStringList& info);

// The used and the total entries of the book chosen: +CPBS: "SM",8,250.
struct BookStatus {
  int used = 0;
  int total = 0;
};
std::optional<BookStatus> parseBookStatus(const QStringList& info);

// Which stretch of a book to read next: kIndexesPerRead indexes at a time from its first, to
// its last; with the used count the phone gave, no further than the first stretch that comes
// back empty once that many entries have been read. The indexes are counted without overflow
// up to the largest an index can be.
class BookReading {
 public:
  BookReading(const BookRange& range, std::optional<int> used);
  struct Stretch {
    int first = 0;
    int last = 0;
  };
  // The stretch to read next; none once the reading is done.
  std::optional<Stretch> next() const;
  // The stretch next() gave has been read, with this many entries.
  void read(int entries);
  int entriesRead() const { return entries_; }
  // The last index read; 0 before the first stretch.
  int lastRead() const { return lastRead_; }
  bool done() const;
  // The book's state is known up to its last index: every entry the phone holds has been read.
  bool complete() const { return done() && !stoppedAtLimit(); }
  // The reading came to the most indexes a book is read over, short of the range the phone
  // claims, without the phone's used count to say the rest is empty.
  bool stoppedAtLimit() const;

 private:
  bool usedCountRead() const;

  BookRange range_;
  std::optional<int> used_;
  qint64 nextFirst_;
  int lastRead_ = 0;
  int entries_ = 0;
  bool lastStretchEmpty_ = false;
};

// The entries of a +CPBR answer, in the book given; a line that does not read as an entry is
// kept as it came, for the message.
struct EntriesRead {
  QList<Contact> entries;
  QStringList malformed;
};
EntriesRead parseEntries(const QStringList& info, const QString& book, Charset charset);

// The phone's own number from +CNUM: "<name>","+420602000111",145; empty when it gave none.
QString parseOwnNumber(const QStringList& info);

// --- checks before a write ---------------------------------------------------------
struct EntryCheck {
  enum class Problem { None, NoNumber, NumberNotDialable, NumberTooLong, NameTooLong, NameCharacters };
  Problem problem = Problem::None;
  int limit = 0;       // NumberTooLong, NameTooLong: the book's longest
  QString characters;  // NameCharacters: those the set cannot hold, each once
  bool ok() const { return problem == Problem::None; }
};
// The number is taken as dialableNumber gives it (the separators people write dropped). In GSM a name holds only
// characters of the GSM alphabet that Latin-1 has, and no '"', which would end the name on the command line.
EntryCheck checkEntry(const QString& name, const QString& number, const BookRange& range, Charset charset);

// --- refusals ----------------------------------------------------------------------
enum class Refusal { None, BookFull, InvalidIndex, NameTooLong, InvalidCharacters, NumberTooLong, Other };
// A final result code read: OK is None; +CME ERROR: 20/21/24/25/26 are named; any other error Other.
Refusal refusalOf(const QString& result);

}  // namespace phonebook
