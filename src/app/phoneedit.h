// PhoneEdits: the temporary copies of phone files that F3 views and F4 edits, each in a
// folder of its own, and the watch that tells when the editor has saved one.
#pragma once
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

namespace platform {
class FolderWatcher;
}
class QTimer;

class PhoneEdits : public QObject {
  Q_OBJECT
 public:
  explicit PhoneEdits(QObject* parent = nullptr);

  // A copy of the phone file `name` in the phone folder `phonePath`.
  struct Edit {
    QStringList phonePath;
    QString name;
    QString folder;  // the PC folder the copy lies in, with a trailing "/"
    // The copy's size and time as last fetched or sent: a save changes them.
    qint64 sentBytes = -1;
    QDateTime sentTime;
    bool watched = false;  // an edited copy goes back when saved; a viewed one does not
  };

  // A new empty folder for a copy of `name` from `phonePath`; its id.
  int prepare(const QStringList& phonePath, const QString& name);
  // The copy has arrived (or has been sent): what it is now counts as sent. `watch`: from now
  // on a save of it is told by `saved`.
  void markSent(int id, bool watch);
  // Forgets the copy (its fetch failed) and its folder.
  void drop(int id);
  const Edit* edit(int id) const;
  QString path(int id) const;
  // Whether the copy differs from what was sent last.
  bool changedSinceSent(int id) const;

 signals:
  // The editor has saved the copy: it differs from what the phone holds.
  void saved(int id);

 private:
  struct Watch {
    platform::FolderWatcher* watcher = nullptr;
    QTimer* settle = nullptr;  // a save writes in bursts: it is looked at once they have settled
  };
  void startWatch(int id);

  QTemporaryDir root_;
  int nextId_ = 1;
  std::map<int, Edit> edits_;
  std::map<int, Watch> watches_;
};
