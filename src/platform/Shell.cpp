// Opening a file with the desktop's default application or its plain-text editor.
#include "platform/Shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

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

}  // namespace

bool openWithDefaultApplication(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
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
