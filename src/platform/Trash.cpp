// The desktop's trash, in the form the freedesktop desktops share (Qt moves files into it).
#include "platform/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

bool hasTrash() {
  const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) return false;
  const QString trash = data + QStringLiteral("/Trash");
  if (!QDir().mkpath(trash)) return false;
  return QFileInfo(trash).isWritable();
}

bool moveToTrash(const QString& path) {
  QString cleaned = path;
  while (cleaned.size() > 1 && cleaned.endsWith(u'/')) cleaned.chop(1);
  return QFile::moveToTrash(cleaned);
}

}  // namespace platform
