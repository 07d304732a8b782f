// The desktop's default application for a file, and opening a file in the plain-text editor.
#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// The desktop entry (its file name, "org.example.Viewer.desktop") of a program the desktop
// opens `path` with: the default of its type or of a type it belongs to ("text/plain" for a
// source file), else one that says it handles it; empty when none is set up. Read from the
// desktop's association lists (mimeapps.list and each applications folder's mimeinfo.cache)
// in the XDG config and data folders. The window hands the file over (gui/Desktop.h).
QString defaultApplicationFor(const QString& path);

// The desktop's plain-text editor program, found on PATH (empty when there is none).
QString textEditorProgram();
// Starts `editor` (default: textEditorProgram()) with `path` as its one argument, never
// through a shell. False when it could not be started.
bool openInTextEditor(const QString& path, const QString& editor = QString());

}  // namespace platform
