// Fuzz target: a vCard file read into cards, every number matched against itself, and the
// cards of plain numbers written out and read back.
#include <algorithm>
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
  if (read.problem == VCardRead::Problem::PropertyTooLong &&
      (!read.cards.isEmpty() || read.cardWithTooLongProperty < 1))
    std::abort();
  if (read.cardsBeyondLimit < 0 || read.cards.size() > kVCardLimits.mostCards) std::abort();
  // Limits small enough for the fuzzer's inputs: lines are cut and cards left over.
  const VCardRead small = readVCards(file, {.mostFileOctets = 4000, .mostPropertyOctets = 40, .mostCards = 2});
  if (small.cards.size() > 2 || small.cardsBeyondLimit < 0) std::abort();
  if (small.problem == VCardRead::Problem::PropertyTooLong && !small.cards.isEmpty()) std::abort();
  if ((small.problem == VCardRead::Problem::FileTooLarge) != (file.size() > 4000)) std::abort();
  for (const Contact& card : small.cards)
    if (card.name.size() > 40 || card.number.size() > 40) std::abort();
  for (const Contact& card : read.cards) {
    if (card.number.isEmpty() || !sameNumber(card.number, card.number, QStringLiteral("420"))) std::abort();
    (void)countryCodeOf(card.number);
  }
  // Cards of plain numbers (the dialling characters alone) are written and read back alike.
  QList<Contact> plain;
  for (const Contact& card : read.cards)
    if (std::all_of(card.number.begin(), card.number.end(),
                    [](QChar c) { return c.isDigit() || QStringView(u"+*#,;pw").contains(c); }))
      plain.append(card);
  // Escaping may double a name of the longest a read takes: the read back takes it whole.
  VCardLimits roomy = kVCardLimits;
  roomy.mostPropertyOctets *= 3;
  const VCardRead again = readVCards(writeVCards(plain), roomy);
  if (again.cards.size() != plain.size()) std::abort();
  for (qsizetype i = 0; i < plain.size(); ++i)
    if (again.cards[i].number != plain[i].number) std::abort();
  return 0;
}
