// The manifest inside a .jar, which is a zip archive: its entry META-INF/MANIFEST.MF.
#pragma once
#include <QByteArray>
#include <QString>

enum class JarManifestRead { Read, Damaged, Missing, TooLarge };

struct JarManifest {
  JarManifestRead status = JarManifestRead::Damaged;
  QByteArray bytes;  // when read: at most `largest` bytes
};

// Reads the manifest entry of the archive at `jarPath`. Damaged: no zip archive, or the entry
// cannot be read to its end with a matching checksum; Missing: the archive has no such entry;
// TooLarge: it holds more than `largest` bytes (no more than one past them is inflated).
JarManifest readJarManifest(const QString& jarPath, qint64 largest);
