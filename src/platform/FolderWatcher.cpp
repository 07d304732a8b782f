// The PC pane's folder watch: inotify on Linux (a write to a file in the folder is seen too),
// the toolkit's watcher elsewhere.
#include "platform/FolderWatcher.h"

#include <QFile>
#include <QFileSystemWatcher>
#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#endif

namespace platform {

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
#ifdef Q_OS_LINUX
  inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ >= 0) {
    notifier_ = new QSocketNotifier(inotify_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &FolderWatcher::readEvents);
    return;
  }
#endif
  fallback_ = new QFileSystemWatcher(this);
  connect(fallback_, &QFileSystemWatcher::directoryChanged, this, &FolderWatcher::changed);
}

FolderWatcher::~FolderWatcher() {
#ifdef Q_OS_LINUX
  if (inotify_ >= 0) close(inotify_);
#endif
}

void FolderWatcher::watch(const QString& folder) {
  folder_ = folder;
  if (fallback_) {
    if (!fallback_->directories().isEmpty()) fallback_->removePaths(fallback_->directories());
    if (!folder.isEmpty()) fallback_->addPath(folder);
    return;
  }
#ifdef Q_OS_LINUX
  if (watchId_ >= 0) inotify_rm_watch(inotify_, watchId_);
  watchId_ = -1;
  if (folder.isEmpty()) return;
  // A file closed after writing, its size or time set, an entry made, removed or renamed,
  // and the folder itself gone.
  constexpr uint32_t kEvents = IN_CLOSE_WRITE | IN_MODIFY | IN_ATTRIB | IN_CREATE | IN_DELETE | IN_MOVED_FROM |
                               IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
  watchId_ = inotify_add_watch(inotify_, QFile::encodeName(folder).constData(), kEvents);
#endif
}

void FolderWatcher::readEvents() {
#ifdef Q_OS_LINUX
  // What the events say matters not, only that they came: the pane lists the folder again.
  alignas(struct inotify_event) char buffer[4096];
  bool any = false;
  while (read(inotify_, buffer, sizeof buffer) > 0) any = true;
  if (any && watchId_ >= 0) emit changed();
#endif
}

}  // namespace platform
