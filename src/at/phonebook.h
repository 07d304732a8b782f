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

// A book's indexes and the longest number and name it holds: +CPBR: (1-250),20,14. A length
// the phone leaves out is 0: not known, and not checked.
struct BookRange {
  int first = 0;
  int last = 0;
  int numberLength = 0;  // digits
  int nameLength = 0;    // characters
};
std::optional<BookRange> parseRange(const QStringList& info);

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
