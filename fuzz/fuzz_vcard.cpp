// Fuzz target: a vCard file read into cards, the cards written out again and read back, and
// every number matched against itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/phonenumber.h"
#include "core/vcard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
  const VCardRead read = readVCards(file);
  if (read.cardsWithoutNumber < 0 || read.numbersLeftOut < 0 || read.cardsCutShort < 0) std::abort();
  if (read.problem == VCardRead::Problem::NotAVCard && (!read.cards.isEmpty() || read.cardsWithoutNumber > 0))
    std::abort();
  for (const Contact& card : read.cards) {
    if (card.number.isEmpty() || !sameNumber(card.number, card.number, QStringLiteral("420"))) std::abort();
    (void)countryCodeOf(card.number);
  }
  // Whatever was read can be written, and the writing reads back as as many cards.
  if (readVCards(writeVCards(read.cards)).cards.size() != read.cards.size()) std::abort();
  return 0;
}
