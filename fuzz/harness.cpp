// The shared parts of the window fuzz targets (see harness.h).
#include "harness.h"

#include <fcntl.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

#include "support/scripted_prompts.h"

namespace fuzzing {

namespace {

QTemporaryDir* scratch = nullptr;
ScriptedPrompts* prompts = nullptr;

[[noreturn]] void giveUp(const char* what) {
  std::perror(what);
  std::abort();
}

}  // namespace

void startApplication() {
  if (qApp) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // The application lives as long as the process: libFuzzer never returns from its loop.
  static int argc = 1;
  static char name[] = "korven-fuzz";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratchFolder() + QStringLiteral("/config")));
  prompts = new ScriptedPrompts;
}

QString scratchFolder() {
  if (!scratch) {
    // In memory where the system has such a folder: a finished download is flushed to disk,
    // and a disk's flush would take most of each run's time.
    const QString memoryFolder = QStringLiteral("/dev/shm");
    const bool inMemory = QFileInfo(memoryFolder).isWritable();
    scratch = inMemory ? new QTemporaryDir(memoryFolder + QStringLiteral("/korven-fuzz-XXXXXX")) : new QTemporaryDir;
    if (!scratch->isValid()) giveUp("temporary folder");
  }
  return scratch->path();
}

QString languageFolder() { return QStringLiteral(KORVEN_LANGUAGE_FOLDER); }

void clearPrompts() { prompts->shown.clear(); }

SilentLine::SilentLine() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0 || ::ptsname(master_) == nullptr)
    giveUp("pseudo-terminal");
  devicePath_ = QString::fromLocal8Bit(::ptsname(master_));
  // Our own handle on the program's end, raw, keeps the line up while the program has its
  // port closed and leaves the bytes untranslated.
  keeper_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (keeper_ < 0) giveUp("pseudo-terminal's program end");
  termios raw{};
  ::tcgetattr(keeper_, &raw);
  ::cfmakeraw(&raw);
  ::tcsetattr(keeper_, TCSANOW, &raw);
}

SilentLine::~SilentLine() {
  ::close(keeper_);
  ::close(master_);
}

void SilentLine::drain() const {
  char buffer[8192];
  while (::read(master_, buffer, sizeof buffer) > 0) {
  }
}

ChunkedStream::Chunk ChunkedStream::nextChunk() {
  const std::uint8_t header = takeByte();
  const std::size_t length = std::min<std::size_t>((header & 0x7F) + 1, size_ - at_);
  const Chunk chunk{QByteArrayView(reinterpret_cast<const char*>(data_ + at_), qsizetype(length)),
                    (header & 0x80) != 0};
  at_ += length;
  return chunk;
}

}  // namespace fuzzing
