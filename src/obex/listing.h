// Reading the phone's answers on the explorer page: the memory-size figure, the parts of a
// folder listing (gathered without their OBEX framing), error reports, and the entries of a
// complete folder listing, made ready to be shown as the phone pane's rows.
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

namespace obex {

// One entry of a folder listing as a row shows it: the caption ("[..]", "[" + folder + "]" or
// the file's name) and the texts after it (size text, then date text), each only when present.
struct ListingEntry {
  QString caption;
  QStringList texts;
  bool operator==(const ListingEntry&) const = default;
};

// The answer to a memory query: exactly 17 bytes, the first 0xA0 (success); bytes 13 to 16
// are the figure in bytes, big-endian and unsigned, so that a memory of 2 to 4 GiB shows its
// real size. Anything else (also the same bytes split over two arrivals) is not a memory answer.
std::optional<quint32> MemorySizeAnswer(QByteArrayView answer);

// DD.MM.YYYY hh:mm:ss from a modification value YYYYMMDDThhmmss. `value` is the text right
// after modified=" (only its first 15 characters are used); the positions are fixed and the
// characters are not examined. When fewer than 8 characters are left the date part is not
// reordered.
QString listingDateText(QStringView value);

// A complete folder listing read: its entries, and whether any entry was dropped as damaged.
struct FolderListing {
  std::vector<ListingEntry> entries;
  bool damaged = false;
};

// The entries of a complete folder listing, in listing order (not sorted): "[..]" when
// withParentRow, then every folder as "[name]", "  <DIR>" and its date, then every file as
// name, its size text unchanged and its date; a text is added only when the entry gives it.
// Names are UTF-8 with XML character references decoded. Only entries that read whole are
// taken: a <folder> or <file> tag that closes with ">" or "/>" before any other "<", whose
// attributes are all quoted and whose name is not empty; its attributes are its own. A tag
// that is not whole is dropped and makes the listing damaged. Entries named "." or ".." are
// left out without a word: the pane's own "[..]" is the only way up.
FolderListing readFolderListing(QByteArrayView listingText, bool withParentRow);
std::vector<ListingEntry> parseFolderListing(QByteArrayView listingText, bool withParentRow);

// What one whole OBEX response carries: its code (0x90 more to come, 0xA0 the last), the
// value of its Length header, and the payload of its Body / End-of-Body headers.
struct ResponseParts {
  quint8 code = 0;
  std::optional<quint32> length;
  QByteArray body;
  bool hasBody = false;
};
// nullopt when the bytes are not one well-formed OBEX response.
std::optional<ResponseParts> readResponse(QByteArrayView answer);

// The payload of the Body / End-of-Body headers of one OBEX response; nullopt when the bytes
// are not a well-formed OBEX response carrying a body.
std::optional<QByteArray> answerBody(QByteArrayView answer);

enum class ListingStep { NotListing, Part, Complete, TooLong };

// The most listing text gathered: far above what 100 000 entries take, and a bound on what a
// phone that never ends its listing can make the program hold.
inline constexpr qsizetype kMaxListingText = 64 * 1024 * 1024;

// Takes one whole answer while a listing may be under way; `listingBuffer` is the gathered
// listing text so far (bodies only).
// Part: body appended, ask for the next part. Complete: `listingBuffer` holds the whole
// listing text (the caller parses then empties it). NotListing: nothing appended (the caller
// then applies its other rules, e.g. "ERROR").
// With `listingBuffer` empty, an OBEX answer's body starts a listing when it holds
// "<!DOCTYPE folder", "<folder-listing", "name" or "</folder-listing>", or when the answer is
// a Continue (0x90) whose body is the beginning of an XML text (the phone may cut its first
// answer before any of those); with `listingBuffer` holding text, any OBEX answer with a body
// continues it. The listing is complete when the gathered text holds "</folder-listing>"
// (it may be split between two answers). An answer that is not OBEX-framed but holds listing
// text is gathered as it stands. TooLong: the gathered text would pass kMaxListingText; the
// buffer is emptied and its memory freed, and the listing is over.
ListingStep takeListingAnswer(QByteArrayView answer, QByteArray& listingBuffer);

// An error report: the answer contains "ERROR" and is not part of a folder listing (a file
// named ERRORLOG.TXT in a listing is a name). Call it before takeListingAnswer, with the
// buffer as it was before this answer. Text without OBEX framing that holds "ERROR" is part
// of a listing only when it holds "<!DOCTYPE folder", "<folder-listing", "</folder-listing>"
// or name=" (so "\r\nERROR\r\n" is an error report also while a listing is under way).
bool isErrorReport(QByteArrayView answer, const QByteArray& listingBuffer);

}  // namespace obex
