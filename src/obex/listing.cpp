// The explorer page's answers: memory figures, listing parts and the folder-listing entries.
// The listing is scanned on its raw bytes, one entry tag after the other; just the names and
// the attribute values that become texts are decoded, so a listing of any length is read in
// one pass.
#include "obex/listing.h"

#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/rows.h"
#include "obex/protocol.h"

namespace obex {
namespace {

using std::string_view;
constexpr size_t npos = string_view::npos;

constexpr int kModifiedValueLength = 15;  // YYYYMMDDThhmmss

constexpr string_view kListingEnd = "</folder-listing>";
constexpr string_view kDoctype = "<!DOCTYPE folder";
constexpr string_view kListingStart = "<folder-listing";
constexpr string_view kNameWord = "name";
constexpr string_view kNameAttribute = "name=\"";
constexpr string_view kError = "ERROR";

string_view view(QByteArrayView bytes) { return string_view(bytes.data(), size_t(bytes.size())); }

bool contains(string_view text, string_view pattern) { return text.find(pattern) != npos; }

bool isAscii(string_view bytes) {
  // Eight bytes at a time: any of them with its top bit set makes the text non-ASCII.
  constexpr quint64 kTopBits = 0x8080808080808080ULL;
  size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    quint64 word;
    std::memcpy(&word, bytes.data() + i, 8);
    if (word & kTopBits) return false;
  }
  for (; i < bytes.size(); ++i)
    if (uchar(bytes[i]) >= 0x80) return false;
  return true;
}

// UTF-8 text; bytes that are not UTF-8 are taken one character each, so the name still
// round-trips to the phone as the units it would have meant.
QString decodeText(string_view bytes) {
  if (isAscii(bytes)) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  QStringDecoder utf8(QStringConverter::Utf8,
                      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString text = utf8(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
  if (utf8.hasError()) return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
  return text;
}

// The character an XML reference between '&' and ';' stands for; nullopt when it is none.
std::optional<char32_t> referencedCharacter(QStringView reference) {
  if (reference == u"amp") return U'&';
  if (reference == u"lt") return U'<';
  if (reference == u"gt") return U'>';
  if (reference == u"quot") return U'"';
  if (reference == u"apos") return U'\'';
  if (reference.size() < 2 || reference[0] != u'#') return std::nullopt;
  const bool hex = reference[1] == u'x' || reference[1] == u'X';
  const QStringView digits = reference.mid(hex ? 2 : 1);
  if (digits.isEmpty() || digits[0] == u'+' || digits[0] == u'-') return std::nullopt;
  bool ok = false;
  const uint code = digits.toUInt(&ok, hex ? 16 : 10);
  const bool valid = ok && code != 0 && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  if (!valid) return std::nullopt;
  return char32_t(code);
}

// Replaces the character and entity references of an attribute value by their characters;
// a '&' that starts no known reference stays as it is.
QString decodeReferences(const QString& text) {
  constexpr int kLongestReference = 10;  // "#x10FFFF" and a few spare
  QString out;
  out.reserve(text.size());
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c == u'&') {
      const qsizetype semicolon = text.indexOf(u';', i + 1);
      if (semicolon > i && semicolon - i - 1 <= kLongestReference) {
        if (const auto code = referencedCharacter(QStringView(text).mid(i + 1, semicolon - i - 1))) {
          const char32_t one[] = {*code};
          out += QString::fromUcs4(one, 1);
          i = semicolon + 1;
          continue;
        }
      }
    }
    out += c;
    ++i;
  }
  return out;
}

QString decodeName(string_view raw) {
  QString text = decodeText(raw);
  return raw.find('&') != npos ? decodeReferences(text) : text;
}

// "[" + name + "]" in one piece: most names are plain ASCII.
QString folderCaption(string_view raw) {
  if (!isAscii(raw) || raw.find('&') != npos) return QLatin1Char('[') + decodeName(raw) + QLatin1Char(']');
  QString caption(qsizetype(raw.size()) + 2, Qt::Uninitialized);
  QChar* out = caption.data();
  *out++ = u'[';
  for (const char c : raw) *out++ = QLatin1Char(c);
  *out = u']';
  return caption;
}

// The values of one entry tag, as they stand between their quotation marks.
struct EntryTag {
  bool folder = false;
  bool whole = false;  // the tag closes, and every attribute in it is quoted whole
  std::optional<string_view> name, size, modified;
  size_t end = npos;  // where reading goes on
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Whether `text` holds the element name `word` at `at`, ended as a tag's name ends.
bool elementNameAt(string_view text, size_t at, string_view word) {
  if (text.substr(at, word.size()) != word) return false;
  const size_t after = at + word.size();
  return after < text.size() && (isSpace(text[after]) || text[after] == '/' || text[after] == '>');
}

// Where an attribute of an entry tag is kept; nullptr for one the rows do not show.
std::optional<string_view>* attributeSlot(EntryTag& tag, string_view key) {
  if (key == "name") return &tag.name;
  if (key == "size") return &tag.size;
  if (key == "modified") return &tag.modified;
  return nullptr;
}

// Reads the attributes of the tag whose name ends before `at`, up to its ">" or "/>". A "<"
// before the tag's end (also inside a value) breaks it: the text goes on from there.
EntryTag readEntryTag(string_view text, size_t at, bool folder) {
  EntryTag tag;
  tag.folder = folder;
  const auto broken = [&](size_t from) {
    tag.end = text.find('<', from);
    return tag;
  };
  while (true) {
    while (at < text.size() && isSpace(text[at])) ++at;
    if (at >= text.size() || text[at] == '<') return broken(at);
    if (text[at] == '>' || text.substr(at, 2) == "/>") {
      tag.whole = true;
      tag.end = at + (text[at] == '>' ? 1 : 2);
      return tag;
    }
    const size_t keyStart = at;
    while (at < text.size() && !isSpace(text[at]) && text[at] != '=' && text[at] != '<' && text[at] != '>') ++at;
    const string_view key = text.substr(keyStart, at - keyStart);
    if (key.empty() || at + 1 >= text.size() || text[at] != '=' || (text[at + 1] != '"' && text[at + 1] != '\''))
      return broken(at);
    const size_t valueStart = at + 2;
    // The search stops at a "<" as well, so that a value that never closes costs no more
    // than the text up to the next tag.
    const char quoteAndTag[] = {text[at + 1], '<', '\0'};
    const size_t close = text.find_first_of(quoteAndTag, valueStart);
    if (close == npos || text[close] == '<') return broken(valueStart);
    if (std::optional<string_view>* slot = attributeSlot(tag, key); slot && !*slot)
      *slot = text.substr(valueStart, close - valueStart);
    at = close + 1;
  }
}

// The next entry tag at or after `from`; nullopt when the text holds no more.
std::optional<EntryTag> nextEntryTag(string_view text, size_t from) {
  constexpr string_view kFolderElement = "folder", kFileElement = "file";
  for (size_t open = text.find('<', from); open != npos; open = text.find('<', open + 1)) {
    if (elementNameAt(text, open + 1, kFolderElement))
      return readEntryTag(text, open + 1 + kFolderElement.size(), true);
    if (elementNameAt(text, open + 1, kFileElement)) return readEntryTag(text, open + 1 + kFileElement.size(), false);
  }
  return std::nullopt;
}

QString dateText(string_view value) {
  if (value.size() < size_t(kModifiedValueLength))
    return listingDateText(QString::fromLatin1(value.data(), qsizetype(value.size())));
  const char* v = value.data();
  // The same positions as listingDateText, straight from the bytes.
  const char date[] = {v[6], v[7], '.',   v[4], v[5],  '.',   v[0], v[1],  v[2], v[3],
                       ' ',  v[9], v[10], ':',  v[11], v[12], ':',  v[13], v[14]};
  return QString::fromLatin1(date, qsizetype(std::size(date)));
}

// The row of a whole entry tag; nullopt for "." and "..", which name no entry of the folder.
std::optional<ListingEntry> entryOf(const EntryTag& tag) {
  const string_view raw = *tag.name;
  const bool plain = isAscii(raw) && raw.find('&') == npos;  // most names are their own bytes
  const QString name = plain ? QString() : decodeName(raw);
  if (plain ? (raw == "." || raw == "..") : (name == u"." || name == u"..")) return std::nullopt;
  ListingEntry entry;
  entry.texts.reserve(2);
  if (tag.folder) {
    entry.caption = plain ? folderCaption(raw) : QLatin1Char('[') + name + QLatin1Char(']');
    entry.texts.append(kDirSizeText);
  } else {
    entry.caption = plain ? QString::fromLatin1(raw.data(), qsizetype(raw.size())) : name;
    if (tag.size) entry.texts.append(decodeText(*tag.size));
  }
  if (tag.modified) entry.texts.append(dateText(*tag.modified));
  return entry;
}

// Whether `more`, appended to `gathered`, completes the listing. Only the seam and the new
// text are searched: the gathered text did not hold the end before.
bool completesListing(const QByteArray& gathered, string_view more) {
  const qsizetype seam = std::min<qsizetype>(gathered.size(), qsizetype(kListingEnd.size()) - 1);
  if (seam == 0) return contains(more, kListingEnd);
  std::string joined(gathered.constData() + gathered.size() - seam, size_t(seam));
  joined.append(more.substr(0, kListingEnd.size() - 1));
  return contains(joined, kListingEnd) || contains(more, kListingEnd);
}

// Nothing but the first bytes of an XML text: empty, or '<' after white space or a BOM.
bool isXmlBeginning(string_view body) {
  constexpr string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (body.substr(0, kUtf8Bom.size()) == kUtf8Bom) body.remove_prefix(kUtf8Bom.size());
  const size_t first = body.find_first_not_of(" \t\r\n");
  return first == npos || body[first] == '<';
}

// The first body of a listing. Besides the listing's own patterns, a Continue answer (more
// of the object follows) that begins an XML text starts one: the phone cuts its answers
// wherever its packet size falls, so the first may end before any listing pattern.
bool startsListing(QByteArrayView answer, string_view body) {
  if (contains(body, kDoctype) || contains(body, kListingStart) || contains(body, kNameWord) ||
      contains(body, kListingEnd))
    return true;
  return quint8(answer[0]) == kResponseContinue && isXmlBeginning(body);
}

// Text that came without OBEX framing is judged by its patterns alone. Plain answer text
// holding "ERROR" counts as listing text only with an unmistakable listing pattern in it.
bool isUnframedListingText(string_view text, const QByteArray& gathered) {
  if (contains(text, kDoctype) || contains(text, kListingStart) || contains(text, kListingEnd) ||
      contains(text, kNameAttribute))
    return true;
  if (contains(text, kError)) return false;
  if (contains(text, kNameWord)) return true;
  return !gathered.isEmpty() && completesListing(gathered, text);
}

struct ListingPiece {
  ListingStep step = ListingStep::NotListing;
  QByteArray text;  // what to append to the gathered listing
};

ListingPiece classifyAnswer(QByteArrayView answer, const QByteArray& gathered) {
  if (std::optional<QByteArray> body = answerBody(answer)) {
    // A body continues a listing under way; it starts one when it looks like its beginning.
    if (gathered.isEmpty() && !startsListing(answer, view(*body))) return {};
    const bool complete = completesListing(gathered, view(*body));
    return {complete ? ListingStep::Complete : ListingStep::Part, std::move(*body)};
  }
  if (!isUnframedListingText(view(answer), gathered)) return {};
  const bool complete = completesListing(gathered, view(answer));
  return {complete ? ListingStep::Complete : ListingStep::Part, answer.toByteArray()};
}

}  // namespace

std::optional<quint32> MemorySizeAnswer(QByteArrayView answer) {
  if (answer.size() != kMemoryAnswerLength || quint8(answer[0]) != kResponseSuccess) return std::nullopt;
  quint32 figure = 0;
  for (int i = kMemoryFigureOffset; i < kMemoryAnswerLength; ++i) figure = (figure << 8) | quint8(answer[i]);
  return figure;
}

QString listingDateText(QStringView value) {
  if (value.size() >= kModifiedValueLength) {
    const QChar* v = value.data();
    const QChar text[] = {v[6], v[7], u'.',  v[4], v[5],  u'.',  v[0], v[1],  v[2], v[3],
                          u' ', v[9], v[10], u':', v[11], v[12], u':', v[13], v[14]};
    return QString(text, std::size(text));
  }
  // A value cut short by the end of the listing: the same fixed positions, as far as they go.
  auto insertAt = [](QString& s, qsizetype at, QChar c) { s.insert(std::min(at, s.size()), c); };
  QString date = value.left(8).toString();
  insertAt(date, 4, u'.');
  insertAt(date, 7, u'.');
  if (date.size() == 10) date = date.mid(8, 2) + date.mid(4, 4) + date.left(4);
  QString text = date + QLatin1Char(' ') + value.mid(std::min<qsizetype>(9, value.size()), 6).toString();
  insertAt(text, 13, u':');
  insertAt(text, 16, u':');
  return text;
}

FolderListing readFolderListing(QByteArrayView listingText, bool withParentRow) {
  const string_view text = view(listingText);
  FolderListing listing;
  std::vector<ListingEntry> files;
  if (withParentRow) listing.entries.push_back(ListingEntry{QStringLiteral("[..]"), {}});
  for (std::optional<EntryTag> tag = nextEntryTag(text, 0); tag; tag = nextEntryTag(text, tag->end)) {
    if (!tag->whole || !tag->name || tag->name->empty()) {
      listing.damaged = true;
    } else if (std::optional<ListingEntry> entry = entryOf(*tag)) {
      (tag->folder ? listing.entries : files).push_back(std::move(*entry));
    }
    if (tag->end == npos) break;
  }
  listing.entries.insert(listing.entries.end(), std::make_move_iterator(files.begin()),
                         std::make_move_iterator(files.end()));
  return listing;
}

std::vector<ListingEntry> parseFolderListing(QByteArrayView listingText, bool withParentRow) {
  return readFolderListing(listingText, withParentRow).entries;
}

std::optional<ResponseParts> readResponse(QByteArrayView answer) {
  const auto* bytes = reinterpret_cast<const uchar*>(answer.data());
  const qsizetype size = answer.size();
  // A response: its code has the final bit, and its length field counts every byte.
  if (size < 3 || !(bytes[0] & 0x80) || ((bytes[1] << 8) | bytes[2]) != size) return std::nullopt;
  ResponseParts parts;
  parts.code = bytes[0];
  for (qsizetype at = 3; at < size;) {
    const quint8 id = bytes[at];
    const quint8 kind = id & kHeaderKindMask;
    qsizetype length = kind == kKindOneByte ? 2 : 5;
    if (kind == kKindText || kind == kKindBytes) {
      if (at + kLengthPrefixedHeader > size) return std::nullopt;
      length = (bytes[at + 1] << 8) | bytes[at + 2];
      if (length < kLengthPrefixedHeader) return std::nullopt;
    }
    if (at + length > size) return std::nullopt;
    if (id == kHdrBody || id == kHdrEndOfBody) {
      parts.body.append(answer.data() + at + kLengthPrefixedHeader, length - kLengthPrefixedHeader);
      parts.hasBody = true;
    } else if (id == kHdrLength) {
      parts.length = quint32(bytes[at + 1]) << 24 | quint32(bytes[at + 2]) << 16 | quint32(bytes[at + 3]) << 8 |
                     quint32(bytes[at + 4]);
    }
    at += length;
  }
  return parts;
}

std::optional<QByteArray> answerBody(QByteArrayView answer) {
  std::optional<ResponseParts> parts = readResponse(answer);
  if (!parts || !parts->hasBody) return std::nullopt;
  return std::move(parts->body);
}

ListingStep takeListingAnswer(QByteArrayView answer, QByteArray& listingBuffer) {
  ListingPiece piece = classifyAnswer(answer, listingBuffer);
  if (piece.step == ListingStep::NotListing) return piece.step;
  if (listingBuffer.size() + piece.text.size() > kMaxListingText) {
    listingBuffer = QByteArray();  // its memory goes back at once
    return ListingStep::TooLong;
  }
  listingBuffer += piece.text;
  return piece.step;
}

bool isErrorReport(QByteArrayView answer, const QByteArray& listingBuffer) {
  if (!contains(view(answer), kError)) return false;
  return classifyAnswer(answer, listingBuffer).step == ListingStep::NotListing;
}

}  // namespace obex
