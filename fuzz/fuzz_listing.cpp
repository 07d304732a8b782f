// Fuzz target: the phone's answers as the explorer page reads them — memory figures, listing
// parts gathered across answers, error reports, and the listing text parsed into rows.
#include <cstddef>
#include <cstdint>

#include "obex/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArrayView input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  // The first byte says where the input is cut into two answers, as the phone cuts its parts.
  const qsizetype cut = size > 0 ? data[0] % (size + 1) : 0;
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
