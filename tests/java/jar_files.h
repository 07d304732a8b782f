// Small real .jar files for the Java tests, written with the zip library.
#pragma once
#include <zip.h>
#include <QByteArray>
#include <QFile>
#include <QString>
#include <utility>
#include <vector>

using JarEntries = std::vector<std::pair<QByteArray, QByteArray>>;  // name, content

// Writes a zip archive holding `entries`, stored uncompressed so that a test can find an
// entry's bytes in the file and damage them.
inline bool writeJar(const QString& path, const JarEntries& entries) {
  int error = 0;
  zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const auto& [name, content] : entries) {
    zip_source_t* source = zip_source_buffer(archive, content.constData(), content.size(), 0);
    const zip_int64_t index = source ? zip_file_add(archive, name.constData(), source, ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
  }
  return zip_close(archive) == 0;  // the buffers are read here
}

// A jar of one class and the given manifest.
inline bool writeJarWithManifest(const QString& path, const QByteArray& manifest) {
  return writeJar(path, {{"META-INF/MANIFEST.MF", manifest}, {"Hra.class", QByteArray(300, '\xCA')}});
}
