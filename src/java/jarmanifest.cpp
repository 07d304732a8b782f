// The manifest entry of a .jar, read with the zip library.
#include "java/jarmanifest.h"

#include <zip.h>
#include <QFile>
#include <memory>

namespace {

const char kManifestEntry[] = "META-INF/MANIFEST.MF";

struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveDiscard>;

struct EntryClose {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
using Entry = std::unique_ptr<zip_file_t, EntryClose>;

// Reads to the entry's end, where the library compares the checksum, or until more than
// `largest` bytes have come.
JarManifest readEntry(zip_file_t* entry, qint64 largest) {
  QByteArray bytes;
  char chunk[16384];
  while (bytes.size() <= largest) {
    const zip_int64_t read = zip_fread(entry, chunk, sizeof chunk);
    if (read < 0) return {JarManifestRead::Damaged, {}};
    if (read == 0) return {JarManifestRead::Read, bytes};
    bytes.append(chunk, static_cast<qsizetype>(read));
  }
  return {JarManifestRead::TooLarge, {}};
}

}  // namespace

JarManifest readJarManifest(const QString& jarPath, qint64 largest) {
  int error = 0;
  const Archive archive(zip_open(QFile::encodeName(jarPath).constData(), ZIP_RDONLY, &error));
  if (!archive) return {JarManifestRead::Damaged, {}};
  // Some archivers write the entry's name in small letters; it is the same entry.
  const zip_int64_t index = zip_name_locate(archive.get(), kManifestEntry, ZIP_FL_NOCASE);
  if (index < 0) return {JarManifestRead::Missing, {}};
  const Entry entry(zip_fopen_index(archive.get(), static_cast<zip_uint64_t>(index), 0));
  if (!entry) return {JarManifestRead::Damaged, {}};
  return readEntry(entry.get(), largest);
}
