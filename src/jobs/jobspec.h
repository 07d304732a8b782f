// JobSpec: one transfer job as its starter hands it to the job: its kind and the names,
// folders and flags that kind needs.
#pragma once
#include <QString>
#include <QStringList>

// List: the walk to the folder and its listing alone, for a command that lists a phone folder
// within its session.
enum class JobKind { Upload, Download, Delete, Rename, NewFolder, List };

// The job as its starter hands it over.
struct JobSpec {
  JobKind kind = JobKind::Upload;
  // The file uploaded, downloaded or deleted, the folder created, the item renamed.
  QString name;
  QString newName;  // a rename's new name
  // The PC folder an upload reads from and a download writes to, as the PC pane shows it.
  QString pcFolder;
  QStringList phonePath;   // the phone folder the job works in, from the root
  bool replacing = false;  // an upload replaces the phone file of its name
  // An upload or delete lists the phone folder when it is over; one of several selected
  // rows, or a file of a folder being copied, does not.
  bool listAfter = true;
  qint64 pcFreeBytes = 0;  // a download's room on the PC drive
  // The largest packet the phone takes, when its session is connected already; 0 when the
  // job learns it from the phone's answer to its own connect.
  int phoneMaxPacket = 0;
};
