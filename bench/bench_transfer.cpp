// Transfers between the program and the phone emulator: the copy commands of both panes run
// their jobs against the emulator on a pseudo-terminal, paced as a 115200 Bd line both ways.
//
//   build/bin/bench_transfer [--size KIB] [--files N] [--memory-mib N]
//                            [--only up|down|folders|memory|small|packets|files]
//
// Run it from build/bin (it needs the language files beside it). Not part of ctest: at 115200 Bd a 1 MiB file takes 91
// s each way, and it runs twice (answer delay 0 and 30 ms), so the whole run takes about twelve minutes. It reports:
// - a 1 MiB file each way: the line rate's time for the file (size / 11 520 B/s) over the whole
//   job's time, against the goals with the answer delay 0 (download and upload 0.99) and for
//   the upload at 30 ms (0.93: the phone takes packets of 16 KiB), and against the stop-and-wait
//   bound of one packet: payload line time / (packet line time + answer delay + request line
//   time); the data phase (first to last file packet) is to be within 3 % of it;
// - a 1 MiB upload to a phone that takes packets of 500 bytes: no request may be longer;
// - a folder of 50 files of 1 KiB each way: the time per file and where it goes (the requests,
//   the line time, the phone's answer delays, and the PC's own time before each request);
// - the same 50 files up to a phone that takes packets of 500 bytes (three a file) and to one
//   of its own 16 KiB (one a file): at answer delay 0 the small packets cost a file at most
//   10 % more; one command connects once, whatever the packets;
// - a folder of 20 files of 40 KiB up (three packets a file): at answer delay 0 a file takes
//   at most 5 % more than its bytes' line time;
// - a 10 MiB download's peak resident memory over the idle footprint, which must stay under
//   4 MiB whatever the file's size (it goes to its file as it arrives), and the upload of that
//   file back, which must stay under its size;
//   the emulator then runs as its own process (unpaced), so that only the program's memory
//   counts. The program exits with 1 when a bound does not hold.
#include <phonesim/emulator.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/ComPort.h"
#include "support/config_home.h"
#include "support/scripted_prompts.h"
#include "support/wait.h"

namespace {

constexpr int kBaud = 115200;
constexpr double kLineBytesPerSecond = kBaud / 10.0;
constexpr int kDataPerPacket = 4096;    // a download's answer
constexpr int kPhoneMaxPacket = 16384;  // the emulator's own: an upload's packet
constexpr int kSmallMaxPacket = 500;
// What the program and the phone put around the data bytes, and the short packets that
// answer or ask for them (the byte counts of the trace).
constexpr int kPutChunkFraming = 11;      // PUT, length, Connection Id, Body header
constexpr int kPutAnswer = 8;             // Continue with the Connection Id
constexpr int kGetAnswerFraming = 11;     // Continue, length, Connection Id, Body header
constexpr int kContinueGetRequest = 8;    // GET with the Connection Id alone
constexpr double kIdleThresholdMs = 2.0;  // shorter quiet spells are the pacing's own steps
constexpr std::size_t kHeadBytes = 64;    // enough of a request to read the headers after its name
constexpr unsigned char kHdrName = 0x01;
constexpr unsigned char kHdrLength = 0xC3;

struct Options {
  qint64 sizeKib = 1024;
  int files = 50;
  qint64 memoryMib = 10;
  QString only;
};

double lineSeconds(double bytes) { return bytes / kLineBytesPerSecond; }

// A name for what a burst of bytes from the PC begins.
std::string requestLabel(const std::string& bytes) {
  if (bytes.empty()) return "?";
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  if (first == '+') return "+++";
  if (first == 'A') return "AT line";
  switch (first & 0x7F) {
    case 0x00:
      return "CONNECT";
    case 0x02:
      return "PUT";
    case 0x03:
      return "GET";
    case 0x05:
      return "SETPATH";
    default:
      return "other";
  }
}

// Where the line's time went between two moments of the trace.
struct LineAccount {
  double spanS = 0;       // first byte heard to last byte sent
  double pcIdleS = 0;     // the line quiet while the PC prepared its next request
  double phoneIdleS = 0;  // the line quiet while the phone prepared its answer
  double readBytes = 0, writtenBytes = 0;
  // The data phase: from the first packet with file data to the end of the last one (and of
  // its answer, for an upload), and the file data it carried.
  double dataS = 0, dataBytes = 0;
  std::map<std::string, std::pair<int, double>> pcIdleBefore;  // label: bursts, seconds
};

// Bytes going one way without a pause: a request or an answer (or a piece of the echo).
struct Burst {
  bool read = false;
  double start = 0, end = 0;
  double bytes = 0;
  std::string head;
};

// A read's or a write's bytes crossed the line over their line time before its stamp.
std::vector<Burst> burstsOf(const std::vector<phonesim::TraceEntry>& trace) {
  std::vector<Burst> bursts;
  for (const phonesim::TraceEntry& e : trace) {
    if (e.kind == phonesim::TraceEntry::Kind::Event) continue;
    const bool read = e.kind == phonesim::TraceEntry::Kind::Read;
    const double bytes = static_cast<double>(e.bytes.size());
    const double start = e.seconds - lineSeconds(bytes);
    if (!bursts.empty() && bursts.back().read == read && (start - bursts.back().end) * 1000 <= kIdleThresholdMs) {
      Burst& burst = bursts.back();
      burst.end = e.seconds;
      burst.bytes += bytes;
      if (burst.head.size() < kHeadBytes) burst.head += e.bytes.substr(0, kHeadBytes - burst.head.size());
      continue;
    }
    bursts.push_back({read, start, e.seconds, bytes, e.bytes.substr(0, kHeadBytes)});
  }
  return bursts;
}

LineAccount accountFor(const std::vector<phonesim::TraceEntry>& trace) {
  LineAccount a;
  const std::vector<Burst> bursts = burstsOf(trace);
  if (bursts.empty()) return a;
  a.spanS = bursts.back().end - bursts.front().start;
  double previousEnd = bursts.front().start;
  int firstData = -1, lastData = -1;
  for (std::size_t i = 0; i < bursts.size(); ++i) {
    const Burst& b = bursts[i];
    (b.read ? a.readBytes : a.writtenBytes) += b.bytes;
    const double idle = std::max(0.0, b.start - previousEnd);
    previousEnd = std::max(previousEnd, b.end);
    if (b.bytes > kDataPerPacket / 2) {
      if (firstData < 0) firstData = static_cast<int>(i);
      lastData = static_cast<int>(i);
      // A PUT's and a GET answer's framing around the data are both 11 bytes.
      a.dataBytes +=
          std::min<double>(b.read ? kPhoneMaxPacket : kDataPerPacket + kGetAnswerFraming, b.bytes) - kGetAnswerFraming;
    }
    if (idle * 1000 <= kIdleThresholdMs) continue;
    if (!b.read) {
      a.phoneIdleS += idle;
      continue;
    }
    a.pcIdleS += idle;
    auto& slot = a.pcIdleBefore[requestLabel(b.head)];
    ++slot.first;
    slot.second += idle;
  }
  if (firstData >= 0) {
    // An upload's last packet counts once the phone has answered it.
    const bool upload = bursts[lastData].read && lastData + 1 < static_cast<int>(bursts.size());
    a.dataS = bursts[upload ? lastData + 1 : lastData].end - bursts[firstData].start;
  }
  return a;
}

void printAccount(const char* what, const LineAccount& a, double jobS, int perFiles) {
  const double n = perFiles;
  std::printf("  %s: job %.3f s per file; trace span %.3f s; PC before first byte and after last %.3f s\n", what,
              jobS / n, a.spanS / n, (jobS - a.spanS) / n);
  std::printf(
      "    line busy %.3f s (%.0f bytes PC>phone, %.0f bytes phone>PC; echo overlaps), phone answer delays "
      "%.3f s, PC quiet before its requests %.3f s\n",
      (a.spanS - a.pcIdleS - a.phoneIdleS) / n, a.readBytes / n, a.writtenBytes / n, a.phoneIdleS / n, a.pcIdleS / n);
  for (const auto& [label, slot] : a.pcIdleBefore)
    std::printf("      before %-12s %6.2f times, %7.1f ms per file (%.1f ms each)\n", label.c_str(), slot.first / n,
                slot.second * 1000 / n, slot.second * 1000 / slot.first);
}

// One request and its answer: the PC's quiet before it, its line time, the phone's quiet
// before its answer, and the answer's line time.
struct Exchange {
  std::string label;
  std::string head;  // the request's first bytes
  double requestBytes = 0, answerBytes = 0;
  double pcQuietS = 0, requestS = 0, phoneQuietS = 0, answerS = 0;
  double totalS() const { return pcQuietS + requestS + phoneQuietS + answerS; }
};

std::vector<Exchange> exchangesOf(const std::vector<phonesim::TraceEntry>& trace) {
  std::vector<Exchange> exchanges;
  double previousEnd = 0;
  bool first = true;
  for (const Burst& b : burstsOf(trace)) {
    const double quiet = first ? 0 : std::max(0.0, b.start - previousEnd);
    first = false;
    previousEnd = std::max(previousEnd, b.end);
    if (b.read) {
      // A request: a new exchange, unless the answer of the last has not begun (its echo).
      if (exchanges.empty() || exchanges.back().answerBytes > 0)
        exchanges.push_back({requestLabel(b.head), b.head, 0, 0, quiet, 0, 0, 0});
      else
        exchanges.back().pcQuietS += quiet;
      exchanges.back().requestBytes += b.bytes;
      exchanges.back().requestS += b.end - b.start;
    } else if (!exchanges.empty()) {
      Exchange& e = exchanges.back();
      (e.answerBytes > 0 ? e.answerS : e.phoneQuietS) += quiet;
      e.answerBytes += b.bytes;
      e.answerS += b.end - b.start;
    }
  }
  return exchanges;
}

// The request that begins a file: a PUT whose name is followed by the file's length (the
// attributes, the delete and the move also name a file), or a GET that names one. Its Name
// header follows the opcode, the length and the Connection Id.
bool beginsAFile(const std::string& request) {
  if (request.size() < 11) return false;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(request[i]); };
  if (byte(8) != kHdrName) return false;
  const int opcode = byte(0) & 0x7F;
  if (opcode == 0x03) return true;
  const std::size_t afterName = 8 + (std::size_t(byte(9)) << 8 | byte(10));
  return opcode == 0x02 && afterName < request.size() && byte(afterName) == kHdrLength;
}

// Where one file's time goes, exchange by exchange: the file in the middle of the folder,
// from the request that begins it to the one that begins the next.
void printOneFile(const std::vector<phonesim::TraceEntry>& trace, int files) {
  const std::vector<Exchange> all = exchangesOf(trace);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (beginsAFile(all[i].head)) starts.push_back(i);
  const int middle = files / 2;
  if (int(starts.size()) <= middle + 1) return;
  std::printf("    one file (the %dth), exchange by exchange:\n", middle + 1);
  double total = 0;
  for (std::size_t i = starts[middle]; i < starts[middle + 1]; ++i) {
    const Exchange& e = all[i];
    std::printf(
        "      %-8s %5.0f B out %5.0f B back: PC quiet %5.1f ms, request %5.1f ms, phone quiet %5.1f ms, answer "
        "%5.1f ms = %6.1f ms\n",
        e.label.c_str(), e.requestBytes, e.answerBytes, e.pcQuietS * 1000, e.requestS * 1000, e.phoneQuietS * 1000,
        e.answerS * 1000, e.totalS() * 1000);
    total += e.totalS();
  }
  std::printf("      the file: %.1f ms\n", total * 1000);
  // The command's own exchanges, before its first file and after its last.
  double before = 0, after = 0;
  for (std::size_t i = 0; i < starts.front(); ++i) before += all[i].totalS();
  for (std::size_t i = starts.back(); i < all.size(); ++i) after += all[i].totalS();
  std::printf("    before the first file %zu exchanges, %.0f ms; from the last file on %zu exchanges, %.0f ms\n",
              starts.front(), before * 1000, all.size() - starts.back(), after * 1000);
  if (std::getenv("KORVEN_BENCH_EXCHANGES"))
    for (const Exchange& e : all)
      if (std::max(e.requestBytes, e.answerBytes) <= 1000)
        std::printf("      %-8s %5.0f B: PC quiet %5.1f ms, request %5.1f, phone %5.1f, answer %5.1f\n",
                    e.label.c_str(), e.requestBytes, e.pcQuietS * 1000, e.requestS * 1000, e.phoneQuietS * 1000,
                    e.answerS * 1000);
}

std::map<std::string, int> requestCounts(const phonesim::Emulator& phone, std::size_t from) {
  std::map<std::string, int> counts;
  const auto records = phone.requests();
  for (std::size_t i = from; i < records.size(); ++i) ++counts[records[i].name];
  return counts;
}

void printRequests(const std::map<std::string, int>& counts, int perFiles) {
  std::printf("    requests per file:");
  for (const auto& [name, count] : counts) std::printf(" %s %.2f", name.c_str(), double(count) / perFiles);
  std::printf("\n");
}

bool writeFile(const QString& path, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  QByteArray block(1 << 16, '\0');
  for (int i = 0; i < block.size(); ++i) block[i] = static_cast<char>(i * 7 + 3);
  for (qint64 left = size; left > 0; left -= block.size())
    if (file.write(block.constData(), std::min<qint64>(left, block.size())) < 0) return false;
  return true;
}

qint64 fileSize(const QString& path) { return QFileInfo(path).exists() ? QFileInfo(path).size() : -1; }

QProcess* phoneProcess = nullptr;  // the emulator's own process while the memory is measured

[[noreturn]] void fail(const QString& why) {
  std::fprintf(stderr, "bench_transfer: FAILED: %s\n", qPrintable(why));
  if (phoneProcess) phoneProcess->kill();
  std::exit(1);
}

// The main window connected for file work to a phone, in the memory card's folder.
class Session {
 public:
  explicit Session(const std::string& devicePath) {
    w.port->setPortName(QString::fromStdString(devicePath));
    w.show();
    QApplication::processEvents();
    w.Przkumnk1Click();
    if (!w.port->isOpen()) fail("the program did not connect: " + prompts.messages().join(u'|'));
    openPhoneRow(QStringLiteral("[mmc]"));
  }

  void openPhoneRow(const QString& caption) {
    selectPhoneRow(caption);
    w.ListMODblClick();
    if (!waitListed()) fail("no listing after opening " + caption);
  }

  void selectPhoneRow(const QString& caption) {
    const int row = rowOf(w.phonePane->ListMO()->rows(), caption);
    if (row < 0) fail("the phone pane has no row " + caption);
    w.phonePane->ListMO()->selectOnly(row);
  }

  void selectPCRow(const QString& folder, const QString& caption) {
    w.PCFolderListing(folder);
    const int row = rowOf(w.pcPane->listPC()->rows(), caption);
    if (row < 0) fail("the PC pane has no row " + caption);
    w.pcPane->listPC()->selectOnly(row);
  }

  bool waitListed() {
    return waitUntil(
        [&] {
          return w.state.phoneReady == 1 && !w.Timer->isActive() && !w.Timer9->isActive() &&
                 w.phonePane->ListMO()->rowCount() > 0;
        },
        60000);
  }

  // Runs a copy command and gives its time; the prompts answer Yes.
  double timed(void (TForm3::*command)()) {
    QElapsedTimer clock;
    clock.start();
    (w.*command)();
    // The command goes on from the event loop: its time is until its end.
    if (!waitUntil([&] { return !w.commandRunning(); }, 30 * 60 * 1000)) fail("the copy did not end");
    const double seconds = clock.nsecsElapsed() / 1e9;
    if (!prompts.messages().isEmpty()) fail("the copy reported: " + prompts.messages().join(u'|'));
    return seconds;
  }

  static int rowOf(const std::vector<PaneRow>& rows, const QString& caption) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      if (rows[i].caption == caption) return static_cast<int>(i);
    return -1;
  }

  TempConfigHome home;
  ScriptedPrompts prompts;
  TForm3 w;
};

struct PhoneOnLine {
  explicit PhoneOnLine(int answerDelayMs) {
    QDir(root.path()).mkpath(QStringLiteral("mmc"));
    QDir(root.path()).mkpath(QStringLiteral("user"));
    options.root = root.path().toStdString();
    options.baud = kBaud;
    options.answerDelayMs = answerDelayMs;
  }
  void start() {
    phone = std::make_unique<phonesim::Emulator>(options);
    phone->start();
  }
  QString card(const QString& relative) const { return root.path() + QStringLiteral("/mmc/") + relative; }

  QTemporaryDir root;
  phonesim::Options options;
  std::unique_ptr<phonesim::Emulator> phone;
};

// One file each way at the given answer delay.
void singleFiles(const Options& o, int answerDelayMs, bool up, bool down) {
  const qint64 size = o.sizeKib * 1024;
  PhoneOnLine line(answerDelayMs);
  if (!writeFile(line.card(QStringLiteral("down.bin")), size)) fail("cannot write the phone's file");
  line.start();
  QTemporaryDir pc;
  if (!writeFile(pc.filePath(QStringLiteral("up.bin")), size)) fail("cannot write the PC file");
  Session session(line.phone->devicePath());
  const double ideal = lineSeconds(static_cast<double>(size));
  const double delayBytes = answerDelayMs / 1000.0 * kLineBytesPerSecond;

  if (up) {
    session.selectPCRow(pc.path(), QStringLiteral("up.bin"));
    line.phone->clearTrace();
    const double job = session.timed(&TForm3::copyPCToPhone);
    if (fileSize(line.card(QStringLiteral("up.bin"))) != size) fail("the upload did not arrive whole");
    const LineAccount a = accountFor(line.phone->trace());
    constexpr double kUpData = kPhoneMaxPacket - kPutChunkFraming;
    const double bound = kUpData / (kUpData + kPutChunkFraming + delayBytes + kPutAnswer);
    const double data = a.dataS;
    std::printf("upload %lld KiB, answer delay %d ms: job %.3f s, line-rate time %.3f s, figure %.4f", o.sizeKib,
                answerDelayMs, job, ideal, ideal / job);
    const double goal = answerDelayMs == 0 ? 0.99 : 0.93;
    std::printf(" (goal >= %.2f) %s", goal, ideal / job >= goal ? "OK" : "UNDER");
    std::printf("\n  data phase %.3f s, figure %.4f, stop-and-wait bound %.4f, %.2f %% under it %s\n", data,
                lineSeconds(a.dataBytes) / data, bound, 100 * (1 - lineSeconds(a.dataBytes) / data / bound),
                lineSeconds(a.dataBytes) / data >= 0.97 * bound ? "OK" : "OVER 3 %");
    printAccount("upload", a, job, 1);
  }
  if (down) {
    session.selectPhoneRow(QStringLiteral("down.bin"));
    session.w.PCFolderListing(pc.path());
    session.selectPhoneRow(QStringLiteral("down.bin"));
    line.phone->clearTrace();
    const double job = session.timed(&TForm3::copyPhoneToPC);
    if (fileSize(pc.filePath(QStringLiteral("down.bin"))) != size) fail("the download did not arrive whole");
    const LineAccount a = accountFor(line.phone->trace());
    const double bound = kDataPerPacket / (kDataPerPacket + kGetAnswerFraming + delayBytes + kContinueGetRequest);
    const double data = a.dataS;
    std::printf("download %lld KiB, answer delay %d ms: job %.3f s, line-rate time %.3f s, figure %.4f", o.sizeKib,
                answerDelayMs, job, ideal, ideal / job);
    if (answerDelayMs == 0) std::printf(" (goal >= 0.99) %s", ideal / job >= 0.99 ? "OK" : "UNDER");
    std::printf("\n  data phase %.3f s, figure %.4f, stop-and-wait bound %.4f, %.2f %% under it %s\n", data,
                lineSeconds(a.dataBytes) / data, bound, 100 * (1 - lineSeconds(a.dataBytes) / data / bound),
                lineSeconds(a.dataBytes) / data >= 0.97 * bound ? "OK" : "OVER 3 %");
    printAccount("download", a, job, 1);
  }
}

// A 1 MiB upload to a phone that takes packets of 500 bytes: each of them keeps to it.
void smallPackets(const Options& o) {
  const qint64 size = o.sizeKib * 1024;
  PhoneOnLine line(0);
  line.options.maxPacket = kSmallMaxPacket;
  line.start();
  QTemporaryDir pc;
  if (!writeFile(pc.filePath(QStringLiteral("up.bin")), size)) fail("cannot write the PC file");
  Session session(line.phone->devicePath());
  session.selectPCRow(pc.path(), QStringLiteral("up.bin"));
  const std::size_t before = line.phone->requests().size();
  const double job = session.timed(&TForm3::copyPCToPhone);
  if (fileSize(line.card(QStringLiteral("up.bin"))) != size) fail("the upload did not arrive whole");
  const auto records = line.phone->requests();
  std::size_t longest = 0, over = 0;
  for (std::size_t i = before; i < records.size(); ++i) {
    longest = std::max(longest, records[i].bytes.size());
    if (records[i].bytes.size() > std::size_t(kSmallMaxPacket)) ++over;
  }
  std::printf(
      "upload %lld KiB to a phone of %d-byte packets: job %.3f s, figure %.4f, %zu requests, longest %zu "
      "bytes, %zu longer than %d %s\n",
      o.sizeKib, kSmallMaxPacket, job, lineSeconds(double(size)) / job, records.size() - before, longest, over,
      kSmallMaxPacket, over == 0 ? "OK" : "OVER");
  if (over > 0) fail("requests longer than the phone takes");
}

// The goals of a folder of small files: ms a file, down and up, at answer delay 0 and 30 ms.
double folderGoalMs(int answerDelayMs, bool up) {
  if (answerDelayMs == 0) return up ? 115 : 105;
  return up ? 205 : 135;
}

bool reportFolder(const char* what, bool up, const PhoneOnLine& line, double jobS, int files, std::size_t before) {
  const double perFileMs = jobS * 1000 / files;
  const double goal = folderGoalMs(line.options.answerDelayMs, up);
  std::printf("folder %s, %d files of 1 KiB, answer delay %d ms: %.3f s, %.1f ms per file (goal <= %.0f) %s\n", what,
              files, line.options.answerDelayMs, jobS, perFileMs, goal, perFileMs <= goal ? "OK" : "OVER");
  printAccount(up ? "folder upload" : "folder download", accountFor(line.phone->trace()), jobS, files);
  printRequests(requestCounts(*line.phone, before), files);
  printOneFile(line.phone->trace(), files);
  return perFileMs <= goal;
}

// A folder of small files each way.
void folders(const Options& o, int answerDelayMs) {
  PhoneOnLine line(answerDelayMs);
  QDir(line.card(QString())).mkpath(QStringLiteral("many"));
  QDir(line.card(QString())).mkpath(QStringLiteral("up"));
  for (int i = 0; i < o.files; ++i)
    if (!writeFile(line.card(QStringLiteral("many/p%1.bin").arg(i, 3, 10, QChar(u'0'))), 1024))
      fail("cannot write the phone's files");
  line.start();
  QTemporaryDir pc;
  QDir(pc.path()).mkpath(QStringLiteral("many"));
  QDir(pc.path()).mkpath(QStringLiteral("back"));
  for (int i = 0; i < o.files; ++i)
    if (!writeFile(pc.filePath(QStringLiteral("many/f%1.bin").arg(i, 3, 10, QChar(u'0'))), 1024))
      fail("cannot write the PC files");
  Session session(line.phone->devicePath());

  // The PC folder goes into mmc/up, so that it does not meet the phone's own "many".
  session.openPhoneRow(QStringLiteral("[up]"));
  session.selectPCRow(pc.path(), QStringLiteral("[many]"));
  std::size_t before = line.phone->requests().size();
  line.phone->clearTrace();
  const double upJob = session.timed(&TForm3::copyPCToPhone);
  if (QDir(line.card(QStringLiteral("up/many"))).entryList(QDir::Files).size() != o.files)
    fail("the folder upload did not arrive whole");
  reportFolder("upload", true, line, upJob, o.files, before);

  session.w.Button5Click();  // back to mmc
  if (!session.waitListed()) fail("no listing of the card");
  session.w.PCFolderListing(pc.filePath(QStringLiteral("back")));
  session.selectPhoneRow(QStringLiteral("[many]"));
  before = line.phone->requests().size();
  line.phone->clearTrace();
  const double downJob = session.timed(&TForm3::copyPhoneToPC);
  if (QDir(pc.filePath(QStringLiteral("back/many"))).entryList(QDir::Files).size() != o.files)
    fail("the folder download did not arrive whole");
  reportFolder("download", false, line, downJob, o.files, before);
}

// A PC folder "many" of `files` files of `bytes` bytes copied into the card's folder "up", in
// one command; every file is checked byte for byte. The phone's trace and requests are the
// command's.
struct FolderUpload {
  double jobS = 0;
  std::size_t requestsBefore = 0;
};

FolderUpload uploadFolder(PhoneOnLine& line, int files, qint64 bytes) {
  QDir(line.card(QString())).mkpath(QStringLiteral("up"));
  line.start();
  QTemporaryDir pc;
  QDir(pc.path()).mkpath(QStringLiteral("many"));
  const auto name = [](int i) { return QStringLiteral("many/f%1.bin").arg(i, 3, 10, QChar(u'0')); };
  for (int i = 0; i < files; ++i)
    if (!writeFile(pc.filePath(name(i)), bytes)) fail("cannot write the PC files");
  Session session(line.phone->devicePath());
  session.openPhoneRow(QStringLiteral("[up]"));
  session.selectPCRow(pc.path(), QStringLiteral("[many]"));
  FolderUpload run;
  run.requestsBefore = line.phone->requests().size();
  line.phone->clearTrace();
  run.jobS = session.timed(&TForm3::copyPCToPhone);
  for (int i = 0; i < files; ++i) {
    QFile sent(pc.filePath(name(i))), arrived(line.card(QStringLiteral("up/") + name(i)));
    if (!sent.open(QIODevice::ReadOnly) || !arrived.open(QIODevice::ReadOnly) || sent.readAll() != arrived.readAll())
      fail("the folder upload did not arrive whole: " + name(i));
  }
  return run;
}

void reportUpload(const PhoneOnLine& line, const FolderUpload& run, int files) {
  const std::map<std::string, int> counts = requestCounts(*line.phone, run.requestsBefore);
  printAccount("folder upload", accountFor(line.phone->trace()), run.jobS, files);
  printRequests(counts, files);
  printOneFile(line.phone->trace(), files);
  const auto connects = counts.find("CONNECT");
  const int connected = connects == counts.end() ? 0 : connects->second;
  std::printf("    the command connected %d times %s\n", connected, connected == 1 ? "OK" : "(once is the goal)");
}

// The files of a folder in packets of 500 bytes (three a file of 1 KiB) against the same files
// in the phone's own packets (one a file): at answer delay 0 a file costs at most 10 % more.
// At 30 ms each further packet costs a file its answer delay, which no sender can save.
void smallPacketFolders(const Options& o) {
  constexpr qint64 kFileBytes = 1024;
  constexpr double kMostMore = 0.10;
  for (int delay : {0, 30}) {
    PhoneOnLine own(delay);
    const FolderUpload ownRun = uploadFolder(own, o.files, kFileBytes);
    PhoneOnLine small(delay);
    small.options.maxPacket = kSmallMaxPacket;
    const FolderUpload smallRun = uploadFolder(small, o.files, kFileBytes);
    const double ownMs = ownRun.jobS * 1000 / o.files, smallMs = smallRun.jobS * 1000 / o.files;
    std::printf(
        "folder upload, %d files of 1 KiB, answer delay %d ms: %.1f ms per file in %d-byte packets, %.1f ms in "
        "the phone's own, %+.1f %%",
        o.files, delay, smallMs, kSmallMaxPacket, ownMs, 100 * (smallMs / ownMs - 1));
    if (delay == 0)
      std::printf(" (goal <= +%.0f %%) %s", 100 * kMostMore, smallMs <= ownMs * (1 + kMostMore) ? "OK" : "OVER");
    std::printf("\n");
    reportUpload(small, smallRun, o.files);
  }
}

// A folder of 20 files of 40 KiB (three packets each): at answer delay 0 a file takes at most
// 5 % more than its bytes' line time.
void largerFiles() {
  constexpr int kFiles = 20;
  constexpr qint64 kFileBytes = 40 * 1024;
  constexpr double kMostMore = 0.05;
  const double lineMs = lineSeconds(double(kFileBytes)) * 1000;
  for (int delay : {0, 30}) {
    PhoneOnLine line(delay);
    const FolderUpload run = uploadFolder(line, kFiles, kFileBytes);
    const double perFileMs = run.jobS * 1000 / kFiles;
    std::printf("folder upload, %d files of 40 KiB, answer delay %d ms: %.1f ms per file, line time %.1f ms, %+.1f %%",
                kFiles, delay, perFileMs, lineMs, 100 * (perFileMs / lineMs - 1));
    if (delay == 0)
      std::printf(" (goal <= +%.0f %%) %s", 100 * kMostMore, perFileMs <= lineMs * (1 + kMostMore) ? "OK" : "OVER");
    std::printf("\n");
    reportUpload(line, run, kFiles);
  }
}

qint64 statusKib(const char* field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
  return -1;
}

// Resets the peak resident memory (when the system lets us), runs `job` and reports its peak
// over what was resident before it, also as a multiple of `size`. False when that is not
// under `limitKib`.
bool peakOfJob(const char* what, qint64 size, qint64 limitKib, const std::function<double()>& job) {
  QApplication::processEvents();
  QFile clear(QStringLiteral("/proc/self/clear_refs"));
  const bool peakReset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
  clear.close();
  const qint64 idle = statusKib("VmRSS:");
  const qint64 idlePeak = statusKib("VmHWM:");
  const double seconds = job();
  const qint64 peak = statusKib("VmHWM:");
  const qint64 base = peakReset ? idle : idlePeak;
  const qint64 over = peak - base;
  const double times = over * 1024.0 / size;
  std::printf(
      "peak memory, %lld MiB %s (unpaced, %.2f s): before %lld KiB, peak %lld KiB, %lld KiB over "
      "= %.2f x the file (limit %lld KiB) %s%s\n",
      size / (1024 * 1024), what, seconds, base, peak, over, times, limitKib, over < limitKib ? "OK" : "OVER",
      peakReset ? "" : " (the peak could not be reset: measured from the peak so far)");
  return over < limitKib;
}

// The peaks are measured with the emulator in a process of its own, so that its copy of the
// file and its trace do not count as the program's. The download writes each answer to its
// file as it comes, and the upload reads the file block by block: both hold a few packets.
void peakMemory(const Options& o) {
  const qint64 size = o.memoryMib * 1024 * 1024;
  QTemporaryDir root;
  QDir(root.path()).mkpath(QStringLiteral("mmc"));
  QDir(root.path()).mkpath(QStringLiteral("user"));
  if (!writeFile(root.filePath(QStringLiteral("mmc/big.bin")), size)) fail("cannot write the phone's file");
  QProcess phone;
  phone.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  phone.start(QStringLiteral(PHONESIM_PROGRAM),
              {QStringLiteral("--root"), root.path(), QStringLiteral("--answer-delay"), QStringLiteral("0"),
               QStringLiteral("--mmc-capacity"), QStringLiteral("1G")});
  phoneProcess = &phone;
  if (!phone.waitForReadyRead(10000)) fail("the emulator program did not start");
  const std::string device = phone.readLine().trimmed().toStdString();
  QTemporaryDir pc;
  {
    Session session(device);
    session.w.PCFolderListing(pc.path());
    session.selectPhoneRow(QStringLiteral("big.bin"));
    constexpr qint64 kDownloadLimitKib = 4 * 1024;
    const bool downloadUnder =
        peakOfJob("download", size, kDownloadLimitKib, [&] { return session.timed(&TForm3::copyPhoneToPC); });
    if (fileSize(pc.filePath(QStringLiteral("big.bin"))) != size) fail("the large download did not arrive whole");
    if (!QFile::rename(pc.filePath(QStringLiteral("big.bin")), pc.filePath(QStringLiteral("up.bin"))))
      fail("cannot rename the downloaded file");
    session.selectPCRow(pc.path(), QStringLiteral("up.bin"));
    const bool uploadUnder =
        peakOfJob("upload", size, size / 1024, [&] { return session.timed(&TForm3::copyPCToPhone); });
    if (fileSize(root.filePath(QStringLiteral("mmc/up.bin"))) != size) fail("the large upload did not arrive whole");
    if (!downloadUnder) fail("the download's peak memory is not under 4 MiB");
    if (!uploadUnder) fail("the upload's peak memory is not under the file's size");
  }
  phone.terminate();
  phone.waitForFinished(5000);
  phoneProcess = nullptr;
}

Options readOptions(const QStringList& args) {
  Options o;
  for (int i = 1; i + 1 < args.size(); i += 2) {
    if (args[i] == QStringLiteral("--size")) o.sizeKib = args[i + 1].toLongLong();
    if (args[i] == QStringLiteral("--files")) o.files = args[i + 1].toInt();
    if (args[i] == QStringLiteral("--memory-mib")) o.memoryMib = args[i + 1].toLongLong();
    if (args[i] == QStringLiteral("--only")) o.only = args[i + 1];
  }
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure shows as soon as it is measured
  const Options o = readOptions(app.arguments());
  const auto wanted = [&](const char* part) { return o.only.isEmpty() || o.only == QLatin1String(part); };
  if (wanted("memory")) peakMemory(o);
  for (int delay : {0, 30})
    if (wanted("up") || wanted("down")) singleFiles(o, delay, wanted("up"), wanted("down"));
  if (wanted("small")) smallPackets(o);
  if (wanted("packets")) smallPacketFolders(o);
  if (wanted("files")) largerFiles();
  if (wanted("folders"))
    for (int delay : {0, 30}) folders(o, delay);
  return 0;
}
