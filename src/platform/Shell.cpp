// The desktop's default application for a file, from its association lists, and its plain-text editor.
#include "platform/Shell.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {

// Plain-text editors of the common desktops, the launcher of the default application last.
const QStringList& editorCandidates() {
  static const QStringList names = {QStringLiteral("gnome-text-editor"),
                                    QStringLiteral("gedit"),
                                    QStringLiteral("mousepad"),
                                    QStringLiteral("kate"),
                                    QStringLiteral("kwrite"),
                                    QStringLiteral("xed"),
                                    QStringLiteral("pluma"),
                                    QStringLiteral("featherpad"),
                                    QStringLiteral("leafpad"),
                                    QStringLiteral("xdg-open")};
  return names;
}

// The desktop entries a group of an association list names for `mimeType` ("a.desktop;b.desktop;").
QStringList entriesIn(const QString& listFile, const QString& group, const QString& mimeType) {
  QFile file(listFile);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  const QString header = u'[' + group + u']';
  const QString key = mimeType + u'=';
  bool inGroup = false;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(u'[')) {
      inGroup = line == header;
    } else if (inGroup && line.startsWith(key)) {
      return line.mid(key.size()).split(u';', Qt::SkipEmptyParts);
    }
  }
  return {};
}

QStringList applicationFolders() {
  QStringList folders;
  for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
    folders << data + QStringLiteral("/applications");
  return folders;
}

bool entryInstalled(const QString& entry, const QStringList& folders) {
  for (const QString& folder : folders)
    if (QFileInfo::exists(folder + u'/' + entry)) return true;
  return false;
}

// The installed entry the association lists give for one type: a default first, then one
// added by the user, then one that declares the type itself.
QString entryForType(const QString& mimeType, const QStringList& folders) {
  QStringList lists;
  for (const QString& config : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
    lists << config + QStringLiteral("/mimeapps.list");
  for (const QString& folder : folders) lists << folder + QStringLiteral("/mimeapps.list");
  for (const char* group : {"Default Applications", "Added Associations"})
    for (const QString& list : lists)
      for (const QString& entry : entriesIn(list, QLatin1String(group), mimeType))
        if (entryInstalled(entry, folders)) return entry;
  for (const QString& folder : folders)
    for (const QString& entry :
         entriesIn(folder + QStringLiteral("/mimeinfo.cache"), QStringLiteral("MIME Cache"), mimeType))
      if (entryInstalled(entry, folders)) return entry;
  return {};
}

}  // namespace

QString defaultApplicationFor(const QString& path) {
  const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
  const QStringList folders = applicationFolders();
  QStringList types{type.name()};
  types << type.aliases() << type.allAncestors();
  for (const QString& name : types)
    if (const QString entry = entryForType(name, folders); !entry.isEmpty()) return entry;
  return {};
}

QString textEditorProgram() {
  for (const QString& name : editorCandidates()) {
    const QString program = QStandardPaths::findExecutable(name);
    if (!program.isEmpty()) return program;
  }
  return QString();
}

bool openInTextEditor(const QString& path, const QString& editor) {
  const QString program = editor.isEmpty() ? textEditorProgram() : editor;
  if (program.isEmpty() || path.isEmpty()) return false;
  // The absolute path, so that a file named "-x" can never be taken for an option;
  // one argument of its own, with no shell to split or interpret it.
  return QProcess::startDetached(program, {QFileInfo(path).absoluteFilePath()});
}

}  // namespace platform
