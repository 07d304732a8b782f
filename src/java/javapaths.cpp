// The Java installer's rules without windows: pair paths, manifest, .jad creation, enabling.
#include "java/javapaths.h"
#include "core/paths.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool isDescriptor(const QString& caption) {
  const qsizetype dot = caption.lastIndexOf(u'.');
  return dot >= 0 && caption.mid(dot) == QStringLiteral(".jad");
}

QString withLastLetter(const QString& path, QChar letter) { return path.chopped(1) + letter; }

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

JadCreation createJadFromManifest(const QString& jadPath, const QString& jarPath) {
  const QString manifest = manifestPathFor(jarPath);
  if (!isExistingFile(manifest)) return JadCreation::NoManifest;
  QFile::remove(jadPath);
  QFile::rename(manifest, jadPath);
  return JadCreation::Created;
}

bool javaInstallEnabled(bool kindChosen, bool jadExists, bool connectedForFileWork) {
  return kindChosen && jadExists && connectedForFileWork;
}

bool isExistingFile(const QString& path) { return QFileInfo(path).isFile(); }
