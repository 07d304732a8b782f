// Fuzz target: the settings file read back, every value the program reads at start-up taken
// as the type it is read as, and the favourite folders kept beside them.
#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "app/configvalues.h"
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

  platform::ConfigStore store(settingsPath());
  if (!store.openForReading()) return 0;
  for (const QString& name : {kValuePortName, kValueJavaPortName, kValueLanguage, kValueOperator})
    readOrRefuse([&] { return store.readString(name); });
  for (const QString& name : {kValueBaudRate, kValueJavaBaudRate})
    readOrRefuse([&] { return store.readInteger(name); });
  (void)readFavourites(store);
  return 0;
}
