// Long messages and every coding: a listing of 500 messages, a third of them parts of longer
// ones, split, decoded and joined into rows (the budget: 2 ms), and the decoding of single
// PDUs in each coding (the budget: 100 000 a second). The PDUs are the emulator's.
#include <benchmark/benchmark.h>
#include <phonesim/pdu.h>

#include "at/Text2pdu.h"
#include "at/smsrows.h"

namespace {

namespace pdu = phonesim::pdu;

constexpr int kEntries = 500;

std::string deliver(pdu::Coding coding, const QString& text, std::optional<pdu::Concatenation> part, int second) {
  pdu::Deliver message;
  message.serviceCentre = QStringLiteral("+420603052000");
  message.originator = pdu::addressFromText(QStringLiteral("+4206031234%1").arg(second % 60, 2, 10, QLatin1Char('0')));
  message.timestamp = {2006, 3, 21, 19, 4, second % 60, 4};
  message.coding = coding;
  message.text = text;
  message.part = part;
  return pdu::encodeDeliver(message);
}

// Every third entry is a part: a message of three parts under references of both widths.
QString makeListing() {
  QString answer = QStringLiteral("\r\n");
  for (int i = 1; i <= kEntries; ++i) {
    const QString text = QStringLiteral("Message %1: see you at the station at half past seven.").arg(i);
    std::optional<pdu::Concatenation> part;
    const int group = (i / 3 - 1) / 3;  // every third entry is the next part of a message of three
    if (i % 3 == 0) part = pdu::Concatenation{group, 3, (i / 3 - 1) % 3 + 1, group % 2 == 0};
    const std::string hex = deliver(pdu::Coding::Gsm7, text, part, part ? group : i);
    answer +=
        QStringLiteral("+CMGL: %1,1,,%2\r\n%3\r\n").arg(i).arg(pdu::tpduLength(hex)).arg(QString::fromStdString(hex));
  }
  return answer + QStringLiteral("\r\nOK\r\n");
}

void ListingOfPartsToRows(benchmark::State& state) {
  const QString listing = makeListing();
  const TText2pdu codec;
  const QString name = QStringLiteral("Jméno");
  std::size_t rows = 0;
  for (auto _ : state) {
    auto made = smsRows(listing, codec, name, name);
    rows = made ? made->size() : 0;
    benchmark::DoNotOptimize(made);
  }
  // 334 messages of one part, and 166 parts joined into the rows of 56 messages.
  if (rows != 334 + 56) state.SkipWithError("the parts were not joined");
  state.counters["rows"] = double(rows);
}
BENCHMARK(ListingOfPartsToRows)->Unit(benchmark::kMicrosecond);

void DecodeOne(benchmark::State& state, pdu::Coding coding, const QString& text, bool part) {
  const QString line = QString::fromStdString(
      deliver(coding, text, part ? std::optional(pdu::Concatenation{0x1234, 2, 1, true}) : std::nullopt, 7));
  const TText2pdu codec;
  bool read = false;
  for (auto _ : state) {
    TText2pdu::Listed listed = codec.smstotext(line);
    read = !listed.damaged && listed.text == text;
    benchmark::DoNotOptimize(listed);
  }
  if (!read) state.SkipWithError("the PDU did not decode to its text");
  state.SetItemsProcessed(state.iterations());
}

const QString kLatin = QStringLiteral("Meet at the station at half past seven, bring the tickets and a warm jacket!");
BENCHMARK_CAPTURE(DecodeOne, Gsm7, pdu::Coding::Gsm7, kLatin, false);
BENCHMARK_CAPTURE(DecodeOne, Gsm7Part, pdu::Coding::Gsm7, kLatin, true);
BENCHMARK_CAPTURE(DecodeOne, EightBit, pdu::Coding::Eight, kLatin, false);
BENCHMARK_CAPTURE(DecodeOne, Ucs2, pdu::Coding::Ucs2,
                  QStringLiteral("Dobrý den, zítra přijedu v osm. Žluťoučký kůň úpěl ďábelské ódy!"), false);
BENCHMARK_CAPTURE(DecodeOne, Ucs2Part, pdu::Coding::Ucs2, QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy! 😀"), true);

}  // namespace

BENCHMARK_MAIN();
