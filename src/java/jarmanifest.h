// The manifest inside a .jar, which is a zip archive: its entry META-INF/MANIFEST.MF.
#pragma once
#include <QByteArray>
#include <QString>

enum class JarManifestRead { Read, Damaged, Missing };

struct JarManifest {
  JarManifestRead status = JarManifestRead::Damaged;
  QByteArray bytes;  // when read: at most `largest` + 1 bytes, so that a bigger one shows
};

// Reads the manifest entry of the archive at `jarPath`. Damaged: no zip archive, or the entry
// cannot be read to its end with a matching checksum; Missing: the archive has no such entry.
JarManifest readJarManifest(const QString& jarPath, qint64 largest);
