// Splitting the phone's message listing into entries, decoding them into rows, and their order.
#include "sms/smsrows.h"

#include <QCollator>
#include <QDateTime>
#include <QLocale>

#include "at/Text2pdu.h"
#include "at/atreply.h"
#include "core/Chyba.h"

namespace {

// The alpha field is empty in every entry the phone lists: "+CMGL: 7,1,,23".
const QString kEmptyAlpha = QStringLiteral(",,");
const QString kNextEntry = QStringLiteral("CMGL");
const QString kFinalOk = QStringLiteral("OK");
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

// The index stands before the one-character status and the ",," at `alpha`; an index of more
// than three digits shows its last three.
QString indexBefore(QStringView text, qsizetype alpha) {
  if (isDigitAt(text, alpha - 5)) return text.sliced(alpha - 5, 3).toString();
  if (isDigitAt(text, alpha - 4)) return text.sliced(alpha - 4, 2).toString();
  return alpha >= 3 ? text.sliced(alpha - 3, 1).toString() : QString();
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
  const qsizetype start = isDigitAt(rest, 2) ? 5 : 4;  // a three- or a two-digit length field
  const qsizetype length = end < 0 ? rest.size() - start : end - start - 3;
  if (length < 0) return entry;
  entry.pdu = rest.sliced(start, length).trimmed().toString();
  entry.pduFound = true;
  return entry;
}

SmsRow decodedRow(const SmsEntry& entry, const TText2pdu& codec, const QString& nameCell) {
  SmsRow row{entry.caption, {}};
  if (!entry.pduFound) return row;
  try {
    TText2pdu::Listed listed = codec.smstotext(entry.pdu);
    listed.date.chop(kDateZoneLength);
    row.cells = {listed.date, nameCell, listed.number, listed.text};
    row.senderIsName = listed.numberIsName;
  } catch (const Chyba&) {
    // A header field that is not hexadecimal: the row shows its index only.
  }
  return row;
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

int compareDates(const QString& a, const QString& b) {
  const std::optional<QDateTime> aDate = readDate(a);
  const std::optional<QDateTime> bDate = readDate(b);
  if (!aDate || !bDate) return 0;
  return threeWay(*aDate, *bDate);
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
    text = text.sliced(alpha + kEmptyAlpha.size());
    alpha = findText(text, kEmptyAlpha);
    const bool anotherFollows = alpha >= 0;
    entries.push_back(entryAfter(anotherFollows ? text.first(alpha) : text, std::move(caption), anotherFollows));
  }
  return entries;
}

std::optional<std::vector<SmsRow>> smsRows(QStringView answer, const TText2pdu& codec, const QString& nameCell) {
  const std::optional<std::vector<SmsEntry>> entries = splitSmsList(answer);
  if (!entries) return std::nullopt;
  std::vector<SmsRow> rows;
  rows.reserve(entries->size());
  for (const SmsEntry& entry : *entries) rows.push_back(decodedRow(entry, codec, nameCell));
  return rows;
}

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
  if (row.cells.size() > kSmsDateColumn - 1) parts << row.cells[kSmsDateColumn - 1];
  QString summary = parts.join(QStringLiteral(", "));
  if (row.cells.size() > kSmsTextColumn - 1) {
    const QString text = shownText(row.cells[kSmsTextColumn - 1]).simplified();
    summary += QStringLiteral("\n") + (text.size() > kTextShown ? text.left(kTextShown) + u'…' : text);
  }
  return summary;
}

QString shownText(const QString& text) {
  const qsizetype nul = text.indexOf(QChar(u'\0'));
  return nul < 0 ? text : text.left(nul);
}

int CompareSmsRows(const SmsRow& a, const SmsRow& b, int column) {
  if (column == kSmsIndexColumn) return compareIndexes(a.caption, b.caption);
  const qsizetype cell = column - 1;
  const bool aHas = cell >= 0 && cell < a.cells.size();
  const bool bHas = cell >= 0 && cell < b.cells.size();
  if (!aHas || !bHas) return threeWay(aHas, bHas);
  if (column == kSmsDateColumn) return compareDates(a.cells[cell], b.cells[cell]);
  return compareTexts(a.cells[cell], b.cells[cell]);
}
