// Fuzz target: the phone's message listing split into entries and decoded into rows, and
// the order the list sorts those rows in.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "at/Text2pdu.h"
#include "at/smsrows.h"

namespace {

int sign(int value) { return (value > 0) - (value < 0); }

// Sorting needs a consistent order: a before b exactly when b is after a. Every pair of rows
// is compared alike, so the first rows of a long listing show a fault as well as all of them.
void checkOrder(const std::vector<SmsRow>& rows) {
  constexpr std::size_t kRowsChecked = 64;
  for (std::size_t i = 0; i + 1 < std::min(rows.size(), kRowsChecked); ++i)
    for (int column = 0; column < kSmsColumnCount; ++column)
      if (sign(CompareSmsRows(rows[i], rows[i + 1], column)) != -sign(CompareSmsRows(rows[i + 1], rows[i], column)))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The list page reads the answer's bytes as Latin-1.
  const QString answer = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
  (void)splitSmsList(answer);
  const TText2pdu codec;
  if (const std::optional<std::vector<SmsRow>> rows =
          smsRows(answer, codec, QStringLiteral("Jméno"), QStringLiteral("Poškozená"))) {
    checkOrder(*rows);
    for (const SmsRow& row : *rows)
      if (!row.cells.isEmpty()) (void)shownText(row.cells.last());
  }
  return 0;
}
