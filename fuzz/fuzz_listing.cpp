// Fuzz target: the phone's answers as the explorer page reads them — memory figures, listing
// parts gathered across answers, error reports, and the listing text parsed into rows.
#include <cstddef>
#include <cstdint>

#include "obex/listing.h"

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
    if (obex::takeListingAnswer(answer, listingBuffer) == obex::ListingStep::Complete) break;
  }
  (void)obex::parseFolderListing(listingBuffer, true);
  (void)obex::parseFolderListing(input, false);
  for (qsizetype i = 0; i + 15 <= input.size(); i += 15)
    (void)obex::listingDateText(QString::fromLatin1(input.sliced(i, 15)));
  return 0;
}
