// The desktop's services that need the window system: Qt's desktop services and its beep.
#include "gui/Desktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "platform/Shell.h"

namespace platform {

bool openWithDefaultApplication(const QString& path) {
  if (path.isEmpty() || !QFileInfo::exists(path)) return false;
  if (defaultApplicationFor(path).isEmpty()) return false;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

void beep() { QApplication::beep(); }

}  // namespace platform
