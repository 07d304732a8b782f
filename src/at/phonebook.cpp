// The phone books over AT commands: command lines, answer readers and the checks of an entry.
#include "at/phonebook.h"

#include <QRegularExpression>
#include <algorithm>
#include <limits>

#include "at/gsm_alphabet.h"
#include "core/phonenumber.h"

namespace phonebook {
namespace {

// Builds the AT command lines for the phone books, reads the information lines of the answers and
// checks an entry against the limits of its book. No state is kept between calls, so the Charset
// given to writeEntry and parseEntries has to match the one the phone was last set to with
// selectCharset. The range that parseRange reads is what checkEntry later measures a name and
// number against.
constexpr int kInternationalType = 145;
constexpr int kNationalType = 129;

// Nothing is escaped, so the text must not hold a quote of its own. A character outside Latin-1
// does not survive the conversion.
QByteArray quoted(const QString& text) { return '"' + text.toLatin1() + '"'; }

// The text after "<prefix>: " on the first line that has it.
std::optional<QString> valueOf(const QStringList& info, const QString& prefix) {
  // The colon belongs to the match, so a longer command name with the same beginning is not taken
  // for this one.
  const QString head = prefix + QStringLiteral(":");
  for (const QString& line : info)
    if (line.startsWith(head)) return line.mid(head.size()).trimmed();
  return std::nullopt;
}

// Only "+" is left out, while "*" and "#" count: "+420603123456" has 12.
int digitCount(const QString& number) {
  int digits = 0;
  for (const QChar c : number)
    if (c != u'+') ++digits;
  return digits;
}

bool isDialable(const QString& number) {
  static const QRegularExpression dialable(QStringLiteral("^\\+?[0-9*#]+$"));
  return dialable.match(number).hasMatch();
}

// The characters of a name the set cannot carry, each once.
QString unholdableCharacters(const QString& name, Charset charset) {
  if (charset == Charset::Ucs2) return {};
  QString found;
  for (const char32_t c : name.toUcs4()) {
    const QString character = QString::fromUcs4(&c, 1);
    // Being in the GSM alphabet is not enough, because writeEntry sends the name as Latin-1: a
    // Greek delta is in the alphabet but lies above 0xFF. A quote would end the name's field in
    // the command.
    const bool holds = c <= 0xFF && c != U'"' && gsm::holdsEveryCharacter(character);
    if (!holds && !found.contains(character)) found += character;
  }
  return found;
}

// +CPBR: 7,"+420603123456",145,"name": the name is everything between the quote after the
// type and the line's last quote, so that a quote inside a GSM name does not cut it.
std::optional<Contact> parseEntry(const QString& line, const QString& book, Charset charset) {
  static const QRegularExpression entry(QStringLiteral("^\\+CPBR:\\s*(\\d+),\"([^\"]*)\",(\\d+),\"(.*)\"\\s*$"));
  const QRegularExpressionMatch match = entry.match(line);
  if (!match.hasMatch()) return std::nullopt;
  const std::optional<QString> name = decodeName(match.captured(4), charset);
  // A name that does not decode fails the whole line, which parseEntries then lists as malformed.
  if (!name) return std::nullopt;
  Contact contact;
  contact.book = book;
  contact.index = match.captured(1).toInt();
  contact.number = match.captured(2);
  contact.name = *name;
  return contact;
}

}  // namespace

QByteArray selectCharset(Charset charset) {
  return "AT+CSCS=" + quoted(charset == Charset::Ucs2 ? QStringLiteral("UCS2") : QStringLiteral("GSM"));
}

QByteArray selectBook(const QString& book) { return "AT+CPBS=" + quoted(book); }

QByteArray readEntries(int first, int last) {
  return "AT+CPBR=" + QByteArray::number(first) + ',' + QByteArray::number(last);
}

// An index of 0 or less leaves the place empty, and the phone then picks a free one:
// AT+CPBW=,"+420603123456",145,"name".
QByteArray writeEntry(int index, const QString& number, const QString& name, Charset charset) {
  const QByteArray at = index > 0 ? QByteArray::number(index) : QByteArray();
  return "AT+CPBW=" + at + ',' + quoted(number) + ',' + QByteArray::number(numberType(number)) + ',' + '"' +
         encodeName(name, charset).toLatin1() + '"';
}

// An index with nothing after it makes the same command erase that entry.
QByteArray deleteEntry(int index) { return "AT+CPBW=" + QByteArray::number(index); }

int numberType(const QString& number) { return number.contains(u'+') ? kInternationalType : kNationalType; }

QString encodeName(const QString& name, Charset charset) {
  if (charset == Charset::Gsm) return name;
  QString hex;
  hex.reserve(name.size() * 4);
  // Each UTF-16 unit gives four digits, so "é" becomes 00E9 and a character beyond U+FFFF takes
  // eight. decodeName appends unit by unit, which joins such a pair again.
  for (const QChar unit : name) hex += QStringLiteral("%1").arg(unit.unicode(), 4, 16, QLatin1Char('0')).toUpper();
  return hex;
}

std::optional<QString> decodeName(const QString& text, Charset charset) {
  if (charset == Charset::Gsm) return text;
  // A cut-off unit spoils the whole name. An empty text passes and gives an empty name, which is
  // not a failure.
  if (text.size() % 4 != 0) return std::nullopt;
  QString name;
  name.reserve(text.size() / 4);
  for (qsizetype at = 0; at < text.size(); at += 4) {
    bool ok = false;
    const ushort unit = text.mid(at, 4).toUShort(&ok, 16);
    if (!ok) return std::nullopt;
    name += QChar(unit);
  }
  return name;
}

QStringList offeredChoices(const QStringList& info, const QString& prefix) {
  const std::optional<QString> value = valueOf(info, prefix);
  if (!value) return {};
  QStringList choices;
  static const QRegularExpression quotedChoice(QStringLiteral("\"([^\"]*)\""));
  for (const QRegularExpressionMatch& match : quotedChoice.globalMatch(*value)) choices << match.captured(1);
  return choices;
}

std::optional<BookRange> parseRange(const QStringList& info) {
  const std::optional<QString> value = valueOf(info, QStringLiteral("+CPBR"));
  if (!value) return std::nullopt;
  // Up to 18 digits a number: any of them fits a 64-bit count.
  static const QRegularExpression range(
      QStringLiteral("^\\((\\d{1,18})-(\\d{1,18})\\)(?:,(\\d{0,9})(?:,(\\d{0,9}))?)?"));
  const QRegularExpressionMatch match = range.match(*value);
  if (!match.hasMatch()) return std::nullopt;
  const qint64 first = match.captured(1).toLongLong();
  const qint64 last = match.captured(2).toLongLong();
  if (first < 1 || first > std::numeric_limits<int>::max() || last < first) return std::nullopt;
  const qint64 held = std::min<qint64>({last, first + kMostBookIndexes - 1, std::numeric_limits<int>::max()});
  BookRange read;
  read.first = int(first);
  read.last = int(held);
  read.numberLength = match.captured(3).toInt();
  read.nameLength = match.captured(4).toInt();
  read.claimedLast = last;
  return read;
}

std::optional<BookStatus> parseBookStatus(const QStringList& info) {
  const std::optional<QString> value = valueOf(info, QStringLiteral("+CPBS"));
  if (!value) return std::nullopt;
  static const QRegularExpression status(QStringLiteral("^\"[^\"]*\",\\s*(\\d{1,9}),\\s*(\\d{1,9})"));
  const QRegularExpressionMatch match = status.match(*value);
  if (!match.hasMatch()) return std::nullopt;
  return BookStatus{match.captured(1).toInt(), match.captured(2).toInt()};
}

BookReading::BookReading(const BookRange& range, std::optional<int> used)
    : range_(range), used_(used), nextFirst_(range.first) {}

std::optional<BookReading::Stretch> BookReading::next() const {
  if (done()) return std::nullopt;
  const qint64 last = std::min<qint64>(nextFirst_ + kIndexesPerRead - 1, range_.last);
  return Stretch{int(nextFirst_), int(last)};
}

void BookReading::read(int entries) {
  const std::optional<Stretch> stretch = next();
  if (!stretch) return;
  lastRead_ = stretch->last;
  nextFirst_ = qint64(stretch->last) + 1;
  entries_ += entries;
  lastStretchEmpty_ = entries == 0;
}

bool BookReading::usedCountRead() const { return used_ && entries_ >= *used_ && lastStretchEmpty_; }

bool BookReading::done() const { return nextFirst_ > range_.last || usedCountRead(); }

bool BookReading::stoppedAtLimit() const { return nextFirst_ > range_.last && range_.cut() && !usedCountRead(); }

EntriesRead parseEntries(const QStringList& info, const QString& book, Charset charset) {
  EntriesRead read;
  for (const QString& line : info) {
    if (line.trimmed().isEmpty()) continue;
    if (const std::optional<Contact> entry = parseEntry(line, book, charset))
      read.entries.append(*entry);
    else
      read.malformed.append(line);
  }
  return read;
}

QString parseOwnNumber(const QStringList& info) {
  // Anchored at the end of the line, so whatever name stands before the number plays no part. A
  // line with an empty number does not match, and the next one is tried.
  static const QRegularExpression own(QStringLiteral(",\"([+0-9*#]+)\",\\d+\\s*$"));
  for (const QString& line : info) {
    if (!line.startsWith(QStringLiteral("+CNUM:"))) continue;
    const QRegularExpressionMatch match = own.match(line);
    if (match.hasMatch()) return match.captured(1);
  }
  return {};
}

// The first problem found is the one reported, together with the limit or the characters
// concerned. The number is judged in the form dialableNumber gives it, and the name's length is
// counted in UTF-16 units.
EntryCheck checkEntry(const QString& name, const QString& number, const BookRange& range, Charset charset) {
  const QString dial = dialableNumber(number);
  if (dial.isEmpty()) return {EntryCheck::Problem::NoNumber, 0, {}};
  if (!isDialable(dial)) return {EntryCheck::Problem::NumberNotDialable, 0, {}};
  if (range.numberLength > 0 && digitCount(dial) > range.numberLength)
    return {EntryCheck::Problem::NumberTooLong, range.numberLength, {}};
  if (range.nameLength > 0 && name.size() > range.nameLength)
    return {EntryCheck::Problem::NameTooLong, range.nameLength, {}};
  const QString unholdable = unholdableCharacters(name, charset);
  if (!unholdable.isEmpty()) return {EntryCheck::Problem::NameCharacters, 0, unholdable};
  return {};
}

Refusal refusalOf(const QString& result) {
  if (result == QLatin1String("OK")) return Refusal::None;
  static const QRegularExpression cme(QStringLiteral("^\\+CME ERROR:\\s*(\\d+)"));
  const QRegularExpressionMatch match = cme.match(result.trimmed());
  // A plain ERROR, a +CMS ERROR or a +CME ERROR with words in place of a number ends here.
  if (!match.hasMatch()) return Refusal::Other;
  switch (match.captured(1).toInt()) {
    case 20:
      return Refusal::BookFull;
    case 21:
      return Refusal::InvalidIndex;
    case 24:
      return Refusal::NameTooLong;
    case 25:
      return Refusal::InvalidCharacters;
    case 26:
      return Refusal::NumberTooLong;
    default:
      return Refusal::Other;
  }
}

}  // namespace phonebook
