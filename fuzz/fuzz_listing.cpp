// Fuzz target: the phone's answers as the explorer page reads them — memory figures, listing
// parts gathered across answers, error reports, the cap on a listing's size, and the listing
// text parsed into rows, of which only whole entries may come out.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "obex/listing.h"

namespace {

// A row no entry that reads whole can give: an empty name, or a file "." or "..".
bool isJunkRow(const obex::ListingEntry& entry) {
  const QString& c = entry.caption;
  return c.isEmpty() || c == u"." || c == u"..";
}

void checkRows(const obex::FolderListing& listing, bool withParentRow) {
  for (std::size_t i = withParentRow ? 1 : 0; i < listing.entries.size(); ++i)
    if (isJunkRow(listing.entries[i])) std::abort();
}

// A listing gathered up to its cap: one more answer with text in it ends it and frees the
// buffer, without a copy of the 64 MiB being made.
void checkCap(QByteArrayView answer) {
  static const QByteArray full(obex::kMaxListingText, 'x');
  QByteArray gathered = full;
  const obex::ListingStep step = obex::takeListingAnswer(answer, gathered);
  if (step == obex::ListingStep::TooLong && !gathered.isNull()) std::abort();
  if (gathered.size() > obex::kMaxListingText) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says where the rest is cut into two answers, as the phone cuts its parts:
  // its share of 256 is the first answer's share of the rest.
  const QByteArrayView input(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
  const qsizetype cut = data[0] * (input.size() + 1) / 256;
  QByteArray listingBuffer;
  for (const QByteArrayView answer : {input.first(cut), input.sliced(cut)}) {
    (void)obex::MemorySizeAnswer(answer);
    (void)obex::answerBody(answer);
    (void)obex::isErrorReport(answer, listingBuffer);
    checkCap(answer);
    if (obex::takeListingAnswer(answer, listingBuffer) == obex::ListingStep::Complete) break;
  }
  checkRows(obex::readFolderListing(listingBuffer, true), true);
  checkRows(obex::readFolderListing(input, false), false);
  for (qsizetype i = 0; i + 15 <= input.size(); i += 15)
    (void)obex::listingDateText(QString::fromLatin1(input.sliced(i, 15)));
  return 0;
}
