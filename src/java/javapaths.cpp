// The Java installer's rules without windows: pair paths, manifest, .jad creation, enabling.
#include "java/javapaths.h"
#include "core/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "java/descriptor.h"
#include "java/jarmanifest.h"
#include "platform/SaveWhole.h"

namespace {

bool isDescriptor(const QString& caption) {
  const qsizetype dot = caption.lastIndexOf(u'.');
  return dot >= 0 && caption.mid(dot) == QStringLiteral(".jad");
}

QString withLastLetter(const QString& path, QChar letter) { return path.chopped(1) + letter; }

struct ManifestText {
  JadCreation outcome = JadCreation::Created;  // Created: `bytes` hold the manifest
  QString path;                                // the file the manifest came from
  QByteArray bytes;
};

ManifestText readManifestBeside(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {JadCreation::NoManifest, path, {}};
  // One byte past the most is read, whatever the file claims, so that a larger one shows.
  QByteArray bytes = file.read(kMostManifestOctets + 1);
  if (bytes.size() > kMostManifestOctets) return {JadCreation::ManifestTooLarge, path, {}};
  return {JadCreation::Created, path, std::move(bytes)};
}

ManifestText manifestInJar(const JarManifest& inJar, const QString& jarPath) {
  switch (inJar.status) {
    case JarManifestRead::Read:
      return {JadCreation::Created, jarPath, inJar.bytes};
    case JarManifestRead::Missing:
      return {JadCreation::JarWithoutManifest, jarPath, {}};
    case JarManifestRead::TooLarge:
      return {JadCreation::ManifestTooLarge, jarPath, {}};
    case JarManifestRead::Damaged:
      break;
  }
  return {JadCreation::JarDamaged, jarPath, {}};
}

// The manifest beside the .jar wins over the one inside it: it is the one the user edits. The
// jar is read either way, so that no descriptor is made for a damaged one.
ManifestText readManifest(const QString& jarPath) {
  const JarManifest inJar = readJarManifest(jarPath, kMostManifestOctets);
  const QString beside = manifestPathFor(jarPath);
  if (inJar.status != JarManifestRead::Damaged && isExistingFile(beside)) return readManifestBeside(beside);
  return manifestInJar(inJar, jarPath);
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  return platform::saveWhole(file, bytes);
}

}  // namespace

JavaPair javaPairFor(const QString& caption, const QString& pcFolder) {
  const QString folder = withTrailingSeparator(pcFolder);
  const QString path = folder + caption;
  if (isDescriptor(caption)) return {path, withLastLetter(path, u'r')};
  return {withLastLetter(path, u'd'), path};
}

QString manifestPathFor(const QString& jarPath) {
  return jarPath.left(jarPath.lastIndexOf(u'/') + 1) + QStringLiteral("manifest.mf");
}

JadCreationResult createJadFromManifest(const QString& jadPath, const QString& jarPath) {
  if (!isExistingFile(jarPath)) {
    // The descriptor names the jar's size, so without the jar there is none to make.
    const QString beside = manifestPathFor(jarPath);
    if (isExistingFile(beside)) return {JadCreation::JarMissing, jarPath};
    return {JadCreation::NoManifest, beside};
  }
  const ManifestText manifest = readManifest(jarPath);
  if (manifest.outcome != JadCreation::Created) return {manifest.outcome, manifest.path};
  const std::optional<QByteArray> jad =
      jadFromManifest(manifest.bytes, QFileInfo(jarPath).fileName(), QFileInfo(jarPath).size());
  if (!jad) return {JadCreation::ManifestUnreadable, manifest.path};
  if (!writeWhole(jadPath, *jad)) return {JadCreation::NotWritten, jadPath};
  return {JadCreation::Created, jadPath};
}

bool javaInstallEnabled(bool kindChosen, bool jadExists, bool connectedForFileWork) {
  return kindChosen && jadExists && connectedForFileWork;
}

bool isExistingFile(const QString& path) { return QFileInfo(path).isFile(); }
