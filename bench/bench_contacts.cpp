// Loading the contacts page from a phone whose books are full (250 entries on the SIM, 500 in
// the phone), on a line paced as 115200 Bd both ways: the load's time against the line time of
// the phone's answers (10 bit times a byte), the goal being no more than that plus 10 %.
//
//   build/bin/bench_contacts
//
// It runs twice: with the phone answering at once, and with its thinking time of 30 ms before
// each result; the figures show where the time goes (the answers' bytes, the commands' bytes,
// the phone's thinking). The program exits with 1 when the load fails or misses the goal with
// the phone answering at once.
#include <phonesim/emulator.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/ComPort.h"
#include "contacts/contactspage.h"
#include "support/config_home.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

constexpr int kBaud = 115200;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr double kGoal = 1.10;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "bench_contacts: FAILED: %s\n", qPrintable(why));
  std::exit(1);
}

// The load's time over the answers' line time.
double loadOnce(int answerDelayMs) {
  phonesim::Options options;
  QTemporaryDir root;
  options.root = root.path().toStdString();
  options.baud = kBaud;
  options.answerDelayMs = answerDelayMs;
  options.contactsFillSim = 250;
  options.contactsFillPhone = 500;
  phonesim::Emulator phone(options);
  phone.start();

  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 w;
  w.port->setPortName(QString::fromStdString(phone.devicePath()));
  w.show();
  w.Page->setCurrentWidget(w.contactsSheet);
  w.Ostan1Click();
  if (!w.port->isOpen()) fail("the program did not connect: " + prompts.messages().join(u'|'));
  pumpEvents(200);  // the connection's escape has gone
  phone.clearTrace();

  ContactsPage& page = w.contactsPage();
  QElapsedTimer clock;
  clock.start();
  page.loadClick();
  if (!waitUntil([&] { return !page.busy(); }, 120000)) fail("the load did not end");
  const double seconds = clock.nsecsElapsed() / 1e9;
  if (page.contacts().size() != 750) fail("the load gave " + QString::number(page.contacts().size()) + " entries");

  qint64 answered = 0;
  qint64 asked = 0;
  for (const phonesim::TraceEntry& entry : phone.trace()) {
    if (entry.kind == phonesim::TraceEntry::Kind::Write) answered += qint64(entry.bytes.size());
    if (entry.kind == phonesim::TraceEntry::Kind::Read) asked += qint64(entry.bytes.size());
  }
  const double answerSeconds = answered / kLineBytesPerSecond;
  const std::size_t commands = phone.requests().size();
  std::printf(
      "answer delay %2d ms: %zu commands, answers %lld B (%.3f s on the line), commands %lld B (%.3f s),\n"
      "                    thinking %.3f s; the load took %.3f s = %.3f of the answers' line time\n",
      answerDelayMs, commands, static_cast<long long>(answered), answerSeconds, static_cast<long long>(asked),
      asked / kLineBytesPerSecond, commands * answerDelayMs / 1000.0, seconds, seconds / answerSeconds);
  return seconds / answerSeconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const double atOnce = loadOnce(0);
  loadOnce(30);
  const bool met = atOnce <= kGoal;
  std::printf("goal: at most %.2f of the answers' line time with the phone answering at once: %s\n", kGoal,
              met ? "met" : "NOT met");
  return met ? 0 : 1;
}
