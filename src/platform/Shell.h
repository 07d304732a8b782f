// Opening a file with the desktop's default application or the plain-text editor.
#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Hands the file to the desktop's default application. False when nothing could be started.
bool openWithDefaultApplication(const QString& path);

// The desktop's plain-text editor program, found on PATH (empty when there is none).
QString textEditorProgram();
// Starts `editor` (default: textEditorProgram()) with `path` as its one argument, never
// through a shell. False when it could not be started.
bool openInTextEditor(const QString& path, const QString& editor = QString());

}  // namespace platform
