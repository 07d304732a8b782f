// A message listing of 500 entries (received messages of 100 characters) read into the rows
// the SMS page shows: split into entries, and split and decoded. The budget: under 2 ms.
#include <benchmark/benchmark.h>

#include "at/Text2pdu.h"
#include "at/smsrows.h"

namespace {

constexpr int kEntries = 500;

// A received message from a 12-digit number: the service centre, the first octet, the sender,
// protocol and coding, the time stamp, then the length and the packed text the codec makes
// for an outgoing message of the same text.
QString deliverLine(const TText2pdu& codec, int i) {
  const QString number = QStringLiteral("4206031234%1").arg(i % 100, 2, 10, QLatin1Char('0'));
  const QString text = QStringLiteral("Message %1: see you at the station at half past seven, bring the tickets.")
                           .arg(i)
                           .leftJustified(100, u'.');
  const QString submit = codec.texttosms(number, text, QStringLiteral("A7"), false).pdu;
  const QString lengthAndText = submit.mid(2 + 2 + 2 + 2 + 2 + 12 + 4 + 2);
  return QStringLiteral("07912460305002F0040C91") + submit.mid(10, 12) + QStringLiteral("000060301291405240") +
         lengthAndText;
}

QString makeAnswer() {
  const TText2pdu codec;
  QString answer = QStringLiteral("\r\n");
  for (int i = 1; i <= kEntries; ++i) {
    const QString pdu = deliverLine(codec, i);
    answer += QStringLiteral("+CMGL: %1,1,,%2\r\n").arg(i).arg(pdu.size() / 2 - 8) + pdu + QStringLiteral("\r\n");
  }
  return answer + QStringLiteral("\r\nOK\r\n");
}

const QString& answer() {
  static const QString made = makeAnswer();
  return made;
}

void SplitListing(benchmark::State& state) {
  for (auto _ : state) {
    auto entries = splitSmsList(answer());
    benchmark::DoNotOptimize(entries);
  }
}
BENCHMARK(SplitListing)->Unit(benchmark::kMicrosecond);

void ListingToRows(benchmark::State& state) {
  const TText2pdu codec;
  const QString name = QStringLiteral("Jméno");
  std::size_t rows = 0;
  bool decoded = false;
  for (auto _ : state) {
    auto made = smsRows(answer(), codec, name, name);
    rows = made ? made->size() : 0;
    decoded = rows > 0 && made->front().cells.size() == 4 && made->front().cells[0] == u"21.03.2006 19:04:25" &&
              made->front().cells[3].startsWith(u"Message 1: see you");
    benchmark::DoNotOptimize(made);
  }
  if (rows != kEntries || !decoded) state.SkipWithError("the listing did not give one decoded row per entry");
  state.counters["rows"] = double(rows);
}
BENCHMARK(ListingToRows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
