// Watching one folder for every change the PC pane shows: entries made, removed or renamed,
// and a file whose contents, size or time change.
#pragma once
#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QSocketNotifier;

namespace platform {

class FolderWatcher : public QObject {
  Q_OBJECT
 public:
  explicit FolderWatcher(QObject* parent = nullptr);
  ~FolderWatcher() override;
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Watches `folder` from now on, in place of the one before; an empty text watches nothing.
  void watch(const QString& folder);
  QString folder() const { return folder_; }

 signals:
  // Something in the folder changed, or the folder itself went; a burst of changes gives
  // several of these.
  void changed();

 private:
  void readEvents();

  QString folder_;
  // Linux: one inotify watch on the folder, which also reports writes to its files.
  int inotify_ = -1;
  int watchId_ = -1;
  QSocketNotifier* notifier_ = nullptr;
  // Elsewhere: the toolkit's watcher, which sees entries come and go.
  QFileSystemWatcher* fallback_ = nullptr;
};

}  // namespace platform
