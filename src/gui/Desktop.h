// The desktop's services that need the window system: opening a file with its default
// application, and the beep.
#pragma once
#include <QString>

namespace platform {

// Hands the file to the desktop's default application. False when no program is set up for
// its type (see defaultApplicationFor in platform/Shell.h) or nothing could be started.
bool openWithDefaultApplication(const QString& path);

void beep();

}  // namespace platform
