// SMS work: listed message lines decoded into number, date and text. The budget: at least
// 100 000 lines a second, so that a full store of the phone lists without a visible pause.
// (The message-list parse has room beside it in this file.)
#include <benchmark/benchmark.h>

#include <QString>
#include <vector>

#include "at/Text2pdu.h"

namespace {

const QString kCentre = QStringLiteral("07912460305002F0");

// A received line of `length` characters of text, as the phone lists it, with its line end.
QString receivedLine(int length) {
  QString text;
  for (int i = 0; i < length; ++i) text += QChar(u'a' + i % 26);
  const QString submit = TText2pdu().texttosms(QStringLiteral("420123456789"), text, QStringLiteral("A7"), false).pdu;
  // The written line's number and user data, with a received line's first octet and time stamp.
  const QString address = submit.mid(6, 16);
  const QString userData = submit.mid(28);
  return kCentre + QStringLiteral("04") + address + QStringLiteral("0000") + QStringLiteral("60301291405240") +
         userData + QStringLiteral("\r");
}

QString storedLine(int length) {
  QString text(length, u'x');
  return kCentre + TText2pdu().texttosms(QStringLiteral("420123456789"), text, QStringLiteral("A7"), false).pdu.mid(2);
}

void reportLines(benchmark::State& state) {
  state.counters["lines_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["budget_lines_per_s"] = 100000;
}

void BM_DecodeReceived(benchmark::State& state) {
  const QString line = receivedLine(int(state.range(0)));
  for (auto _ : state) {
    TText2pdu::Listed listed = TText2pdu().smstotext(line);
    benchmark::DoNotOptimize(listed.text.data());
  }
  reportLines(state);
}
BENCHMARK(BM_DecodeReceived)->Arg(5)->Arg(70)->Arg(160);

// A stored outgoing line shows its reading time, which reads the clock each time.
void BM_DecodeStored(benchmark::State& state) {
  const QString line = storedLine(int(state.range(0)));
  for (auto _ : state) {
    TText2pdu::Listed listed = TText2pdu().smstotext(line);
    benchmark::DoNotOptimize(listed.date.data());
  }
  reportLines(state);
}
BENCHMARK(BM_DecodeStored)->Arg(160);

void BM_Encode(benchmark::State& state) {
  const QString text(int(state.range(0)), u'x');
  for (auto _ : state) {
    TText2pdu::Submit submit = TText2pdu().texttosms(QStringLiteral("420123456789"), text, QStringLiteral("A7"), true);
    benchmark::DoNotOptimize(submit.pdu.data());
  }
  reportLines(state);
}
BENCHMARK(BM_Encode)->Arg(160);

}  // namespace

BENCHMARK_MAIN();
