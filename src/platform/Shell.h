// Opening a file with the desktop's default application or the plain-text editor.
#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// Hands the file to the desktop's default application. False when no program is set up for
// its type (see defaultApplicationFor) or nothing could be started.
bool openWithDefaultApplication(const QString& path);

// The desktop entry (its file name, "org.example.Viewer.desktop") of a program the desktop
// opens `path` with: the default of its type or of a type it belongs to ("text/plain" for a
// source file), else one that says it handles it; empty when none is set up. Read from the
// desktop's association lists (mimeapps.list and each applications folder's mimeinfo.cache)
// in the XDG config and data folders.
QString defaultApplicationFor(const QString& path);

// The desktop's plain-text editor program, found on PATH (empty when there is none).
QString textEditorProgram();
// Starts `editor` (default: textEditorProgram()) with `path` as its one argument, never
// through a shell. False when it could not be started.
bool openInTextEditor(const QString& path, const QString& editor = QString());

}  // namespace platform
