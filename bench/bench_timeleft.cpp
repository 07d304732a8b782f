// The transfer window's time left against the real time left: a 1 MiB upload to the phone
// emulator paced as a 115200 Bd line. When the file's bar passes its middle, the window's
// estimate is taken; the real time left is what the job then still takes to its end (its
// last packets, the pause before the attributes, the attributes and the move).
//
//   build/bin/bench_timeleft [--size KIB]
//
// Run it from build/bin (it needs the language files beside it). Not part of ctest: the file
// takes about 91 s. The program exits with 1 when the estimate is more than 10 % off.
#include <phonesim/emulator.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/ComPort.h"
#include "explorer/Unit6.h"
#include "support/config_home.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

constexpr int kBaud = 115200;
constexpr double kMostError = 0.10;

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "bench_timeleft: FAILED: %s\n", qPrintable(why));
  std::exit(1);
}

bool writeFile(const QString& path, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block(64 * 1024, '\0');
  for (int i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + 3);
  for (qint64 left = size; left > 0; left -= block.size())
    if (file.write(block.constData(), std::min<qint64>(left, block.size())) < 0) return false;
  return true;
}

int rowOf(const std::vector<PaneRow>& rows, const QString& caption) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    if (rows[i].caption == caption) return static_cast<int>(i);
  return -1;
}

// The estimate at the middle of the file and the real end of the job, on one clock.
struct Middle {
  bool taken = false;
  qint64 atMs = 0;
  qint64 estimateMs = 0;
  qint64 jobEndMs = -1;
};

void watchMiddle(TForm3& w, QElapsedTimer& clock, Middle& middle, QTimer& poll) {
  QObject::connect(&poll, &QTimer::timeout, [&] {
    TForm6* dialog = w.state.transferDialog;
    TransferJob* job = w.state.transferJob;
    if (middle.taken || !dialog || !job) return;
    const TransferFigures& figures = dialog->figures();
    if (figures.total() == 0 || figures.done() * 2 < figures.total() || !figures.msLeft()) return;
    middle = {true, clock.elapsed(), *figures.msLeft(), -1};
    QObject::connect(job, &TransferJob::finished, job, [&] { middle.jobEndMs = clock.elapsed(); });
  });
  poll.start(5);
}

}  // namespace

int main(int argc, char** argv) {
  qint64 sizeKib = 1024;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--size") == 0) sizeKib = std::atoll(argv[i + 1]);
  QApplication app(argc, argv);

  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral("mmc"));
  phonesim::Options options;
  options.root = root.path().toStdString();
  options.baud = kBaud;
  phonesim::Emulator phone(options);
  phone.start();
  QTemporaryDir pc;
  if (!writeFile(pc.filePath(QStringLiteral("up.bin")), sizeKib * 1024)) fail("cannot write the PC file");

  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 w;
  w.port->setPortName(QString::fromStdString(phone.devicePath()));
  w.show();
  w.Przkumnk1Click();
  if (!w.port->isOpen()) fail("the program did not connect: " + prompts.messages().join(u'|'));
  w.phonePane->ListMO()->selectOnly(rowOf(w.phonePane->ListMO()->rows(), QStringLiteral("[mmc]")));
  w.ListMODblClick();
  if (!waitUntil([&] { return w.state.phoneReady == 1 && !w.Timer->isActive() && !w.Timer9->isActive(); }, 60000))
    fail("no listing of mmc");
  w.PCFolderListing(pc.path());
  w.pcPane->listPC()->selectOnly(rowOf(w.pcPane->listPC()->rows(), QStringLiteral("up.bin")));

  QElapsedTimer clock;
  clock.start();
  Middle middle;
  QTimer poll;
  watchMiddle(w, clock, middle, poll);
  w.copyPCToPhone();
  if (!waitUntil([&] { return !w.commandRunning(); }, 10 * 60 * 1000)) fail("the upload did not end");
  if (!prompts.messages().isEmpty()) fail("the upload reported: " + prompts.messages().join(u'|'));
  if (!middle.taken || middle.jobEndMs < 0) fail("the window gave no time left by the middle of the file");

  const qint64 realMs = middle.jobEndMs - middle.atMs;
  const double error = std::abs(double(middle.estimateMs - realMs)) / double(realMs);
  std::printf(
      "upload %lld KiB at %d Bd: at the middle (%.1f s) the window said %.1f s left, the job took %.1f s more: "
      "%.1f %% off (goal <= %.0f %%)\n",
      sizeKib, kBaud, middle.atMs / 1000.0, middle.estimateMs / 1000.0, realMs / 1000.0, error * 100, kMostError * 100);
  return error <= kMostError ? 0 : 1;
}
