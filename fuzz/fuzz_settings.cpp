// Fuzz target: the settings file read back as the program starts (the settings object's rules
// for the five values), the service centre as the compose window reads it, and the favourite
// folders kept beside them.
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/settings.h"
#include "core/configvalues.h"
#include "explorer/favourites.h"
#include "harness.h"
#include "platform/ConfigStore.h"

namespace {

QString settingsPath() { return fuzzing::scratchFolder() + QStringLiteral("/settings.json"); }

template <class Read>
void readOrRefuse(Read read) {
  try {
    (void)read();
  } catch (const platform::ConfigError&) {
    // A value of the wrong type or a missing integer: the program falls back to its default.
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QFile file(settingsPath());
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
    std::abort();
  file.close();

  Settings settings(settingsPath());
  settings.read();
  if (!isLineSpeed(settings.values().baudRate)) std::abort();  // the port only ever gets one of the four

  platform::ConfigStore store(settingsPath());
  if (!store.openForReading()) return 0;
  readOrRefuse([&] { return store.readString(kValueOperator); });
  (void)readFavourites(store);
  return 0;
}
