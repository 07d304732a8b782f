// Measures how closely "--baud" paces a download: a 100 KiB file fetched over OBEX at
// 115200 Bd, timed on the PC side of the line and compared with 10 bit times per byte.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "line_client.h"
#include "phonesim/emulator.h"

using namespace phonesim;
using namespace phonesim::testing;
using Clock = std::chrono::steady_clock;

int main(int argc, char** argv) {
  const int baud = argc > 1 ? std::atoi(argv[1]) : 115200;
  const int size = 100 * 1024;
  QTemporaryDir root;
  QDir(root.path()).mkpath("mmc");
  QDir(root.path()).mkpath("user");
  QFile file(root.path() + "/mmc/video.3gp");
  file.open(QIODevice::WriteOnly);
  file.write(QByteArray(size, 'v'));
  file.close();

  Options options;
  options.root = root.path().toStdString();
  options.baud = baud;
  options.answerDelayMs = 0;
  Emulator phone(options);
  phone.start();
  LineClient line(phone.devicePath());

  line.write("AT^SQWE=3\r");
  line.readUntil("OK\r\n", 3000ms);
  line.write(bytes({0x80, 0x00, 0x1A, 0x10, 0x00, 0x40, 0x06, 0x46, 0x00, 0x13, 0x6B, 0x01, 0xCB,
                    0x31, 0x41, 0x06, 0x11, 0xD4, 0x9A, 0x77, 0x00, 0x50, 0xDA, 0x3F, 0x47, 0x1F}));
  line.read(31, 3000ms);
  line.write(bytes({0x85, 0x00, 0x15, 0x02, 0x00, 0xCB, 0x02, 0x4E, 0x80, 0x4C, 0x01,
                    0x00, 0x0B, 0x00, 0x6D, 0x00, 0x6D, 0x00, 0x63, 0x00, 0x00}));
  line.read(8, 3000ms);

  // GET "video.3gp", then a continuation GET after each answer.
  // 83, length 31, Connection Id, Name header of 23 bytes: "video.3gp" in UTF-16BE and 00 00.
  std::string get = bytes({0x83, 0x00, 0x1F, 0xCB, 0x02, 0x4E, 0x80, 0x4C, 0x01, 0x00, 0x17});
  for (char c : std::string("video.3gp")) get += std::string{'\0', c};
  get += std::string(2, '\0');
  const std::string next = bytes({0x83, 0x00, 0x08, 0xCB, 0x02, 0x4E, 0x80, 0x4C});

  std::size_t received = 0, answers = 0;
  double lineSeconds = 0;  // from each request to the last byte of its answer
  auto whole = Clock::now();
  bool last = false;
  std::string request = get;
  while (!last) {
    auto asked = Clock::now();
    line.write(request);
    std::string head = line.read(3, 5000ms);
    if (head.size() < 3) {
      std::fprintf(stderr, "no answer\n");
      return 1;
    }
    std::size_t length = static_cast<unsigned char>(head[1]) << 8 | static_cast<unsigned char>(head[2]);
    std::string rest = line.read(length - 3, 5000ms);
    lineSeconds += std::chrono::duration<double>(Clock::now() - asked).count();
    received += length;
    ++answers;
    last = static_cast<unsigned char>(head[0]) == 0xA0;
    request = next;
  }
  double total = std::chrono::duration<double>(Clock::now() - whole).count();
  double ideal = received * 10.0 / baud;
  std::printf("%zu bytes in %zu answers at %d Bd\n", received, answers, baud);
  std::printf("line time %.4f s, ideal %.4f s (10 bit times per byte): %+.2f %%\n", lineSeconds, ideal,
              (lineSeconds / ideal - 1) * 100);
  std::printf("whole download %.4f s, effective %.0f bytes/s against %.0f\n", total, received / total, baud / 10.0);
  phone.stop();
  return 0;
}
