// vCard files: the 3.0 writer, and the one-pass reader of 2.1, 3.0 and 4.0 cards.
#include "core/vcard.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "core/phonenumber.h"

namespace {

// ---- writing

constexpr qsizetype kMaxLineOctets = 75;  // without the line end; a folded line's space counts

// A text value with the characters 3.0 reserves escaped; a line break becomes "\n".
QString escapedText(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\\' || c == u',' || c == u';') {
      out += u'\\';
      out += c;
    } else if (c == u'\r') {
      if (i + 1 < text.size() && text[i + 1] == u'\n') continue;  // one break, not two
      out += QLatin1String("\\n");
    } else if (c == u'\n') {
      out += QLatin1String("\\n");
    } else {
      out += c;
    }
  }
  return out;
}

bool isUtf8Continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Appends the content line and its CRLF, folded: each further piece begins with a space.
void appendFolded(QByteArray& out, const QByteArray& line) {
  qsizetype start = 0;
  qsizetype room = kMaxLineOctets;
  while (line.size() - start > room) {
    qsizetype cut = start + room;
    while (isUtf8Continuation(line[cut])) --cut;  // a sequence is at most 4 octets: the room is 74
    out.append(line.constData() + start, cut - start);
    out.append("\r\n ");
    start = cut;
    room = kMaxLineOctets - 1;
  }
  out.append(line.constData() + start, line.size() - start);
  out.append("\r\n");
}

// The values of a part of N: each escaped, several separated by commas.
QString structuredValues(const QStringList& values) {
  QStringList escaped;
  for (const QString& value : values) escaped << escapedText(value);
  return escaped.join(u',');
}

// "family;given;additional;prefix;suffix".
QString structuredName(const NameParts& parts) {
  return escapedText(parts.family) + u';' + escapedText(parts.given) + u';' + u';' + structuredValues(parts.prefixes) +
         u';' + structuredValues(parts.suffixes);
}

bool isOneOf(const QString& word, const QStringList& known) {
  return std::any_of(known.begin(), known.end(),
                     [&](const QString& one) { return word.compare(one, Qt::CaseInsensitive) == 0; });
}

const QStringList kNamePrefixes = {QStringLiteral("Ing."),  QStringLiteral("Mgr."),  QStringLiteral("Bc."),
                                   QStringLiteral("Dr."),   QStringLiteral("MUDr."), QStringLiteral("JUDr."),
                                   QStringLiteral("PhDr."), QStringLiteral("RNDr."), QStringLiteral("doc."),
                                   QStringLiteral("prof.")};
const QStringList kNameSuffixes = {QStringLiteral("CSc."), QStringLiteral("Ph.D."), QStringLiteral("DrSc."),
                                   QStringLiteral("MBA")};

// The name before a description: "Dr. Veselý – zubař" gives "Dr. Veselý" and "zubař".
std::pair<QString, QString> splitDescription(const QString& name) {
  for (const QString& dash : {QStringLiteral(" \u2013 "), QStringLiteral(" \u2014 "), QStringLiteral(" - ")}) {
    const qsizetype at = name.indexOf(dash);
    if (at > 0) return {name.left(at).trimmed(), name.mid(at + dash.size()).trimmed()};
  }
  return {name, QString()};
}

// A number written two ways: the international one is the fuller.
void addNumber(QStringList& numbers, const QString& number, const QString& countryCode) {
  for (QString& held : numbers) {
    if (!sameNumber(held, number, countryCode)) continue;
    if (!held.startsWith(u'+') && number.startsWith(u'+')) held = number;
    return;
  }
  numbers << number;
}

// A number escaped as text, as readers read it ("," a pause, written "\,"); a line break in it
// would only be a separator.
QString telephoneValue(const QString& number) {
  QString value = number.trimmed();
  value.remove(u'\r');
  value.remove(u'\n');
  return escapedText(value);
}

// ---- reading

bool equalsIgnoringCase(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = char(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool containsIgnoringCase(QByteArrayView text, QByteArrayView part) {
  for (qsizetype i = 0; i + part.size() <= text.size(); ++i)
    if (equalsIgnoringCase(text.sliced(i, part.size()), part)) return true;
  return false;
}

QByteArrayView trimmed(QByteArrayView text) {
  while (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) text = text.sliced(1);
  while (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) text.chop(1);
  return text;
}

// The physical line from pos, without its line end (CRLF, LF or a lone CR); pos moves past it.
QByteArrayView takeLine(QByteArrayView file, qsizetype& pos) {
  const char* const start = file.data() + pos;
  const qsizetype left = file.size() - pos;
  const void* feed = std::memchr(start, '\n', size_t(left));
  const qsizetype lineFeed = feed ? static_cast<const char*>(feed) - start : left;
  const void* ret = std::memchr(start, '\r', size_t(lineFeed));
  const qsizetype length = ret ? static_cast<const char*>(ret) - start : lineFeed;
  const bool crlf = feed && length + 1 == lineFeed;
  pos += length + (length == left ? 0 : crlf ? 2 : 1);
  return QByteArrayView(start, length);
}

// The first ':' outside double quotes (parameter values may be quoted), or -1.
qsizetype nameEnd(QByteArrayView line) {
  bool quoted = false;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) return i;
  }
  return line.indexOf(':');  // an unclosed quote: the first colon after all
}

bool isEndOfCard(QByteArrayView line) { return equalsIgnoringCase(trimmed(line), "END:VCARD"); }

// The file's content lines, unfolded: a line end followed by a space or tab joins the lines
// (the space or tab dropped), and so does 2.1's quoted-printable soft line break, "=" at the
// end of a quoted-printable line. One pass; a joined line is built in one reused buffer, which
// holds no more than one octet past the longest line wanted: a longer line is given cut there.
class ContentLines {
 public:
  ContentLines(QByteArrayView file, qsizetype mostOctets) : file_(file), most_(mostOctets) {}
  bool atEnd() const { return pos_ >= file_.size(); }
  // Whether the line next() gave was longer than the longest wanted (and so is cut).
  bool tooLong() const { return line_.size() > most_; }

  QByteArrayView next() {
    line_ = takePhysicalLine();
    piece_ = line_;
    joined_ = false;
    head_ = Head();
    while (!atEnd()) {
      const QByteArrayView following = peek();
      // A soft line break comes first: the line after it is the value's, leading spaces and all.
      if (piece_.endsWith('=') && !isEndOfCard(following) && isQuotedPrintable()) {
        if (!tooLong()) {  // a cut line has lost its end, and its "=" with it
          line_.chop(1);
          head_.searched = std::min(head_.searched, line_.size());
        }
        append(following);
      } else if (!following.isEmpty() && (following[0] == ' ' || following[0] == '\t')) {
        append(following.sliced(1));
      } else {
        break;
      }
      takePhysicalLine();
    }
    return line_;
  }

 private:
  // Whether the line is quoted-printable, known once its name and parameters have come to
  // their ':'. Each octet is looked at once, however often a long line grows.
  bool isQuotedPrintable() {
    for (; head_.colon < 0 && head_.searched < line_.size(); ++head_.searched) {
      const char c = line_[head_.searched];
      if (c == '"') head_.quoted = !head_.quoted;
      if (c != ':' || head_.quoted) continue;
      head_.colon = head_.searched;
      head_.quotedPrintable = containsIgnoringCase(line_.first(head_.colon), "QUOTED-PRINTABLE");
    }
    return head_.quotedPrintable;
  }

  void append(QByteArrayView part) {
    if (joined_) {
      buffer_.truncate(line_.size());  // the line may have lost its soft break's "="
    } else {
      buffer_.resize(0);  // keeps its room for the next joined line
      buffer_.append(line_.first(std::min(line_.size(), most_ + 1)));
      joined_ = true;
    }
    buffer_.append(part.first(std::clamp<qsizetype>(most_ + 1 - buffer_.size(), 0, part.size())));
    line_ = buffer_;
    piece_ = part;
  }

  // The physical line at pos_, found once however often it is looked at.
  QByteArrayView peek() {
    if (peekedAt_ != pos_) {
      peekedEnd_ = pos_;
      peeked_ = takeLine(file_, peekedEnd_);
      peekedAt_ = pos_;
    }
    return peeked_;
  }

  QByteArrayView takePhysicalLine() {
    const QByteArrayView line = peek();
    pos_ = peekedEnd_;
    return line;
  }

  QByteArrayView file_;
  const qsizetype most_;
  qsizetype pos_ = 0;
  qsizetype peekedAt_ = -1;
  qsizetype peekedEnd_ = 0;
  QByteArrayView peeked_;
  QByteArrayView line_;
  QByteArrayView piece_;  // the last physical line of line_, as the file holds it
  QByteArray buffer_;
  bool joined_ = false;
  struct Head {
    qsizetype searched = 0;  // the octets before this one hold no ':' outside quotes
    qsizetype colon = -1;
    bool quoted = false;
    bool quotedPrintable = false;
  } head_;
};

// What the parameters of a property say about its value.
struct Parameters {
  bool cell = false;  // a mobile number: 2.1's bare CELL, or TYPE=cell
  bool quotedPrintable = false;
  bool uri = false;  // VALUE=uri: 4.0's "tel:" numbers
  QByteArrayView charset;
};

QByteArrayView unquoted(QByteArrayView value) {
  value = trimmed(value);
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.sliced(1, value.size() - 2);
  return value;
}

// Calls each(part) for every part of text between separators outside double quotes.
template <typename Each>
void forEachPart(QByteArrayView text, char separator, Each each) {
  bool quoted = false;
  qsizetype start = 0;
  for (qsizetype i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] == '"') quoted = !quoted;
    if (i == text.size() || (text[i] == separator && !quoted)) {
      each(text.sliced(start, i - start));
      start = i + 1;
    }
  }
}

void readType(Parameters& parameters, QByteArrayView value) {
  if (equalsIgnoringCase(value, "CELL")) parameters.cell = true;
  if (equalsIgnoringCase(value, "QUOTED-PRINTABLE")) parameters.quotedPrintable = true;  // 2.1's bare form
}

// "TYPE=cell,voice", "TYPE=\"cell\"", "ENCODING=QUOTED-PRINTABLE", "CHARSET=UTF-8", "VALUE=uri",
// and 2.1's bare "CELL", "PREF" and "QUOTED-PRINTABLE".
Parameters readParameters(QByteArrayView text) {
  Parameters parameters;
  forEachPart(text, ';', [&](QByteArrayView parameter) {
    const qsizetype equals = parameter.indexOf('=');
    if (equals < 0) return readType(parameters, trimmed(parameter));
    const QByteArrayView key = trimmed(parameter.first(equals));
    const QByteArrayView value = unquoted(parameter.sliced(equals + 1));
    if (equalsIgnoringCase(key, "TYPE")) {
      forEachPart(value, ',', [&](QByteArrayView type) { readType(parameters, unquoted(type)); });
    } else if (equalsIgnoringCase(key, "ENCODING")) {
      parameters.quotedPrintable = equalsIgnoringCase(value, "QUOTED-PRINTABLE");
    } else if (equalsIgnoringCase(key, "CHARSET")) {
      parameters.charset = value;
    } else if (equalsIgnoringCase(key, "VALUE")) {
      parameters.uri = equalsIgnoringCase(value, "uri");
    }
  });
  return parameters;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// "=XX" is the octet XX; an "=" that begins no such pair stays as it is, but for a last one.
QByteArray fromQuotedPrintable(QByteArrayView text) {
  QByteArray bytes(text.size(), Qt::Uninitialized);  // never longer than the text
  char* to = bytes.data();
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] != '=') {
      *to++ = text[i];
    } else if (i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
      *to++ = char(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
      i += 2;
    } else if (i + 1 < text.size()) {
      *to++ = '=';
    }
  }
  bytes.truncate(to - bytes.constData());
  return bytes;
}

bool isAscii(QByteArrayView bytes) {
  for (const char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Decoders for the character sets named in CHARSET=, opened once per file.
class Charsets {
  static constexpr std::size_t kMostCharsets = 16;

 public:
  // The text of the octets in the named set. Without a name, with UTF-8's, or with one the
  // converters do not know: UTF-8 where the octets are valid UTF-8, else ISO-8859-1 (the
  // default of 2.1, and the one set every octet is a character of).
  QString decode(QByteArrayView bytes, QByteArrayView charset) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    if (QStringDecoder* decoder = named(charset)) return decoder->decode(bytes);
    return bytes.isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
  }

 private:
  struct Named {
    QByteArray name;
    std::unique_ptr<QStringDecoder> decoder;  // none for a name the converters do not know
  };

  QStringDecoder* named(QByteArrayView charset) {
    if (charset.isEmpty() || equalsIgnoringCase(charset, "UTF-8")) return nullptr;
    for (const Named& known : decoders_)
      if (equalsIgnoringCase(known.name, charset)) return known.decoder.get();
    // Writers name one set or two; a file naming ever new ones gets no new converter for each.
    if (decoders_.size() >= kMostCharsets) return nullptr;
    auto decoder =
        std::make_unique<QStringDecoder>(charset.toByteArray().constData(), QStringConverter::Flag::Stateless);
    if (!decoder->isValid()) decoder.reset();
    decoders_.push_back({charset.toByteArray(), std::move(decoder)});
    return decoders_.back().decoder.get();
  }

  std::vector<Named> decoders_;
};

// The text with the escapes of 3.0 and 4.0 undone: "\n" and "\N" a line break, "\," "\;" and
// "\\" the character itself; any other backslash stays.
QString unescaped(QString text) {
  if (!text.contains(u'\\')) return text;
  const QChar* from = text.constData();
  const QChar* const end = from + text.size();
  QString out(text.size(), Qt::Uninitialized);  // never longer than the text
  QChar* to = out.data();
  while (from < end) {
    const QChar c = *from++;
    const QChar after = from < end ? *from : QChar();
    if (c == u'\\' && (after == u'n' || after == u'N' || after == u',' || after == u';' || after == u'\\')) {
      *to++ = (after == u'n' || after == u'N') ? QChar(u'\n') : after;
      ++from;
    } else {
      *to++ = c;
    }
  }
  out.truncate(to - out.constData());
  return out;
}

// The parts of a structured value between ';' that no backslash escapes.
QList<QStringView> structuredParts(QStringView value) {
  QList<QStringView> parts;
  qsizetype start = 0;
  for (qsizetype i = 0; i < value.size(); ++i) {
    if (value[i] == u'\\') {
      ++i;  // the escaped character, whatever it is
    } else if (value[i] == u';') {
      parts.append(value.sliced(start, i - start));
      start = i + 1;
    }
  }
  parts.append(value.sliced(std::min(start, value.size())));
  return parts;
}

// N's "family;given;additional;..." as a name: the given and additional names, then the
// family name; a part's several values (separated by commas) each a word.
QString nameFromStructured(QStringView value) {
  const QList<QStringView> parts = structuredParts(value);
  QStringList words;
  for (const int part : {1, 2, 0}) {
    if (part >= parts.size()) continue;
    const QString text = unescaped(parts[part].toString()).replace(u',', u' ').simplified();
    if (!text.isEmpty()) words.append(text);
  }
  return words.join(u' ');
}

// The number of a TEL value: 4.0's "tel:+420-603-123-456;ext=1" gives "+420603123456".
QString numberFromTel(QString value, const Parameters& parameters) {
  value = value.trimmed();
  if (parameters.uri || value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) {
    if (value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive)) value.remove(0, 4);
    const qsizetype semicolon = value.indexOf(u';');
    if (semicolon >= 0) value.truncate(semicolon);
  }
  return dialableNumber(unescaped(value));
}

bool hasDigit(const QString& number) {
  return std::any_of(number.begin(), number.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// One card as its lines come.
struct Card {
  QString formattedName;   // FN
  QString structuredName;  // N's value, made a name only where FN is missing
  QString firstNumber;
  QString firstCell;
  QSet<QString> numbers;  // each number once
};

class Reader {
 public:
  explicit Reader(const VCardLimits& limits) : limits_(limits) {}

  VCardRead read(QByteArrayView file) {
    ContentLines lines(file, limits_.mostPropertyOctets);
    while (!lines.atEnd() && result_.problem == VCardRead::Problem::None) {
      const QByteArrayView line = lines.next();
      if (lines.tooLong())
        takeTooLong(line);
      else
        take(line);
    }
    if (result_.problem == VCardRead::Problem::PropertyTooLong) {
      result_.cards.clear();
      return std::move(result_);
    }
    if (inCard_) {
      ++result_.cardsCutShort;
      finishCard();
    }
    if (!sawCard_) result_.problem = VCardRead::Problem::NotAVCard;
    return std::move(result_);
  }

 private:
  // A line cut at the longest wanted: a name or a number of a card ends the reading; any other
  // line (a photo, a note) is passed over.
  void takeTooLong(QByteArrayView line) {
    const qsizetype colon = nameEnd(line);
    if (colon < 0 || !inCard_) return;
    const QByteArrayView name = propertyName(line.first(colon));
    if (equalsIgnoringCase(name, "FN") || equalsIgnoringCase(name, "N") || equalsIgnoringCase(name, "TEL")) {
      result_.problem = VCardRead::Problem::PropertyTooLong;
      result_.cardWithTooLongProperty = cardsBegun_;
    }
  }

  // The property's name without its group ("item1.TEL") or its parameters.
  static QByteArrayView propertyName(QByteArrayView head) {
    const qsizetype semicolon = head.indexOf(';');
    QByteArrayView name = trimmed(semicolon < 0 ? head : head.first(semicolon));
    const qsizetype dot = name.lastIndexOf('.');
    return dot >= 0 ? name.sliced(dot + 1) : name;
  }

  void take(QByteArrayView line) {
    const qsizetype colon = nameEnd(line);
    if (colon < 0) return;  // no property: a blank line, or 2.1 base64 data not indented
    const QByteArrayView head = line.first(colon);
    const QByteArrayView value = line.sliced(colon + 1);
    const qsizetype semicolon = head.indexOf(';');
    const QByteArrayView name = propertyName(head);
    const QByteArrayView parameters = semicolon < 0 ? QByteArrayView() : head.sliced(semicolon + 1);

    if (equalsIgnoringCase(name, "BEGIN")) return begin(trimmed(value));
    if (!inCard_) return;
    if (equalsIgnoringCase(name, "END") && equalsIgnoringCase(trimmed(value), "VCARD")) return end();
    if (equalsIgnoringCase(name, "FN")) return formattedName(value, readParameters(parameters));
    if (equalsIgnoringCase(name, "N")) return structuredName(value, readParameters(parameters));
    if (equalsIgnoringCase(name, "TEL")) return telephone(value, readParameters(parameters));
  }

  void begin(QByteArrayView what) {
    if (!equalsIgnoringCase(what, "VCARD")) return;
    sawCard_ = true;
    ++cardsBegun_;
    if (inCard_) {  // the card before lacks its END: it ends here
      ++result_.cardsCutShort;
      finishCard();
    }
    inCard_ = true;
    card_ = Card();
  }

  void end() {
    finishCard();
    inCard_ = false;
  }

  QString text(QByteArrayView value, const Parameters& parameters) {
    if (!parameters.quotedPrintable) return charsets_.decode(value, parameters.charset);
    return charsets_.decode(fromQuotedPrintable(value), parameters.charset);
  }

  void formattedName(QByteArrayView value, const Parameters& parameters) {
    if (card_.formattedName.isEmpty()) card_.formattedName = unescaped(text(value, parameters)).trimmed();
  }

  void structuredName(QByteArrayView value, const Parameters& parameters) {
    if (card_.structuredName.isEmpty()) card_.structuredName = text(value, parameters);
  }

  void telephone(QByteArrayView value, const Parameters& parameters) {
    const QString number = numberFromTel(text(value, parameters), parameters);
    if (!hasDigit(number)) return;  // "TEL:", "TEL:-", "TEL:unknown": no number
    if (card_.firstNumber.isEmpty()) card_.firstNumber = number;
    if (parameters.cell && card_.firstCell.isEmpty()) card_.firstCell = number;
    card_.numbers.insert(number);
  }

  void finishCard() {
    if (card_.firstNumber.isEmpty()) {
      ++result_.cardsWithoutNumber;
      return;
    }
    if (result_.cards.size() >= limits_.mostCards) {
      ++result_.cardsBeyondLimit;
      return;
    }
    Contact contact;
    contact.name = card_.formattedName.isEmpty() ? nameFromStructured(card_.structuredName) : card_.formattedName;
    contact.number = card_.firstCell.isEmpty() ? card_.firstNumber : card_.firstCell;
    result_.cards.append(contact);
    result_.numbersLeftOut += int(card_.numbers.size()) - 1;
  }

  const VCardLimits limits_;
  VCardRead result_;
  Charsets charsets_;
  Card card_;
  bool inCard_ = false;
  bool sawCard_ = false;
  int cardsBegun_ = 0;
};

// UTF-16 as UTF-8, a piece at a time: the file's text is never held whole a third time.
QByteArray utf8FromUtf16(QByteArrayView bytes, QStringConverter::Encoding encoding) {
  constexpr qsizetype kPiece = 64 * 1024;
  QStringDecoder utf16(encoding);
  QByteArray utf8;
  utf8.reserve(bytes.size());  // as long as the text of the Latin and Czech alphabets needs
  for (qsizetype at = 0; at < bytes.size(); at += kPiece)
    utf8 += QString(utf16.decode(bytes.sliced(at, std::min(kPiece, bytes.size() - at)))).toUtf8();
  return utf8;
}

// A file in UTF-16 (with its byte order mark) as UTF-8; a UTF-8 mark passed over.
QByteArrayView withoutByteOrderMark(const QByteArray& file, QByteArray& converted) {
  if (file.startsWith("\xEF\xBB\xBF")) return QByteArrayView(file).sliced(3);
  const bool littleEndian = file.startsWith("\xFF\xFE");
  if (!littleEndian && !file.startsWith("\xFE\xFF")) return file;
  converted = utf8FromUtf16(QByteArrayView(file).sliced(2),
                            littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
  return converted;
}

}  // namespace

NameParts nameParts(const QString& name) {
  NameParts parts;
  const auto [person, description] = splitDescription(name.simplified());
  parts.description = description;
  QStringList pieces = person.split(u',');
  while (pieces.size() > 1 && isOneOf(pieces.last().trimmed(), kNameSuffixes))
    parts.suffixes.prepend(pieces.takeLast().trimmed());
  QStringList words = pieces.join(u',').split(u' ', Qt::SkipEmptyParts);
  // A suffix without its comma ("Jan Novák Ph.D."); a name keeps a word of its own.
  while (words.size() > 1 && isOneOf(words.last(), kNameSuffixes)) parts.suffixes.prepend(words.takeLast());
  while (words.size() > 1 && isOneOf(words.first(), kNamePrefixes)) parts.prefixes << words.takeFirst();
  if (words.isEmpty()) return parts;
  parts.family = words.takeLast();
  parts.given = words.join(u' ');
  return parts;
}

namespace {

// A person's card: the name, and each of the numbers.
void appendCard(QByteArray& out, const QString& name, const QStringList& numbers) {
  const NameParts parts = nameParts(name);
  out.append("BEGIN:VCARD\r\nVERSION:3.0\r\n");
  appendFolded(out, "FN:" + escapedText(name.trimmed()).toUtf8());
  appendFolded(out, "N:" + structuredName(parts).toUtf8());
  if (!parts.description.isEmpty()) appendFolded(out, "NOTE:" + escapedText(parts.description).toUtf8());
  for (const QString& number : numbers) appendFolded(out, "TEL;TYPE=CELL:" + telephoneValue(number).toUtf8());
  out.append("END:VCARD\r\n");
}

}  // namespace

QByteArray writeVCards(const QList<Contact>& contacts) {
  QByteArray out;
  for (const Contact& contact : contacts) appendCard(out, contact.name, {contact.number});
  return out;
}

QByteArray writeVCardsByPerson(const QList<Contact>& contacts, const QString& countryCode) {
  // The people in the order they first come, each with the numbers of every entry of their name.
  struct Person {
    QString name;
    QStringList numbers;
  };
  std::vector<Person> people;
  QHash<QString, std::size_t> byName;
  for (const Contact& contact : contacts) {
    const QString name = contact.name.trimmed();
    const auto found = name.isEmpty() ? byName.constEnd() : byName.constFind(name);
    if (found == byName.constEnd()) {
      if (!name.isEmpty()) byName.insert(name, people.size());
      people.push_back({name, {contact.number}});
    } else {
      addNumber(people[*found].numbers, contact.number, countryCode);
    }
  }
  QByteArray out;
  for (const Person& person : people) appendCard(out, person.name, person.numbers);
  return out;
}

VCardRead readVCards(const QByteArray& file, const VCardLimits& limits) {
  if (file.size() > limits.mostFileOctets) {
    VCardRead tooLarge;
    tooLarge.problem = VCardRead::Problem::FileTooLarge;
    return tooLarge;
  }
  QByteArray converted;
  return Reader(limits).read(withoutByteOrderMark(file, converted));
}
