// Splitting the phone's message listing into entries, decoding them into rows, and their order.
#include "at/smsrows.h"

#include <QCollator>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <map>

#include "at/Text2pdu.h"
#include "at/atreply.h"

namespace {

// The alpha field is empty in every entry the phone lists: "+CMGL: 7,1,,23".
const QString kEmptyAlpha = QStringLiteral(",,");
const QString kNextEntry = QStringLiteral("CMGL");
const QString kFinalOk = QStringLiteral("OK");
constexpr char kEntryHeader[] = "+CMGL:";
// The date the codec gives ends in the time zone (".04"); the list shows it without.
constexpr int kDateZoneLength = 3;

// The first place of `needle` (two characters or more) in `text`, or -1. The listing is mostly
// hex digits: looking for the needle's second character, which no hex digit is, and checking
// the rest around it is many times faster than a general substring search.
qsizetype findText(QStringView text, QStringView needle) {
  const QChar anchor = needle[1];
  for (qsizetype at = text.indexOf(anchor, 1); at >= 0; at = text.indexOf(anchor, at + 1))
    if (text.sliced(at - 1).startsWith(needle)) return at - 1;
  return -1;
}

bool isDigitAt(QStringView text, qsizetype at) { return at >= 0 && at < text.size() && text[at].isDigit(); }

// The index stands before the comma, the one-character status and the ",," at `alpha`: all
// its digits, however many (a phone's store may count beyond 65 535).
QString indexBefore(QStringView text, qsizetype alpha) {
  const qsizetype end = alpha - 2;
  if (end <= 0) return QString();
  qsizetype start = end;
  while (isDigitAt(text, start - 1)) --start;
  return text.sliced(start, end - start).toString();
}

// The digits of the length field at the start of `rest`, and the CR LF after them.
qsizetype lengthFieldSize(QStringView rest) {
  qsizetype digits = 0;
  while (isDigitAt(rest, digits)) ++digits;
  return digits + 2;
}

// `rest` starts at the length field and reaches to the next entry's ",," or, for the last
// entry, to the answer's end. The PDU line follows the length field and its CR LF and ends
// before the CR LF of the next header ("+CMGL") or of the final "OK". A listing from the phone
// always has that end before the next entry; in one that has not, the PDU ends where the next
// entry begins, so that no entry holds the ones after it and a listing of any size splits in
// linear time and memory.
SmsEntry entryAfter(QStringView rest, QString caption, bool anotherFollows) {
  SmsEntry entry{std::move(caption), {}, false};
  qsizetype end = findText(rest, kNextEntry);
  if (end < 0) end = findText(rest, kFinalOk);
  if (end < 0 && !anotherFollows) return entry;
  const qsizetype start = lengthFieldSize(rest);
  const qsizetype length = end < 0 ? rest.size() - start : end - start - 3;
  if (length < 0) return entry;
  entry.pdu = rest.sliced(start, length).trimmed().toString();
  entry.pduFound = true;
  return entry;
}

// The status number stands just before the ",," at `alpha`.
int statusBefore(QStringView text, qsizetype alpha) {
  return isDigitAt(text, alpha - 1) && text[alpha - 1] <= u'3' ? text[alpha - 1].unicode() - u'0' : -1;
}

// One decoded entry; `part` is set for a valid part of a longer message.
struct DecodedEntry {
  SmsRow row;
  QString text;
  std::optional<sms::Part> part;
};

DecodedEntry decodedEntry(const SmsEntry& entry, const TText2pdu& codec, const QString& nameCell,
                          const QString& damagedText) {
  DecodedEntry decoded{SmsRow{entry.caption, {}}, {}, {}};
  decoded.row.status = entry.status;
  if (!entry.pduFound) return decoded;
  TText2pdu::Listed listed = codec.smstotext(entry.pdu);
  if (listed.damaged) {
    decoded.row.cells = {QString(), nameCell, QString(), damagedText};
    decoded.row.damaged = true;
    decoded.row.pdu = entry.pdu;
    return decoded;
  }
  listed.date.chop(kDateZoneLength);
  decoded.row.cells = {listed.date, nameCell, listed.number, listed.text};
  decoded.row.senderIsName = listed.numberIsName;
  decoded.row.stamp = listed.stamp;
  decoded.text = listed.text;
  if (listed.part && listed.part->count > 1) decoded.part = listed.part;
  return decoded;
}

// The parts of one concatenated message gathered so far, by their number.
struct PartGroup {
  std::size_t rowAt;  // where its row stands in the list
  std::map<int, DecodedEntry> parts;
  int count;
};

QString groupKey(const SmsRow& row, const sms::Part& part) {
  return row.cells[kSmsNumberColumn - 1] + QChar(u'\n') + QString::number(part.reference) + QChar(u'\n') +
         QString::number(part.count) + (part.wideReference ? u'w' : u'n');
}

// The row of a whole message: the first part's cells, the parts' texts in order.
SmsRow joinedRow(const PartGroup& group) {
  const QString missing = QStringLiteral("[…]");
  SmsRow row = group.parts.begin()->second.row;
  QString text;
  int expected = 1;
  for (const auto& [number, part] : group.parts) {
    if (number != expected) text += missing;
    text += part.text;
    row.indexes << part.row.caption;
    expected = number + 1;
  }
  if (expected <= group.count) text += missing;
  row.cells[kSmsTextColumn - 1] = text;
  return row;
}

std::vector<SmsRow> joinedRows(std::vector<DecodedEntry> entries) {
  std::vector<SmsRow> rows;
  rows.reserve(entries.size());
  std::vector<PartGroup> groups;
  QHash<QString, std::size_t> openGroup;  // the group a further part of a message joins
  for (DecodedEntry& entry : entries) {
    if (!entry.part) {
      rows.push_back(std::move(entry.row));
      continue;
    }
    const QString key = groupKey(entry.row, *entry.part);
    auto found = openGroup.constFind(key);
    // A part whose number the group already has belongs to another message of the same reference.
    if (found == openGroup.constEnd() || groups[*found].parts.count(entry.part->number)) {
      groups.push_back(PartGroup{rows.size(), {}, entry.part->count});
      rows.emplace_back();
      found = openGroup.insert(key, groups.size() - 1);
    }
    const int number = entry.part->number;
    groups[*found].parts.emplace(number, std::move(entry));
  }
  for (const PartGroup& group : groups) rows[group.rowAt] = joinedRow(group);
  return rows;
}

std::optional<QDateTime> readDate(const QString& text) {
  for (const QString& format :
       {QStringLiteral("dd.MM.yyyy hh:mm:ss"), QStringLiteral("dd.MM.yyyy hh:mm"), QStringLiteral("dd.MM.yyyy")}) {
    const QDateTime read = QDateTime::fromString(text, format);
    if (read.isValid()) return read;
  }
  return std::nullopt;
}

template <typename T>
int threeWay(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

int compareIndexes(const QString& a, const QString& b) {
  bool aRead = false;
  bool bRead = false;
  const qlonglong aValue = a.toLongLong(&aRead);
  const qlonglong bValue = b.toLongLong(&bRead);
  if (aRead != bRead) return aRead ? 1 : -1;
  return aRead ? threeWay(aValue, bValue) : 0;
}

// A message without a date (a stored outgoing one carries none) sorts after every dated one,
// and such messages among themselves by their index.
int compareDates(const SmsRow& a, const SmsRow& b) {
  const auto dateOf = [](const SmsRow& row) {
    return row.cells.isEmpty() ? std::nullopt : readDate(row.cells[kSmsDateColumn - 1]);
  };
  const std::optional<QDateTime> aDate = dateOf(a);
  const std::optional<QDateTime> bDate = dateOf(b);
  if (aDate && bDate) return threeWay(*aDate, *bDate);
  if (aDate || bDate) return aDate ? -1 : 1;
  return compareIndexes(a.caption, b.caption);
}

int compareTexts(const QString& a, const QString& b) {
  static const QCollator collator = [] {
    QCollator made{QLocale()};
    made.setCaseSensitivity(Qt::CaseInsensitive);
    return made;
  }();
  return collator.compare(a, b);
}

}  // namespace

std::optional<std::vector<SmsEntry>> splitSmsList(QStringView answer) {
  qsizetype alpha = findText(answer, kEmptyAlpha);
  if (alpha < 0) return std::nullopt;
  std::vector<SmsEntry> entries;
  QStringView text = answer;
  while (alpha >= 0) {
    QString caption = indexBefore(text, alpha);
    const int status = statusBefore(text, alpha);
    text = text.sliced(alpha + kEmptyAlpha.size());
    alpha = findText(text, kEmptyAlpha);
    const bool anotherFollows = alpha >= 0;
    entries.push_back(entryAfter(anotherFollows ? text.first(alpha) : text, std::move(caption), anotherFollows));
    entries.back().status = status;
  }
  return entries;
}

std::optional<std::vector<SmsRow>> smsRows(QStringView answer, const TText2pdu& codec, const QString& nameCell,
                                           const QString& damagedText) {
  const std::optional<std::vector<SmsEntry>> entries = splitSmsList(answer);
  if (!entries) return std::nullopt;
  std::vector<DecodedEntry> decoded;
  decoded.reserve(entries->size());
  for (const SmsEntry& entry : *entries) decoded.push_back(decodedEntry(entry, codec, nameCell, damagedText));
  return joinedRows(std::move(decoded));
}

QByteArray listingBeforeRefusal(const QByteArray& answer) {
  // An entry's header, never the echo of the command line ("AT+CMGL=4").
  if (!answer.contains(kEntryHeader)) return {};
  qsizetype end = answer.size();
  for (const char* refusal : {"\nERROR", "\n+CMS ERROR", "\n+CME ERROR"}) {
    const qsizetype at = answer.lastIndexOf(refusal);
    if (at >= 0) end = std::min(end, at);
  }
  const QByteArray before = answer.left(end).trimmed();
  return before.contains(kEntryHeader) ? "\r\n" + before + "\r\n\r\nOK\r\n" : QByteArray();
}

bool holdsEntries(const QByteArray& answer) { return answer.contains(kEntryHeader); }

QStringList smsRowIndexes(const SmsRow& row) { return row.indexes.isEmpty() ? QStringList{row.caption} : row.indexes; }

SmsAnswer smsAnswerKind(QByteArrayView answer) {
  const QByteArray text = answer.toByteArray();
  const AtReply reply = readAtReply(text);
  switch (reply.kind) {
    case AtReply::Kind::Obex:
      return SmsAnswer::Obex;
    case AtReply::Kind::Error:
      return SmsAnswer::Refusal;
    case AtReply::Kind::Ok:
      return text.contains("CPMS") ? SmsAnswer::Storage : SmsAnswer::Final;
    case AtReply::Kind::Prompt:
    case AtReply::Kind::None:
      break;
  }
  return isAtEcho(text) ? SmsAnswer::Echo : SmsAnswer::Part;
}

QString smsRowSummary(const SmsRow& row) {
  constexpr qsizetype kTextShown = 40;
  QStringList parts{row.caption};
  if (row.cells.size() > kSmsNumberColumn - 1) parts << row.cells[kSmsNumberColumn - 1];
  if (row.cells.size() > kSmsDateColumn - 1 && !row.cells[kSmsDateColumn - 1].isEmpty())
    parts << row.cells[kSmsDateColumn - 1];  // a stored outgoing message has none
  QString summary = parts.join(QStringLiteral(", "));
  if (row.cells.size() > kSmsTextColumn - 1) {
    const QString text = shownText(row.cells[kSmsTextColumn - 1]).simplified();
    summary += QStringLiteral("\n") + (text.size() > kTextShown ? text.left(kTextShown) + u'…' : text);
  }
  return summary;
}

int CompareSmsRows(const SmsRow& a, const SmsRow& b, int column) {
  if (column == kSmsIndexColumn) return compareIndexes(a.caption, b.caption);
  if (column == kSmsDateColumn) return compareDates(a, b);
  const qsizetype cell = column - 1;
  const bool aHas = cell >= 0 && cell < a.cells.size();
  const bool bHas = cell >= 0 && cell < b.cells.size();
  if (!aHas || !bHas) return threeWay(aHas, bHas);
  return compareTexts(a.cells[cell], b.cells[cell]);
}
